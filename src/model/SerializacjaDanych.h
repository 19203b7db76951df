#pragma once

#include "StreamErrors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QFile;

// A seekable byte stream with one position shared by reads and writes.
class TStream {
public:
    virtual ~TStream() = default;
    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void Seek(std::int64_t position) = 0;
    // Returns the number of bytes read or written.
    virtual std::int64_t Read(void* data, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* data, std::int64_t count) = 0;
};

class TMemoryStream final : public TStream {
public:
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const override { return position_; }
    void Seek(std::int64_t position) override { position_ = position; }
    std::int64_t Read(void* data, std::int64_t count) override;
    std::int64_t Write(const void* data, std::int64_t count) override;

    void Clear();
    const QByteArray& Bytes() const { return bytes_; }
    void SetBytes(QByteArray bytes);

private:
    QByteArray bytes_;
    std::int64_t position_ = 0;
};

// The byte stream of the program's own data files: little-endian integers and
// doubles, byte vectors with a 32-bit count, short and fixed-width strings.
class TSerializacjaDanych {
public:
    TSerializacjaDanych();
    virtual ~TSerializacjaDanych();
    TSerializacjaDanych(const TSerializacjaDanych&) = delete;
    TSerializacjaDanych& operator=(const TSerializacjaDanych&) = delete;

    virtual bool SaveToFile(const QString& fileName);
    virtual bool LoadFromFile(const QString& fileName);
    virtual std::int64_t GetSize();
    virtual std::int32_t GetRemaining();
    virtual std::int64_t GetPosition();
    virtual void SetPosition(std::int32_t position);
    virtual void Clear();
    virtual void Skip(std::int32_t count);
    virtual void Append(TSerializacjaDanych& other);

    virtual void WriteBool(bool value);
    virtual void WriteDouble(double value);
    virtual void WriteInt(std::int32_t value);
    virtual void WriteVector(std::vector<std::uint8_t> bytes);
    virtual void WriteBuffer(const void* data, std::int32_t count);
    virtual void WriteByte(std::uint8_t value);
    virtual void WriteShortString(QByteArray text, std::uint8_t width);
    virtual void WriteFixedString(QByteArray text, std::uint8_t width);

    virtual std::uint8_t ReadBool();
    virtual double ReadDouble();
    virtual std::int32_t ReadInt();
    virtual std::vector<std::uint8_t> ReadVector();
    virtual void ReadBuffer(void* data, std::int32_t count);
    virtual std::uint8_t ReadByte();
    virtual QByteArray ReadShortString(std::uint8_t width);
    virtual QByteArray ReadFixedString(std::uint8_t width);

    // The whole content, for callers that hand it on (zip entries, tests).
    QByteArray GetBytes();
    void SetBytes(const QByteArray& bytes);

    // Longest byte vector a stream will hand out; a larger stored count reads
    // as an empty vector.
    static constexpr std::int32_t MaxVectorLength = 100000;

protected:
    std::shared_ptr<TStream> stream;

private:
    TStream& Active() const;
    TMemoryStream* Memory(const char* operation) const;
};

// Reads straight from a file on disk instead of loading it into memory.
class TSerializacjaDanychNaPliku : public TSerializacjaDanych {
public:
    TSerializacjaDanychNaPliku();
    ~TSerializacjaDanychNaPliku() override;

    bool SaveToFile(const QString& fileName) override;
    bool LoadFromFile(const QString& fileName) override;
    void Clear() override;
    virtual void CloseFile();

private:
    QString fileName;
};
