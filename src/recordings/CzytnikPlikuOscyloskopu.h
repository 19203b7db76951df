#pragma once

#include "StrukturaPlikuOscyloskopu.h"

#include <QString>

#include <memory>

// Opens an oscilloscope file of either family and any version into the
// recording structure of its class, and saves a structure; every failure is
// shown to the user and ends in false.
class TCzytnikPlikuOscyloskopu {
public:
    TCzytnikPlikuOscyloskopu() = default;
    TCzytnikPlikuOscyloskopu(const TCzytnikPlikuOscyloskopu&) = delete;
    TCzytnikPlikuOscyloskopu& operator=(const TCzytnikPlikuOscyloskopu&) = delete;

    // True when GetStructure() holds the file's data.
    bool Open(const QString& fileName);
    // Recognition and reading of a whole file image from position 0.
    bool CreateStructure(const QString& fileName, TSerializacjaDanych& stream);
    // Saves a structure the caller keeps. A file that cannot be created
    // raises its error to the caller.
    bool Save(const QString& fileName, TStrukturaPlikuOscyloskopu* structure);

    // Valid while this opener lives and opens nothing else.
    TStrukturaPlikuOscyloskopu* GetStructure() const { return Structure.get(); }

private:
    bool CreateStructure(TSerializacjaDanych& stream, const std::shared_ptr<const zefo::recordings::FileImage>& image);

    std::unique_ptr<TStrukturaPlikuOscyloskopu> Structure;
};
