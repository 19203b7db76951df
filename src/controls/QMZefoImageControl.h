#pragma once

#include "QMZefoScalarControl.h"

#include <QLabel>
#include <QPixmap>

// What the three picture kinds share: a picture shown for one element of a
// scalar parameter, the fetch with the hint, and a left click on the picture
// for the kinds that answer one.
class TQMZefoImageControl : public QLabel, public TQMZefoScalarControl {
    Q_OBJECT

public:
    // Fetches the parameter; translates the hint.
    void Initialize() override;
    // The picture shown now.
    QPixmap GetPicture() const { return pixmap(); }

protected:
    explicit TQMZefoImageControl(QWidget* parent);

    void ShowPicture(const QPixmap& picture) { setPixmap(picture); }
    // A click on the picture; the kinds that answer one override it.
    virtual void Clicked() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
