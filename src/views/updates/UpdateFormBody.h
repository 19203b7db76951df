#pragma once

class QGroupBox;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace zefo::updates {

// What every update window shows: the device's identification above, the
// images on offer below with the upload's progress and the load and update
// buttons (update off until an image is listed).
struct UpdateFormBody {
    QGroupBox* deviceGroup = nullptr;
    QTableWidget* deviceGrid = nullptr;
    QGroupBox* imageGroup = nullptr;
    QTableWidget* imageGrid = nullptr;
    QProgressBar* gauge = nullptr;
    QPushButton* loadButton = nullptr;
    QPushButton* updateButton = nullptr;

    // Builds the controls into the form's layout and gives the form a fixed
    // border at its design size, or larger where its texts need it.
    static UpdateFormBody Build(QWidget& form, QVBoxLayout& layout);
    // The form's title and the controls' texts from their keys.
    void Translate(QWidget& form) const;
};

} // namespace zefo::updates
