#pragma once

#include "KontrolerAplikacjiMarkiOgolny.h"

// The brand this program serves: its settings folder, default language,
// product title and the few touches it puts on the common views.
class TKontrolerAplikacjiMarkiQuorvantel : public TKontrolerAplikacjiMarkiOgolny {
    Q_OBJECT

public:
    TKontrolerAplikacjiMarkiQuorvantel() = default;

    // "/Quorvantel/".
    QString GetSettingsSubfolder() override;
    // The common start-up, then injector types with a new characteristic are
    // marked in the parameter pages and hints are switched off.
    void Initialize() override;
    // The common attach, then the solenoid-valve label of the parameter
    // pages gets " (TAP)" behind its freshly translated caption.
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> zefo) override;
    // The program folder + "Lang/Russian.lng".
    QString GetDefaultLanguageFile() override;
    // "Quorvantel Nolar".
    QString GetProductName() override;
    void SetMainWindowEnabled(bool enabled) override;

protected:
    // The language's charset; the about box's Label3 keeps the Russian
    // charset whatever the language.
    void ApplyFontCharset() override;
};
