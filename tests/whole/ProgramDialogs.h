#pragma once

#include "FormAktualizacjaAdapteraOBD.h"
#include "FormBledyOBD.h"
#include "FormMain.h"
#include "FormRamkaZamrozona.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <memory>

namespace whole {

// The windows this configuration leaves out, made as a window of the program
// would make them, with the main window as owner.
struct OptionalWindows {
    explicit OptionalWindows(QWidget& owner)
        : obdCodes(new TFormBledyOBD(&owner)), freezeFrame(new TFormRamkaZamrozona(&owner)),
          obdAdapterUpdate(new TFormAktualizacjaAdapteraOBD(&owner))
    {
    }

    // Hands them the controller, as the brand does with the windows it holds
    // at every attach and after every change of language.
    void Attach(const std::shared_ptr<TAVirtualZefo>& controller) const
    {
        obdCodes->SetVirtualZefo(controller);
        freezeFrame->SetVirtualZefo(controller);
        obdAdapterUpdate->SetVirtualZefo(controller);
    }

    QPointer<TFormBledyOBD> obdCodes;
    QPointer<TFormRamkaZamrozona> freezeFrame;
    QPointer<TFormAktualizacjaAdapteraOBD> obdAdapterUpdate;
};

// A dialog window of the program by its name: owned by the main window, or a
// window of its own.
inline QDialog* Dialog(TFormMain& mainWindow, const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    if (auto* owned = mainWindow.findChild<QDialog*>(wanted))
        return owned;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == wanted)
            return qobject_cast<QDialog*>(window);
    return nullptr;
}

} // namespace whole
