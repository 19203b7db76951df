#pragma once

#include <QDialog>

// A small box that keeps the main window disabled while it is shown: from
// its showing to its hiding by any button or the system menu. A box
// destroyed while shown goes with the main window, so its end unlocks nothing.
class MainWindowLockingDialog : public QDialog {
    Q_OBJECT

public:
    explicit MainWindowLockingDialog(QWidget* owner = nullptr) : QDialog(owner) {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool locked_ = false;
};
