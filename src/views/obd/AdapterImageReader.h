#pragma once

#include "CzytnikAktualizacjiZDysku.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

// What the OBD adapter update window reads of the update archives: the
// adapter firmware images they hold, with the getters the window lists.
// Which archive entries are adapter images is the subclass's to decide.
class TAAdapterImageReader : public TCzytnikAktualizacjiZDysku {
public:
    using TCzytnikAktualizacjiZDysku::TCzytnikAktualizacjiZDysku;

    virtual int GetImageCount() const = 0;
    // Getters of image n, 0 <= n < GetImageCount().
    virtual int GetModelCode(int n) const = 0;
    virtual QString GetIdentityText(int n) const = 0;
    virtual QDateTime GetImageDate(int n) const = 0;
    virtual QString GetVersionText(int n) const = 0;
    virtual std::vector<std::uint8_t> GetImage(int n) const = 0;
};
