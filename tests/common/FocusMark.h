#pragma once

// Whether a control shows that it holds the keys: two pictures of the same
// control, without the keys and with them, compared pixel by pixel.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>
#include <string>

namespace testfocus {

// What is wrong with the focus mark that `focused` adds to `plain`; empty
// when the pixels that differ go round the control's middle on all four
// sides (at least `margin` pixels from it) and, given `colour`, all have it.
inline std::string FocusRingProblem(const QImage& plain, const QImage& focused, std::optional<QColor> colour = {},
                                    int margin = 4)
{
    if (plain.size() != focused.size() || plain.isNull())
        return "the pictures differ in size";
    QRect ring;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == focused.pixel(x, y))
                continue;
            ring |= QRect(x, y, 1, 1);
            if (colour && QColor(focused.pixel(x, y)) != *colour)
                return "a pixel of another colour than the mark's at " + std::to_string(x) + "," + std::to_string(y)
                     + ": " + QColor(focused.pixel(x, y)).name().toStdString();
        }
    }
    if (ring.isEmpty())
        return "no focus mark";
    const QPoint middle = plain.rect().center();
    if (ring.left() > middle.x() - margin || ring.right() < middle.x() + margin || ring.top() > middle.y() - margin
        || ring.bottom() < middle.y() + margin)
        return "the mark does not go round the middle";
    const auto differs = [&](int x, int y) { return plain.pixel(x, y) != focused.pixel(x, y); };
    if (!differs(ring.left(), middle.y()) || !differs(ring.right(), middle.y()) || !differs(middle.x(), ring.top())
        || !differs(middle.x(), ring.bottom()))
        return "the mark is open on a side";
    return {};
}

} // namespace testfocus
