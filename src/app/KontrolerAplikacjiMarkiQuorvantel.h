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
    // The program folder + "Lang/Russian.lng".
    QString GetDefaultLanguageFile() override;
    // "Quorvantel Nolar".
    QString GetProductName() override;
    void SetMainWindowEnabled(bool enabled) override;

protected:
    // Once the parameter pages took the controller (at every attach, and
    // when their pages out of sight are built), the solenoid-valve label
    // gets " (TAP)" behind its freshly translated caption.
    void AfterViewsAttached(const ViewFilter& wanted) override;
    // The language's charset; the about box's Label3 keeps the Russian
    // charset whatever the language.
    void ApplyFontCharset() override;
};
