#pragma once

#include <QColor>
#include <QTabWidget>

#include <functional>
#include <optional>

// A page control whose tabs can be filled with a colour of their own: a tab
// that the fill names is painted in that colour with its caption centred on
// it; the others are drawn as usual.
class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    // The colour of the tab at an index; none keeps the tab as it is.
    using TabFill = std::function<std::optional<QColor>(int index)>;

    explicit TPageControl(QWidget* parent = nullptr);

    void SetTabFill(TabFill fill);
    // Draws the tabs again, for a fill that has changed.
    void RepaintTabs();
};
