#pragma once

#include "QMZefoCheckBox.h"

// The cylinder-1 box of an injection-time column: a click steps unchecked,
// checked, grayed and back to unchecked; grayed switches the whole column off.
class TKolumnaCheckBox : public TQMZefoCheckBox {
    Q_OBJECT

public:
    explicit TKolumnaCheckBox(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};
