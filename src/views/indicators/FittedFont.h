#pragma once

#include <QFont>
#include <QObject>

class QLabel;

namespace zefo::indicators {

// Keeps a label's text whole in the width the layout gives the label: the
// font shrinks in half points, down to the smallest size, while the text is
// wider than the label, and comes back to the label's own font where the text
// fits. For labels whose width does not follow their text (a horizontal size
// policy of Ignored), so that a longer translation does not widen them.
class FittedFont : public QObject {
public:
    // The label owns the fitter; its present font is the one it comes back to.
    static void Fit(QLabel& label, qreal smallestPointSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FittedFont(QLabel& label, qreal smallestPointSize);
    QFont FontFor(const QString& text, int width) const;
    void Apply();

    QLabel& label_;
    const QFont designed_;
    const qreal smallest_;
};

} // namespace zefo::indicators
