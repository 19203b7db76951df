#pragma once

#include <QWidget>

#include <functional>

// A key catcher of the map chart: an invisible-looking focusable widget that
// lies under the chart and only takes the keyboard. Which catcher has the
// focus decides the chart's edit mode.
class TMapKeyCatcher : public QWidget {
    Q_OBJECT

public:
    explicit TMapKeyCatcher(const QString& name, QWidget* parent = nullptr);

    // Takes the focus when it can: enabled, and its window shown.
    bool TakeFocus();
    // It is the control of its window that keys typed there reach, whether
    // or not that window is the active one: while another window is over it,
    // it has them again when its window comes back.
    bool HoldsTheKeys() const;

    std::function<void(int key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Switched off while it holds the keys, a catcher lets go of them and
    // hands them to no other control: Qt would pass them on along the focus
    // chain, to the next catcher, which edits what that view does not show,
    // or to a control elsewhere in the window.
    bool focusNextPrevChild(bool next) override;
};
