#include "LanguageLocale.h"

#include <QApplication>
#include <QEvent>

namespace zefo {

void ApplyLanguageLocale(QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    // Widgets take the default locale when they are made; the application
    // hands the new one to every window and its children, and each control
    // writes its text again.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
}

} // namespace zefo
