#pragma once

#include "VZParBladAktualny.h"

// A current-error flag of a gas-pressure sensor whose help names the
// manifold pressure sensor type the controller is set up for: each "%s" of
// the help text (at most two) is that type's name. Without a definition to
// ask, the help is empty.
class TVZPar_BladZHelpem_13_14_16 : public TVZPar_templateBladAktualny {
public:
    using TVZPar_templateBladAktualny::TVZPar_templateBladAktualny;

    QString GetHelp() const override;
};
