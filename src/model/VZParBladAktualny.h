#pragma once

#include "VZParBits.h"

#include <QString>

#include <cstdint>

class TVirtZefoLangTranslator;

// A current-error flag of the controller with its name, its help (both
// translation keys, looked up in the current language) and an information
// text shown as stored.
class TVZPar_templateBladAktualny : public TVZPar_template1BitParam {
public:
    // The translator is taken for the generations' uniform construction; the
    // texts are looked up with _LANG.
    TVZPar_templateBladAktualny(TVirtualZefoTransmissionPacket* packet, std::uint8_t inverted,
                                TVirtZefoLangTranslator& translator);

    virtual void SetNameKey(const QString& key) { nameKey_ = key; }
    virtual void SetHelpKey(const QString& key) { helpKey_ = key; }
    virtual void SetInfoText(const QString& text) { infoText_ = text; }
    virtual QString GetName() const;
    virtual QString GetHelp() const;
    virtual QString GetInfoText() const { return infoText_; }

private:
    QString nameKey_;
    QString helpKey_;
    QString infoText_;
};
