// The update-archive readers on arbitrary archives: the controller firmware
// reader (for a controller of model 5, type 2, board 1) and the data-logger
// firmware reader each read the same archive. Bit 0 of byte 0 writes the rest
// as the archive file itself; otherwise the rest are entries, each a name
// byte, a 16-bit length (low byte first) and that many bytes (the last one
// takes what is left), stored in a zip archive without a password.

#include "CzytnikAktualizacjiRejestratora.h"
#include "CzytnikAktualizacjiZefo.h"
#include "ExceptionReport.h"
#include "FakeController.h"
#include "FuzzDefinition.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kMaxGeneration = 11;

bool WriteRaw(const QString& path, std::span<const std::uint8_t> bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                  == static_cast<qint64>(bytes.size());
}

bool WriteEntries(const QString& path, std::span<const std::uint8_t> bytes)
{
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    std::size_t at = 0;
    for (int n = 0; at + 3 <= bytes.size(); ++n) {
        const std::string name = "entry" + std::to_string(n) + "_" + std::to_string(bytes[at]);
        const std::size_t length = std::min<std::size_t>(bytes[at + 1] | bytes[at + 2] << 8, bytes.size() - at - 3);
        zip_source_t* source = zip_source_buffer(archive, bytes.data() + at + 3, length, 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, 0) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        at += 3 + length;
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

void ReadControllerImages(const QString& path, TAVirtualZefo& controller)
{
    TCzytnikAktualizacjiZefo reader(kMaxGeneration);
    reader.SetMask(QStringLiteral("*.fpg"));
    if (!reader.OpenArchive(path))
        return;
    reader.ProcessAll(&controller);
    for (int n = 0; n < reader.GetImageCount(); ++n) {
        fuzz::Check(reader.GetModelCode(n) == 5);
        (void)reader.GetIdentityText(n);
        (void)reader.GetVersionText(n);
        (void)reader.GetImageDate(n);
        (void)reader.GetImage(n);
    }
}

void ReadLoggerImages(const QString& path)
{
    TCzytnikAktualizacjiRejestratora reader;
    reader.SetMask(QStringLiteral("*.fpg"));
    if (!reader.OpenArchive(path))
        return;
    reader.ProcessAll(nullptr);
    for (std::size_t n = 0; n < reader.GetImageCount(); ++n) {
        (void)reader.GetVersionText(n);
        (void)reader.GetImageDate(n);
        (void)reader.GetImage(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const std::unique_ptr<FakeController> controller = [] {
        zefo::SetExceptionReporter([](const QString&) {});
        auto made = std::make_unique<FakeController>();
        made->Add(45, 5);
        made->Add(46, 2);
        made->Add(47, 1);
        return made;
    }();
    if (size == 0)
        return 0;
    const QString path = dir.filePath(QStringLiteral("fuzz.fpg"));
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (!((data[0] & 1) ? WriteRaw(path, rest) : WriteEntries(path, rest)))
        return 0;
    ReadControllerImages(path, *controller);
    ReadLoggerImages(path);
    return 0;
}
