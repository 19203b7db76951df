/*
 * Looks up the flag's name and help by their stored keys through _LANG on every call, so the texts
 * follow the language that is current at that moment.
 */
#include "VZParBladAktualny.h"

#include "KontrolerAplikacjiMarki.h"

TVZPar_templateBladAktualny::TVZPar_templateBladAktualny(TVirtualZefoTransmissionPacket* packet,
                                                         std::uint8_t inverted, TVirtZefoLangTranslator&)
    : TVZPar_template1BitParam(packet, inverted)
{
}

QString TVZPar_templateBladAktualny::GetName() const { return _LANG(nameKey_); }

QString TVZPar_templateBladAktualny::GetHelp() const { return _LANG(helpKey_); }
