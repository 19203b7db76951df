#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QSettings;

namespace zefo {

// A settings file in the ini format ([Section] and key=value lines).
//
// Reads take a default that a missing key, an unreadable value or an
// unreadable or damaged file give. Booleans are stored as 1 and 0. A write is
// on disk when the call returns, through a temporary file renamed over the
// old one; a write that cannot be made throws std::runtime_error naming the
// file. Writes made while a Batch lives are gathered and reach the disk
// together, in one such replacement, when the batch commits.
class IniFile {
public:
    class Batch;

    explicit IniFile(const QString& fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString FileName() const { return fileName_; }

    bool ValueExists(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal with a "0x" or "$" prefix.
    std::int32_t ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const;
    // Any integer other than 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // With a '.' decimal point whatever the language.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, std::int32_t value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);

private:
    void Write(const QString& section, const QString& key, const QString& text);
    void Sync();

    QString fileName_;
    std::unique_ptr<QSettings> settings_;
    int openBatches_ = 0;
};

// Gathers the writes to one file, made while it lives, into one replacement of
// the file: saving every view's section rewrites the file once, not once per
// key. Commit puts them on disk (and throws as a single write does); batches
// nest, and only the outermost one writes. A batch left without Commit, as
// when an exception passes, still writes what it gathered, reporting nothing.
class IniFile::Batch {
public:
    explicit Batch(IniFile& ini);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Commit();

private:
    IniFile& ini_;
    bool open_ = true;
};

} // namespace zefo
