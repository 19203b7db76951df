/*
 * Opens a data-logger file through a file stream kept in Source and checks its 17-byte magic and
 * two version bytes. It builds a version-1.0 structure that shares the stream. Open returns true
 * for any file with the magic, even when its version is unsupported or the structure fails to
 * open. In those cases a message is shown or no structure is left.
 */
#include "CzytnikPlikuRejestratora.h"

#include "ExceptionReport.h"
#include "KontrolerAplikacjiMarki.h"
#include "RecordingMessages.h"

#include <QFileInfo>

#include <cstring>
#include <exception>

namespace {

// The length of kMagic, compared without its terminator.
constexpr std::size_t kMagicSize = 17;
constexpr std::int64_t kShortestFile = 5;

} // namespace

TCzytnikPlikuRejestratora::TCzytnikPlikuRejestratora(
    std::shared_ptr<zefo::recordings::LoggerRecordingServices> services)
    : services_(std::move(services))
{
}

TCzytnikPlikuRejestratora::~TCzytnikPlikuRejestratora() = default;

bool TCzytnikPlikuRejestratora::Open(const QString& fileName)
{
    try {
        // A stream from an earlier open is closed before a new one replaces it.
        if (Source)
            Source->CloseFile();
        Source = std::make_shared<TSerializacjaDanychNaPliku>();
        if (!QFileInfo(fileName).isFile() || !Source->LoadFromFile(fileName))
            return false;
        if (Source->GetSize() < kShortestFile)
            return false;
        Source->SetPosition(0);
        if (CreateStructure(fileName, Source))
            return true;
        // A file without the magic is closed; a recognised one stays open even when no structure
        // was made.
        Source->CloseFile();
    } catch (const std::exception& error) {
        zefo::ReportException(error);
    }
    return false;
}

void TCzytnikPlikuRejestratora::Close()
{
    if (Source)
        Source->CloseFile();
}

bool TCzytnikPlikuRejestratora::CreateStructure(const QString& fileName,
                                               std::shared_ptr<TSerializacjaDanychNaPliku> source)
{
    Structure.reset();
    char magic[kMagicSize] = {};
    source->ReadBuffer(magic, static_cast<std::int32_t>(kMagicSize));
    if (std::memcmp(magic, kMagic, kMagicSize) != 0)
        return false;
    const std::uint8_t major = source->ReadByte();
    const std::uint8_t minor = source->ReadByte();
    // Major 0 and every version other than 1.0 are shown as messages and still count as logger
    // files, with no structure.
    if (major == 0) {
        zefo::recordings::ShowRecordingMessage({0, QStringLiteral("582"), services_->GetProgramVersionSuffix()});
        return true;
    }
    if (major != 1 || minor != 0) {
        zefo::recordings::ShowRecordingMessage({0, QStringLiteral("581"), services_->GetProgramVersionText()});
        return true;
    }
    Structure = std::make_unique<TStrukturaPlikuRejestratora_v1_0>(services_);
    Structure->FileName = fileName;
    Structure->Description
        = QStringLiteral("%1  \"%2\"").arg(_LANG(QStringLiteral("580")), QFileInfo(fileName).fileName());
    // The structure takes shared ownership of the stream; one whose opening failed is dropped
    // while true is still returned.
    Structure->Open(std::move(source));
    if (Structure->HasOpenFailed())
        Structure.reset();
    return true;
}
