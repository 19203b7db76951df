#pragma once

#include "CzytnikAktualizacjiZDysku.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

// Collects the controller firmware images of the update archives that fit
// the connected controller exactly (model, type and board version, the
// boot-loader parameters 45, 46 and 47) and whose major version the program
// serves; drops the second of two images with the same identity and date,
// and orders them newest version first (then latest date first).
class TCzytnikAktualizacjiZefo : public TCzytnikAktualizacjiZDysku {
public:
    // One image, as listed.
    struct sortingStruct {
        int modelCode = 0;
        QString identityText; // model, type and board joined by "."
        QDateTime date;
        int major = 0;
        int minor = 0;
        std::vector<std::uint8_t> image;
    };

    // `maxGeneration`: the highest major version the program serves.
    explicit TCzytnikAktualizacjiZefo(int maxGeneration, QString password = {});
    // Takes effect at the next ProcessAll.
    void SetMaxGeneration(int maxGeneration) { maxGeneration_ = maxGeneration; }

    // Empties the list, then reads every archive for `zefo` (none: no image).
    bool ProcessAll(TAVirtualZefo* zefo) override;

    // Getters of image n (0 = newest); an index past the end throws
    // std::out_of_range.
    int GetImageCount() const { return static_cast<int>(images_.size()); }
    int GetModelCode(int n) const { return At(n).modelCode; }
    QString GetIdentityText(int n) const { return At(n).identityText; }
    QDateTime GetImageDate(int n) const { return At(n).date; }
    QString GetVersionText(int n) const;
    int GetFirmwareMajor(int n) const { return At(n).major; }
    int GetFirmwareMinor(int n) const { return At(n).minor; }
    std::vector<std::uint8_t> GetImage(int n) const { return At(n).image; }

protected:
    bool ParseArchive(TAVirtualZefo* zefo) override;
    void BuildImageLists() override;
    void SortImages() override;

private:
    const sortingStruct& At(int n) const;

    int maxGeneration_;
    std::vector<sortingStruct> images_;
};
