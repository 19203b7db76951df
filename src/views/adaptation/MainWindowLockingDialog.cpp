#include "MainWindowLockingDialog.h"

#include "KontrolerAplikacjiMarki.h"
#include "VirtualZefoInterfaces.h"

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

namespace zefo::adaptation {

TAVirtualZefoScalarParam* ScalarOf(TAVirtualZefo& zefo, unsigned number)
{
    TAVirtualZefoScalarParam* found = nullptr;
    return zefo.GetScalarParam(number, found) ? found : nullptr;
}

} // namespace zefo::adaptation
