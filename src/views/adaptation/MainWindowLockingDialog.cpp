/*
 * Disables the main window when the box is shown and enables it again when hidden; locked_ pairs
 * the two, so repeated shows lock only once.
 */
#include "MainWindowLockingDialog.h"

#include "KontrolerAplikacjiMarki.h"

void MainWindowLockingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (locked_ || !KontrolerAplikacjiMarki)
        return;
    locked_ = true;
    KontrolerAplikacjiMarki->SetMainWindowEnabled(false);
}

void MainWindowLockingDialog::hideEvent(QHideEvent* event)
{
    if (locked_) {
        locked_ = false;
        if (KontrolerAplikacjiMarki)
            KontrolerAplikacjiMarki->SetMainWindowEnabled(true);
    }
    QDialog::hideEvent(event);
}
