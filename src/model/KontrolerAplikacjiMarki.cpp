/*
 * Holds the global brand controller and sends every _LANG lookup through it.
 */
#include "KontrolerAplikacjiMarki.h"

std::unique_ptr<TKontrolerAplikacjiMarki> KontrolerAplikacjiMarki;

QString _LANG(const QString& key)
{
    if (!KontrolerAplikacjiMarki)
        return QStringLiteral("can't call _LANG() yet");
    return KontrolerAplikacjiMarki->Translate(key);
}
