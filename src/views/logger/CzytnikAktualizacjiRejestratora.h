#pragma once

#include "CzytnikAktualizacjiZDysku.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The data logger's firmware images of the update archives: one per version
// and build (the first one read stays), newest first.
class TCzytnikAktualizacjiRejestratora : public TCzytnikAktualizacjiZDysku {
public:
    using Image = std::shared_ptr<const std::vector<std::uint8_t>>;

    struct dataStruct {
        QString versionText;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        std::int32_t build = 0;
        // 30.12.1899 00:00 when the stamp is no date.
        QDateTime date;
        // The whole archive entry, header included.
        Image image;
    };

    explicit TCzytnikAktualizacjiRejestratora(QString password = {});

    bool ProcessAll(TAVirtualZefo* zefo) override;

    // Every getter throws std::out_of_range for an index past the images.
    std::size_t GetImageCount() const { return images_.size(); }
    QString GetVersionText(std::size_t n) const { return images_.at(n).versionText; }
    std::int32_t GetMajorVersion(std::size_t n) const { return images_.at(n).major; }
    std::int32_t GetMinorVersion(std::size_t n) const { return images_.at(n).minor; }
    std::int32_t GetBuildNumber(std::size_t n) const { return images_.at(n).build; }
    QDateTime GetImageDate(std::size_t n) const { return images_.at(n).date; }
    Image GetImage(std::size_t n) const { return images_.at(n).image; }

protected:
    bool ParseArchive(TAVirtualZefo* zefo) override;
    void BuildImageLists() override;
    void SortImages() override;

private:
    std::vector<dataStruct> images_;
};
