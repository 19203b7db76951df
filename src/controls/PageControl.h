#pragma once

#include <QColor>
#include <QTabWidget>

#include <functional>
#include <optional>

// A page control whose tabs can be filled with a colour of their own: a tab
// that the fill names is painted in that colour with its caption centred on
// it; the others are drawn as usual.
//
// The user leaves a page only with the gate's consent: a click on another
// tab, the keys of the tab bar and Ctrl+Tab all ask it first, and do nothing
// while it says no. The program's own changes (setCurrentIndex,
// setCurrentWidget) are not asked. The wheel over the tabs turns no page: it
// goes on to what holds the control.
//
// As in a page control, the keys stay on the tabs when the page changes: a
// click on a tab gives them to the tab bar, and keys held on the page left
// go to the tab bar too, not to a control of the page shown.
class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    // The colour of the tab at an index; none keeps the tab as it is.
    using TabFill = std::function<std::optional<QColor>(int index)>;
    // Whether the user may leave the shown page now.
    using ChangeGate = std::function<bool()>;

    explicit TPageControl(QWidget* parent = nullptr);

    void SetTabFill(TabFill fill);
    // Draws the tabs again, for a fill that has changed.
    void RepaintTabs();

    void SetChangeGate(ChangeGate gate);
    bool MayChangePage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ChangeGate changeGate_;
};
