/*
 * Draws the four 13-pixel pictures of a sequence cell and shows the one that matches the cell's
 * state. BuildSekwencjaPictures paints the pictures once into a TSekwencjaPictures that each
 * TSekwencjaCheckBox only points at. Every setter stores its state and asks for a repaint, and
 * paintEvent picks the picture through PictureIndex. An enabled cell shows the checked or
 * unchecked box; a disabled one shows the plain box or the out-of-range box.
 */
#include "SekwencjaCheckBox.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kSize = TSekwencjaPictures::kSize;
const QColor kActiveFrame(28, 81, 128);
const QColor kInactiveFrame(202, 200, 187);
const QColor kTick(33, 161, 33);
const QColor kOutOfRangeMark(160, 160, 160);

QPixmap Box(const QColor& frame, const QBrush& inside)
{
    // Starting transparent leaves no stray pixels, even though the fill and the frame together
    // cover the whole picture.
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(1, 1, kSize - 2, kSize - 2, inside);
    painter.setPen(frame);
    // The frame is drawn at size kSize - 1, so its one-pixel outline covers pixels 0 through 12
    // and sits around the 11 x 11 inside filled above.
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
    return picture;
}

QPixmap ActiveBox()
{
    // The shade runs diagonally, from grey at the top-left corner to white at the bottom-right.
    QLinearGradient shade(0, 0, kSize, kSize);
    shade.setColorAt(0.0, QColor(220, 220, 216));
    shade.setColorAt(1.0, Qt::white);
    return Box(kActiveFrame, shade);
}

QPixmap WithTick(QPixmap box)
{
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kTick);
    pen.setWidthF(2.0);
    painter.setPen(pen);
    // The three points lie inside the 1..11 interior, so the 2-pixel pen stays clear of the frame.
    const QPointF tick[] = {{3.0, 6.5}, {5.5, 9.0}, {10.0, 3.5}};
    painter.drawPolyline(tick, 3);
    return box;
}

QPixmap WithCentreSquare(QPixmap box)
{
    QPainter painter(&box);
    // The 7 x 7 square spans pixels 3..9, which leaves two white pixels of the inside showing at
    // each side.
    painter.fillRect(3, 3, 7, 7, kOutOfRangeMark);
    return box;
}

} // namespace

TSekwencjaPictures BuildSekwencjaPictures()
{
    TSekwencjaPictures list;
    list.pictures[TSekwencjaPictures::Unchecked] = ActiveBox();
    list.pictures[TSekwencjaPictures::Checked] = WithTick(ActiveBox());
    list.pictures[TSekwencjaPictures::Disabled] = Box(kInactiveFrame, Qt::white);
    list.pictures[TSekwencjaPictures::OutOfRange] = WithCentreSquare(Box(kInactiveFrame, Qt::white));
    return list;
}

TSekwencjaCheckBox::TSekwencjaCheckBox(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSize, kSize);
    // A mouse click toggles through QAbstractButton and not through SetChecked, so the repaint has
    // to come from toggled as well.
    connect(this, &QAbstractButton::toggled, this, [this] { UpdatePicture(); });
}

void TSekwencjaCheckBox::SetImageList(const TSekwencjaPictures* list)
{
    imageList_ = list;
    UpdatePicture();
}

void TSekwencjaCheckBox::SetChecked(bool checked)
{
    setChecked(checked);
    UpdatePicture();
}

void TSekwencjaCheckBox::SetOutOfRange(bool outOfRange)
{
    outOfRange_ = outOfRange;
    UpdatePicture();
}

void TSekwencjaCheckBox::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    // PictureIndex reads enabledState_ rather than isEnabled(), so a cell that is disabled only
    // through its parent keeps its enabled picture.
    enabledState_ = enabled;
    UpdatePicture();
}

int TSekwencjaCheckBox::PictureIndex() const
{
    // Example: enabled and checked gives 1; disabled and out of range gives 3; disabled and in
    // range gives 2.
    if (enabledState_)
        return isChecked() ? TSekwencjaPictures::Checked : TSekwencjaPictures::Unchecked;
    return outOfRange_ ? TSekwencjaPictures::OutOfRange : TSekwencjaPictures::Disabled;
}

void TSekwencjaCheckBox::paintEvent(QPaintEvent*)
{
    // Before SetImageList the cell draws nothing at all.
    if (!imageList_)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, imageList_->pictures.at(static_cast<std::size_t>(PictureIndex())));
}

// The event is accepted and not passed to the base class.
void TSekwencjaCheckBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
