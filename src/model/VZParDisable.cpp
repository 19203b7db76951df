/*
 * Decides which shown values the offset-byte disable kind keeps for re-enabling.
 */
#include "VZParDisable.h"

#include <cmath>

void TVZPar_template1OffsetByteWithDisable::Remember() const
{
    const double value = PresentValue();
    if (std::fabs(value - DisableCode()) > GetStep() * 0.1)
        enabledValue_ = value;
}
