/*
 * Byte serialization for the program's data files: typed writes go through WriteBuffer and most
 * typed reads through ReadBuffer, both throwing when fewer bytes move than asked. All of them work
 * on one TStream, whose single position serves both reads and writes. The base class keeps that
 * stream in memory and loads or saves whole files. TSerializacjaDanychNaPliku instead reads a file
 * in place through a read-only file stream, and has no stream until LoadFromFile or Clear supplies
 * one.
 */
#include "SerializacjaDanych.h"

#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

// Values are copied to and from the stream as raw memory, so the stored byte order is the host's;
// the assertion pins it to little-endian.
static_assert(std::endian::native == std::endian::little, "the stream layout assumes a little-endian host");

std::int64_t TMemoryStream::Read(void* data, std::int64_t count)
{
    if (position_ < 0) // a skip before the start
        return 0;
    // Reads past the end are short rather than failing: with 10 bytes, position 8 and count 4, n
    // is 2 and the position becomes 10.
    const std::int64_t available = std::max<std::int64_t>(0, Size() - position_);
    const std::int64_t n = std::clamp<std::int64_t>(count, 0, available);
    if (n > 0)
        std::memcpy(data, bytes_.constData() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* data, std::int64_t count)
{
    if (count <= 0 || position_ < 0)
        return 0;
    if (position_ + count > Size())
        bytes_.resize(position_ + count); // a gap after a skip past the end is zero-filled by resize
    std::memcpy(bytes_.data() + position_, data, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

void TMemoryStream::Clear()
{
    bytes_.clear();
    position_ = 0;
}

void TMemoryStream::SetBytes(QByteArray bytes)
{
    bytes_ = std::move(bytes);
    position_ = 0;
}

namespace {

// A read-only file behind a stream.
class TFileStream final : public TStream {
public:
    explicit TFileStream(const QString& name) : file_(name)
    {
        // The file is opened once, here; a failure throws EReadError, which the file-backed
        // LoadFromFile turns into false.
        if (!file_.open(QIODevice::ReadOnly))
            throw EReadError();
    }
    std::int64_t Size() const override { return file_.size(); }
    std::int64_t Position() const override { return position_; }
    void Seek(std::int64_t position) override { position_ = position; }
    std::int64_t Read(void* data, std::int64_t count) override
    {
        // The position belongs to this object, and the file is sought to it before each read; a
        // position outside 0..size-1 reads nothing.
        if (count <= 0 || position_ < 0 || position_ >= Size() || !file_.seek(position_))
            return 0;
        const auto n = file_.read(static_cast<char*>(data), count);
        if (n > 0)
            position_ += n;
        return std::max<qint64>(n, 0);
    }
    // The file stream is read-only: every write reports zero bytes, which WriteBuffer turns into
    // EWriteError.
    std::int64_t Write(const void*, std::int64_t) override { return 0; }

private:
    mutable QFile file_;
    std::int64_t position_ = 0;
};

bool IsReadOnlyFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A file that does not exist yet counts as writable, so only an existing, non-writable file
    // blocks a save.
    return info.exists() && !info.isWritable();
}

} // namespace

TSerializacjaDanych::TSerializacjaDanych() : stream(std::make_shared<TMemoryStream>()) {}

TSerializacjaDanych::~TSerializacjaDanych() = default;

TStream& TSerializacjaDanych::Active() const
{
    // A file-backed stream after CloseFile (or before LoadFromFile) has nothing behind it.
    if (!stream)
        throw EReadError();
    return *stream;
}

TMemoryStream* TSerializacjaDanych::Memory(const char* operation) const
{
    // Operations that replace or expose the whole buffer need the in-memory stream; on a
    // file-backed stream they throw a runtime_error naming the operation.
    auto* memory = dynamic_cast<TMemoryStream*>(stream.get());
    if (!memory)
        throw std::runtime_error(std::string("error! in TSerializacjaDanych::") + operation);
    return memory;
}

bool TSerializacjaDanych::SaveToFile(const QString& fileName)
{
    const TMemoryStream* memory = Memory("SaveToFile");
    if (IsReadOnlyFile(fileName))
        return false;
    const QByteArray& bytes = memory->Bytes();
    try {
        // A runtime_error from WriteFileAtomically is rethrown as EFCreateError carrying the file
        // name.
        zefo::WriteFileAtomically(fileName, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                      static_cast<std::size_t>(bytes.size())));
    } catch (const std::runtime_error&) {
        throw EFCreateError(QStringLiteral("Cannot create file %1").arg(fileName).toStdString());
    }
    return true;
}

bool TSerializacjaDanych::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return false;
    TMemoryStream* memory = Memory("LoadFromFile");
    // The buffer is emptied first, so an existing file that cannot be opened or read leaves an
    // empty stream behind and returns false.
    memory->Clear();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    memory->SetBytes(std::move(bytes));
    return true;
}

std::int64_t TSerializacjaDanych::GetSize() { return Active().Size(); }

std::int32_t TSerializacjaDanych::GetRemaining()
{
    if (Active().Position() > Active().Size())
        throw std::runtime_error("Stream position > size");
    return static_cast<std::int32_t>(Active().Size() - Active().Position());
}

std::int64_t TSerializacjaDanych::GetPosition() { return Active().Position(); }

void TSerializacjaDanych::SetPosition(std::int32_t position)
{
    Active().Seek(static_cast<std::uint32_t>(position));
}

void TSerializacjaDanych::Clear() { Memory("Clear")->Clear(); }

void TSerializacjaDanych::Skip(std::int32_t count) { Active().Seek(Active().Position() + count); }

void TSerializacjaDanych::Append(TSerializacjaDanych& other)
{
    // Copies the other stream's whole content, from its start and in 64 KiB chunks, to this
    // stream's current position. The other stream's position is then restored, also when a short
    // write throws EWriteError.
    const auto savedPosition = other.Active().Position();
    other.Active().Seek(0);
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const auto n = other.Active().Read(chunk.data(), static_cast<std::int64_t>(chunk.size()));
        if (n <= 0)
            break;
        if (Active().Write(chunk.data(), n) != n) {
            other.Active().Seek(savedPosition);
            throw EWriteError();
        }
    }
    other.Active().Seek(savedPosition);
}

void TSerializacjaDanych::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

void TSerializacjaDanych::WriteDouble(double value) { WriteBuffer(&value, sizeof value); }

void TSerializacjaDanych::WriteInt(std::int32_t value) { WriteBuffer(&value, sizeof value); }

void TSerializacjaDanych::WriteVector(std::vector<std::uint8_t> bytes)
{
    WriteInt(static_cast<std::int32_t>(bytes.size()));
    WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

void TSerializacjaDanych::WriteBuffer(const void* data, std::int32_t count)
{
    if (count > 0 && Active().Write(data, count) != count)
        throw EWriteError();
}

void TSerializacjaDanych::WriteByte(std::uint8_t value) { WriteBuffer(&value, 1); }

void TSerializacjaDanych::WriteShortString(QByteArray text, std::uint8_t width)
{
    // A short string's length byte holds at most 255; longer texts are cut so
    // that what is stored reads back as stored.
    if (text.size() > 255)
        text.truncate(255);
    const auto length = static_cast<std::uint8_t>(text.size());
    WriteByte(length);
    WriteBuffer(text.constData(), length);
    // The text is followed by zeros up to width, so a record normally takes width + 1 bytes: "ab"
    // at width 4 is 02 'a' 'b' 00 00. A text longer than width, up to 255, gets no padding and
    // takes its length plus one.
    const int fill = std::max(int(width) - int(length), 0);
    const QByteArray zeros(fill, '\0');
    WriteBuffer(zeros.constData(), fill);
}

void TSerializacjaDanych::WriteFixedString(QByteArray text, std::uint8_t width)
{
    // Exactly width bytes with no length byte: "abcdef" at width 4 stores "abcd", and "ab" stores
    // 'a' 'b' 00 00.
    text = text.left(width);
    text.append(QByteArray(width - text.size(), '\0'));
    WriteBuffer(text.constData(), width);
}

std::uint8_t TSerializacjaDanych::ReadBool() { return ReadByte(); }

double TSerializacjaDanych::ReadDouble()
{
    double value = 0.0;
    ReadBuffer(&value, sizeof value);
    return value;
}

std::int32_t TSerializacjaDanych::ReadInt()
{
    std::int32_t value = 0;
    ReadBuffer(&value, sizeof value);
    return value;
}

std::vector<std::uint8_t> TSerializacjaDanych::ReadVector()
{
    std::int32_t count = ReadInt();
    // A stored count above MaxVectorLength is read as 0, so no bytes are read for it and an empty
    // vector comes back; a negative count throws length_error.
    if (count > MaxVectorLength)
        count = 0;
    if (count < 0)
        throw std::length_error("vector");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    ReadBuffer(bytes.data(), count);
    return bytes;
}

void TSerializacjaDanych::ReadBuffer(void* data, std::int32_t count)
{
    if (count <= 0)
        return;
    // A short read throws EReadError here, unlike the string readers; the position has still moved
    // past the bytes that were there.
    if (Active().Read(data, count) != count)
        throw EReadError();
}

std::uint8_t TSerializacjaDanych::ReadByte()
{
    std::uint8_t value = 0;
    ReadBuffer(&value, 1);
    return value;
}

QByteArray TSerializacjaDanych::ReadShortString(std::uint8_t width)
{
    int w = width;
    // Example: width 4 and bytes 02 'a' 'b' 00 00 give length 2, two text bytes read and two
    // padding bytes skipped, ending after the 5-byte record. A text cut short by the end comes
    // back zero-padded to its stored length.
    const std::int32_t remaining = GetRemaining();
    if (remaining < w)
        w = remaining;
    const std::uint8_t length = ReadByte();
    QByteArray result(length, '\0');
    const int n = std::min<int>(length, GetRemaining());
    if (n > 0)
        Active().Read(result.data(), n);
    Skip(std::max(w - n, 0));
    return result;
}

QByteArray TSerializacjaDanych::ReadFixedString(std::uint8_t width)
{
    const int w = std::min<int>(width, GetRemaining());
    QByteArray result(w, '\0');
    if (w > 0)
        Active().Read(result.data(), w);
    return result;
}

QByteArray TSerializacjaDanych::GetBytes()
{
    // For the in-memory stream this is the buffer itself; for a file stream the file is read whole
    // from position 0 and the previous position is restored.
    if (const auto* memory = dynamic_cast<TMemoryStream*>(stream.get()))
        return memory->Bytes();
    const auto saved = Active().Position();
    QByteArray bytes(Active().Size(), '\0');
    Active().Seek(0);
    bytes.resize(Active().Read(bytes.data(), bytes.size()));
    Active().Seek(saved);
    return bytes;
}

void TSerializacjaDanych::SetBytes(const QByteArray& bytes) { Memory("SetBytes")->SetBytes(bytes); }

TSerializacjaDanychNaPliku::TSerializacjaDanychNaPliku() { stream.reset(); }

TSerializacjaDanychNaPliku::~TSerializacjaDanychNaPliku() = default;

bool TSerializacjaDanychNaPliku::LoadFromFile(const QString& name)
{
    if (!QFile::exists(name))
        return false;
    try {
        stream = std::make_shared<TFileStream>(name);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

bool TSerializacjaDanychNaPliku::SaveToFile(const QString& name)
{
    if (IsReadOnlyFile(name))
        return false;
    const QByteArray bytes = stream ? GetBytes() : QByteArray();
    zefo::WriteFileAtomically(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                              static_cast<std::size_t>(bytes.size())));
    return true;
}

void TSerializacjaDanychNaPliku::Clear()
{
    // Nothing to empty on a read-only file: forget it and start an empty
    // in-memory content instead.
    fileName.clear();
    stream = std::make_shared<TMemoryStream>();
}

// Drops the file stream; reads then throw EReadError until LoadFromFile or Clear supplies a
// stream.
void TSerializacjaDanychNaPliku::CloseFile() { stream.reset(); }
