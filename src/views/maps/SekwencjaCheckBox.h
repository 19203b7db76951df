#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <array>

// The four 13 x 13 pictures of a sequence cell, by the index the cell shows.
struct TSekwencjaPictures {
    enum Index { Unchecked = 0, Checked = 1, Disabled = 2, OutOfRange = 3 };
    static constexpr int kSize = 13;

    std::array<QPixmap, 4> pictures;
};

// Draws the four pictures (needs a GUI application).
TSekwencjaPictures BuildSekwencjaPictures();

// One cell of the injection-sequence grid: a 13 x 13 check that shows one of
// the four pictures. A click toggles it, a double click as one click; a
// disabled cell takes no clicks.
class TSekwencjaCheckBox : public QAbstractButton {
public:
    explicit TSekwencjaCheckBox(QWidget* parent = nullptr);

    // The pictures are not owned; set before any other state.
    void SetImageList(const TSekwencjaPictures* list);
    void SetChecked(bool checked);
    bool IsChecked() const { return isChecked(); }
    void SetOutOfRange(bool outOfRange);
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return enabledState_; }

    // The index of the picture shown now.
    int PictureIndex() const;

    QSize sizeHint() const override { return {TSekwencjaPictures::kSize, TSekwencjaPictures::kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The second press of a double click is no second click: a double click
    // toggles the cell once.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdatePicture() { update(); }

    bool enabledState_ = true;
    bool outOfRange_ = false;
    const TSekwencjaPictures* imageList_ = nullptr;
};
