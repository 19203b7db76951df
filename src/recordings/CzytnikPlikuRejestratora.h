#pragma once

#include "LoggerRecordingServices.h"
#include "StrukturaPlikuRejestratora.h"

#include <QString>

#include <memory>

// Recognises a data-logger recording and keeps its file open while the
// recording is replayed.
class TCzytnikPlikuRejestratora {
public:
    static constexpr const char* kMagic = "Plik rejestratora";

    explicit TCzytnikPlikuRejestratora(std::shared_ptr<zefo::recordings::LoggerRecordingServices> services);
    virtual ~TCzytnikPlikuRejestratora();
    TCzytnikPlikuRejestratora(const TCzytnikPlikuRejestratora&) = delete;
    TCzytnikPlikuRejestratora& operator=(const TCzytnikPlikuRejestratora&) = delete;

    // True when the file is a data-logger recording, whether or not it can be
    // replayed (GetStruktura tells); false when it is none or cannot be read.
    bool Open(const QString& fileName);
    // Closes the file; the recording stays but must not be read any more.
    void Close();
    TStrukturaPlikuRejestratora_v1_0* GetStruktura() const { return Structure.get(); }

    bool CreateStructure(const QString& fileName, std::shared_ptr<TSerializacjaDanychNaPliku> source);

private:
    std::unique_ptr<TStrukturaPlikuRejestratora_v1_0> Structure;
    std::shared_ptr<TSerializacjaDanychNaPliku> Source;
    std::shared_ptr<zefo::recordings::LoggerRecordingServices> services_;
};
