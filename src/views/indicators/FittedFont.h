#pragma once

#include <QFont>
#include <QObject>

class QAbstractButton;
class QLabel;
class QTabBar;
class QWidget;

namespace zefo::indicators {

// Keeps a caption whole in the width its widget has: the font shrinks in
// steps of half a point (or a pixel, for a font sized in pixels), down to the
// smallest size, while the text is wider than its room, and comes back to
// the widget's own font where the text fits. For labels whose width does not
// follow their text (a horizontal size policy of Ignored) and buttons of a
// fixed size, so that a longer translation, or a wider font on another
// system, does not cut the text.
//
// The widget's own font is the largest it is drawn at. A fitted widget is
// given another own font through SetFont: one set on the widget directly is
// taken back at the next fitting.
class FittedFont : public QObject {
public:
    // The widget owns the fitter; its present font is its own.
    static void Fit(QLabel& label, qreal smallestPointSize);
    static void Fit(QAbstractButton& button, qreal smallestPointSize);
    // All the tabs of a bar share one font, fitted to the length the bar's
    // tab widget (less its corner widgets), or else its parent, offers.
    static void Fit(QTabBar& bar, qreal smallestPointSize);

    // Give and tell a widget's own font; for a widget without a fitter, its
    // plain font.
    static void SetFont(QWidget& widget, const QFont& font);
    static QFont OwnFont(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FittedFont(QWidget& widget, qreal smallestPointSize);
    static FittedFont* Of(const QWidget& widget);
    QFont Smaller(QFont font) const;
    bool AtSmallest(const QFont& font) const;
    QFont FontFor(const QString& text, int width) const;
    QFont FontForTabs(const QTabBar& bar) const;
    QString Text() const;
    int Room() const;
    void Apply();

    QWidget& widget_;
    QFont own_;
    const qreal smallest_;
};

} // namespace zefo::indicators
