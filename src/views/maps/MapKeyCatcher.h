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

    std::function<void(int key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
