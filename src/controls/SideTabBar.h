#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

class QStyleOptionTab;
class QStylePainter;

// The tabs of a tab control that has them down the right side of its page,
// each caption reading from top to bottom. The tabs fill as many columns as
// the bar's height needs, so that every caption is shown whole and every tab
// is in sight; the column of the current tab lies next to the page and the
// others follow outward in their order. A caption goes on over more lines,
// broken at its blanks, where the bar is shorter than the caption or where
// that makes the bar narrower and leaves the page more room.
//
// Its parent holds the bar and the page it turns. A click on a tab gives the
// bar the keys, and keys held on the page go to the bar when the tab
// changes, as in a tab control.
class SideTabBar : public QWidget {
    Q_OBJECT

public:
    explicit SideTabBar(QWidget* parent = nullptr);

    // Adds a tab at the end; the first tab added becomes the current one.
    int addTab(const QString& text);
    void clear();
    int count() const;
    QString tabText(int index) const;

    int currentIndex() const { return current_; }
    // Emits currentChanged when the current tab changes.
    void setCurrentIndex(int index);

    QRect tabRect(int index) const;
    // The caption of a tab as it is drawn, line by line along the tab.
    QStringList tabLines(int index) const;
    // The tab under a point of the bar; -1 for none.
    int tabAt(const QPoint& position) const;
    int columnCount() const;

    // As wide as the columns the current height needs; as high as one
    // column holding every tab.
    QSize sizeHint() const override;
    // As high as the longest word of a caption needs.
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A tab as laid out: its caption's lines, its place and its column.
    struct LaidTab {
        QStringList lines;
        QRect rect;
        int column = 0;
    };
    struct Layout {
        // The length the tabs were laid out along; -1 before any.
        int length = -1;
        std::vector<LaidTab> tabs;
        // In tab order: the first column holds the first tabs.
        std::vector<int> columnWidths;
    };

    // A tab's size with its caption in these lines: the width across, the
    // height along the tab.
    QSize SizeFor(const QStringList& lines) const;
    // The caption in as few lines as fit a tab no longer than the length.
    QStringList LinesWithin(const QString& text, int length) const;
    // The length the bar gives its tabs: its height once a layout or a
    // resize has given it one.
    int TabLength() const;
    // The tabs laid out for the bar as it is now.
    const Layout& Laid() const;
    // The narrowest layout along the length.
    Layout LaidAlong(int length) const;
    // With each caption in as few lines as fit a tab no longer than the
    // line length.
    Layout LaidAlong(int length, int lineLength) const;
    // The lengths of the tabs of the captions broken in two at each blank,
    // those shorter than the length.
    std::vector<int> BrokenTabLengths(int length) const;
    static int Width(const Layout& layout);
    // Stretches the tabs of each column to the column's whole length.
    static void FillColumns(Layout& layout, int length);
    // Puts each column at its place across the bar.
    void PlaceColumns(Layout& layout) const;
    void Relayout();
    void TakeKeysFromPage();
    void DrawTab(QStylePainter& painter, int index) const;
    void InitStyleOption(QStyleOptionTab& option, int index) const;

    QStringList captions_;
    int current_ = -1;
    // Laid out again on demand, whenever the tabs, the current tab, the
    // font, the style or the height have changed.
    mutable Layout layout_;
    mutable bool laidOut_ = false;
};
