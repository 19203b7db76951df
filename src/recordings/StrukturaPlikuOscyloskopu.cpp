/*
 * Starts a recording once and lends a mapped file image to Read. The image sits in imageBeingRead_
 * only for that call, and subclasses see it there through ImageBeingRead.
 */
#include "StrukturaPlikuOscyloskopu.h"

#include "FileImage.h"

void TStrukturaPlikuOscyloskopu::BeginRecording(const QString&)
{
    if (!Started)
        Started = true;
}

void TStrukturaPlikuOscyloskopu::ReadImage(const std::shared_ptr<const zefo::recordings::FileImage>& image)
{
    // Forgotten again however Read ends: only the channels keep the image.
    class ReadingImage {
    public:
        ReadingImage(std::shared_ptr<const zefo::recordings::FileImage>& slot,
                       const std::shared_ptr<const zefo::recordings::FileImage>& image)
            : slot_(slot)
        {
            slot_ = image;
        }
        // Emptied in the destructor, so the slot is cleared even when Read throws.
        ~ReadingImage() { slot_.reset(); }
        ReadingImage(const ReadingImage&) = delete;
        ReadingImage& operator=(const ReadingImage&) = delete;

    private:
        std::shared_ptr<const zefo::recordings::FileImage>& slot_;
    };

    TSerializacjaDanych stream;
    stream.SetBytes(image->Bytes());
    const ReadingImage reading(imageBeingRead_, image);
    Read(stream);
}
