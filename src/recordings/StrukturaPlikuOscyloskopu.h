#pragma once

#include "SerializacjaDanych.h"

#include <QString>

#include <memory>

namespace zefo::recordings {
class FileImage;
}

// One oscilloscope recording in memory: the samples of each chart channel
// (declared by the subclasses) and, while recording, the byte image of the
// file that stores them.
class TStrukturaPlikuOscyloskopu {
public:
    static constexpr int kReserveCount = 50000;

    TStrukturaPlikuOscyloskopu() = default;
    virtual ~TStrukturaPlikuOscyloskopu() = default;
    TStrukturaPlikuOscyloskopu(const TStrukturaPlikuOscyloskopu&) = delete;
    TStrukturaPlikuOscyloskopu& operator=(const TStrukturaPlikuOscyloskopu&) = delete;

    // Reads a whole file image from the stream's position into the channels.
    virtual void Read(TSerializacjaDanych& stream) = 0;
    // Reads a whole file mapped into memory; the channels may keep reading
    // their samples from it, and keep it mapped while they do.
    void ReadImage(const std::shared_ptr<const zefo::recordings::FileImage>& image);
    virtual bool SaveToFile(const QString& fileName) = 0;
    // Only the first call starts the recording; the argument is not used.
    virtual void BeginRecording(const QString& tempFileName);
    // Appends the newest sample of the vectors as one record.
    virtual void AppendRecord() {}
    // Drops the recorded samples and starts again.
    virtual void RestartRecording() = 0;

    bool Started = false;
    // Samples every channel vector makes room for when it is built.
    int ReserveCount = kReserveCount;
    // The byte image of the recording: the header, then one record per sample.
    TSerializacjaDanych Stream;
    // The format version the class writes.
    double FormatVersion = 0.0;
    QString Magic;
    // Shown as the chart's title in playback.
    QString Description;
    // The format version found in the file read.
    double VersionRead = 0.0;

protected:
    // The mapped file Read is reading now, if it reads one.
    const std::shared_ptr<const zefo::recordings::FileImage>& ImageBeingRead() const { return imageBeingRead_; }

private:
    std::shared_ptr<const zefo::recordings::FileImage> imageBeingRead_;
};
