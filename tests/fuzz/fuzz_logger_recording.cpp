// The data-logger recording reader on arbitrary bytes behind the magic and
// version 1.0: the identification is decoded by the program's own generation
// recogniser, and every record the recording counts is read back into its
// definition, in order.

#include "CzytnikPlikuRejestratora.h"
#include "ExceptionReport.h"
#include "FuzzDefinition.h"
#include "RecogniserServices.h"
#include "RecordingMessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const auto services = std::make_shared<rectest::RecogniserServices>();
    static const bool silent = [] {
        zefo::recordings::SetRecordingMessenger([](const zefo::recordings::RecordingMessage&) {});
        zefo::SetExceptionReporter([](const QString&) {});
        return true;
    }();
    (void)silent;

    const QString path = dir.filePath("fuzz.rej");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write("Plik rejestratora\x01\x00", 19);
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TCzytnikPlikuRejestratora reader(services);
    if (!reader.Open(path) || !reader.GetStruktura())
        return 0;
    TStrukturaPlikuRejestratora_v1_0& recording = *reader.GetStruktura();
    const int count = recording.GetRecordCount();
    fuzz::Check(count >= 0 && static_cast<std::size_t>(count) * recording.RecordBuffer.size() <= size);
    for (int n = 0; n < count; ++n)
        fuzz::Check(recording.ReadRecord(static_cast<std::uint32_t>(n)));
    fuzz::Check(!recording.ReadRecord(static_cast<std::uint32_t>(count)));
    reader.Close();
    return 0;
}
