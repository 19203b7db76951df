/*
 * Opens an oscilloscope file by mapping it, or else reading it through a file stream, then
 * recognises its header. It reads the length byte and magic of either family, the format version
 * and, where the header has one, the program version. Then it picks from a fixed table the
 * structure class for that magic and version and has it read the whole file from position 0. Every
 * failure is shown to the user as a numbered recording message and returns false. Save sets the
 * description and writes a structure the caller keeps.
 */
#include "CzytnikPlikuOscyloskopu.h"

#include "DateTimeText.h"
#include "ExceptionReport.h"
#include "FileImage.h"
#include "OscilloscopeFileFields.h"
#include "RecordingMessages.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"
#include "StrukturaPlikuOscyloskopu_v1.h"

#include <QFileInfo>

#include <array>
#include <exception>
#include <functional>

using zefo::recordings::RecordingMessage;
using zefo::recordings::ShowRecordingMessage;

namespace {

using zefo::osc::kMagicWidth;
// The kind field of a RecordingMessage: an unsupported version is shown as a warning, every other
// failure as an error.
constexpr std::uint8_t kErrorKind = 1;
constexpr std::uint8_t kWarningKind = 0;

// Older-family headers of version 10 carry no program version; such files
// count as written by version 10.
constexpr std::uint16_t kOldestVersionWithoutProgramVersion = 10;

using StructureFactory = std::function<std::unique_ptr<TStrukturaPlikuOscyloskopu>()>;

// One readable class of file: its magic, its format version and how to build its structure.
struct FileClass {
    const char* magic;
    std::uint16_t version;
    StructureFactory create;
};

template <class T> StructureFactory Make()
{
    // Each call of the factory builds a fresh structure, so the table can be built once and
    // shared.
    return [] { return std::make_unique<T>(); };
}

// Every magic and format version this program reads; no other is accepted.
const std::array<FileClass, 17>& FileClasses()
{
    // Built on first use. A version missing here, such as 12 of the older family or 3 of the
    // newer, ends in warning 1550_1 with the program version that wrote the file.
    static const std::array<FileClass, 17> classes {{
        {TStrukturaPlikuOscyloskopu_v1_10::kMagic, 10, Make<TStrukturaPlikuOscyloskopu_v1_10>()},
        {TStrukturaPlikuOscyloskopu_v1_10::kMagic, 11, Make<TStrukturaPlikuOscyloskopu_v1_11>()},
        {TStrukturaPlikuOscyloskopu_v1_10::kMagic, 13, Make<TStrukturaPlikuOscyloskopu_v1_13>()},
        {TStrukturaPlikuOscyloskopu_v1_10::kMagic, 14, Make<TStrukturaPlikuOscyloskopu_v1_14>()},
        {TStrukturaPlikuOscyloskopu_v1_10::kMagic, 15, Make<TStrukturaPlikuOscyloskopu_v1_15>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 2, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 4, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v4>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 5, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v5>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 6, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v6>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 7, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v7>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 8, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v8>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 9, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v9>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 10, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v10>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 11, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v11>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 12, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v12>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 13, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v13>()},
        {TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic, 14, Make<TStrukturaPlikuOscyloskopu_ZefoOscV2_v14>()},
    }};
    return classes;
}

using zefo::osc::ReadUInt16;

QString FileDateTime(const QString& fileName)
{
    // The file's last-modification time, as DateTimeText formats it, for the description.
    return zefo::DateTimeText(QFileInfo(fileName).lastModified());
}

} // namespace

bool TCzytnikPlikuOscyloskopu::Open(const QString& fileName)
{
    // The file mapped, or else read straight from it: a long recording is not
    // held twice.
    const bool isFile = QFileInfo(fileName).isFile();
    // Only a plain file is mapped. When mapping fails the file is read through the stream, and
    // when that fails too, message 806 names the file.
    const auto image = isFile ? zefo::recordings::FileImage::Map(fileName) : nullptr;
    TSerializacjaDanych mapped;
    TSerializacjaDanychNaPliku file;
    // The mapped stream reads the image's bytes uncopied, so the image must outlive the reading;
    // it is a local held until Open returns.
    if (image)
        mapped.SetBytes(image->Bytes());
    else if (!isFile || !file.LoadFromFile(fileName)) {
        ShowRecordingMessage({kErrorKind, QStringLiteral("806"), fileName});
        return false;
    }
    try {
        // Any exception from recognition or reading is reported and shown as the same error as a
        // bad header.
        if (!CreateStructure(image ? mapped : file, image))
            return false;
    } catch (const std::exception& error) {
        zefo::ReportException(error);
        ShowRecordingMessage({kErrorKind, QStringLiteral("1550_2"), {}});
        return false;
    }
    // The description reads as the file name, two spaces, then the last-modified time in brackets.
    Structure->Description
        = QStringLiteral("%1  (%2)").arg(QFileInfo(fileName).fileName(), FileDateTime(fileName));
    return true;
}

bool TCzytnikPlikuOscyloskopu::CreateStructure(const QString&, TSerializacjaDanych& stream)
{
    // Public entry: the file name is unused, and reading goes through the stream since no image is
    // given.
    return CreateStructure(stream, nullptr);
}

bool TCzytnikPlikuOscyloskopu::CreateStructure(TSerializacjaDanych& stream,
                                               const std::shared_ptr<const zefo::recordings::FileImage>& image)
{
    // The magic is a length-prefixed string; a length byte above kMagicWidth cannot belong to a
    // known magic.
    if (stream.ReadByte() > kMagicWidth) {
        ShowRecordingMessage({kErrorKind, QStringLiteral("1550_2"), {}});
        return false;
    }
    // Back to the length byte, which ReadShortString reads itself.
    stream.Skip(-1);
    const QByteArray magic = stream.ReadShortString(kMagicWidth);
    // From here on a failure leaves no structure from an earlier open.
    Structure.reset();

    const bool oldFamily = magic == TStrukturaPlikuOscyloskopu_v1_10::kMagic;
    if (!oldFamily && magic != TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::kMagic) {
        ShowRecordingMessage({kErrorKind, QStringLiteral("1550_2"), {}});
        return false;
    }
    const std::uint16_t version = ReadUInt16(stream);
    // The older family's version-10 header has no program-version field, so none is read there.
    // The program version serves only to name the writer in the warning below.
    const std::uint16_t programVersion
        = oldFamily && version == kOldestVersionWithoutProgramVersion ? version : ReadUInt16(stream);

    for (const FileClass& fileClass : FileClasses()) {
        if (magic == fileClass.magic && version == fileClass.version) {
            Structure = fileClass.create();
            // The chosen structure reads the whole file again from its start, header included.
            stream.SetPosition(0);
            if (image)
                Structure->ReadImage(image);
            else
                Structure->Read(stream);
            // Set after reading, so it holds the version found in the header.
            Structure->VersionRead = version;
            return true;
        }
    }
    ShowRecordingMessage({kWarningKind, QStringLiteral("1550_1"), QString::number(programVersion)});
    return false;
}

bool TCzytnikPlikuOscyloskopu::Save(const QString& fileName, TStrukturaPlikuOscyloskopu* structure)
{
    // The description is set to the file name before saving; exceptions from SaveToFile are not
    // caught here and reach the caller.
    structure->Description = fileName;
    if (structure->SaveToFile(fileName))
        return true;
    ShowRecordingMessage({kErrorKind, QStringLiteral("804"), {}});
    return false;
}
