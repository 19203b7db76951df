/*
 * Wraps QSettings in INI format, with each value stored under the path "section/key". Every write
 * syncs the file at once and throws on an access error. While a Batch is open, writes stay in
 * memory instead; the sync happens when the last open batch is committed or destroyed.
 */
#include "IniFile.h"

#include <QSettings>

#include <stdexcept>

namespace zefo {

namespace {
QString KeyPath(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}
} // namespace

IniFile::IniFile(const QString& fileName)
    : fileName_(fileName), settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
    // Writes must replace the file whole; never fall back to writing in place.
    settings_->setAtomicSyncRequired(true);
}

IniFile::~IniFile() = default;

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return settings_->contains(KeyPath(section, key));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QVariant value = settings_->value(KeyPath(section, key));
    // A value with a comma comes back as a list; it is one text to us.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.isValid() ? value.toString() : defaultValue;
}

std::int32_t IniFile::ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const
{
    const QString text = ReadString(section, key, QString()).trimmed();
    bool ok = false;
    std::int32_t value = text.toInt(&ok, 10);
    if (ok)
        return value;
    // Decimal is tried first; otherwise "0x1F" and "$FF" are read as hex, giving 31 and 255, and
    // anything else, including empty or missing, gives the default.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    return ok ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any non-zero integer is true; a text like "true" is not a number, so the default is used.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    bool ok = false;
    const double value = ReadString(section, key, QString()).trimmed().toDouble(&ok);
    return ok ? value : defaultValue;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Write(section, key, value);
}

void IniFile::WriteInteger(const QString& section, const QString& key, std::int32_t value)
{
    Write(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    Write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    // 17 significant digits let the double read back as exactly the same value.
    Write(section, key, QString::number(value, 'g', 17));
}

void IniFile::Write(const QString& section, const QString& key, const QString& text)
{
    settings_->setValue(KeyPath(section, key), text);
    // Inside a batch the write stays in memory until the outermost batch ends.
    if (openBatches_ == 0)
        Sync();
}

void IniFile::Sync()
{
    settings_->sync();
    // Only AccessError throws; other status values pass silently.
    if (settings_->status() == QSettings::AccessError)
        throw std::runtime_error("Unable to write to " + fileName_.toStdString());
}

IniFile::Batch::Batch(IniFile& ini) : ini_(ini) { ++ini_.openBatches_; }

IniFile::Batch::~Batch()
{
    // After Commit the destructor does nothing, so the count is not decremented twice.
    if (!open_)
        return;
    --ini_.openBatches_;
    // Only the end of the outermost batch writes the file.
    if (ini_.openBatches_ == 0)
        ini_.settings_->sync(); // the error, if any, is the one already on its way
}

void IniFile::Batch::Commit()
{
    if (!open_)
        return;
    // The batch is closed before syncing, so if Sync throws, the destructor leaves the count
    // alone.
    open_ = false;
    if (--ini_.openBatches_ == 0)
        ini_.Sync();
}

} // namespace zefo
