/*
 * Picks the curve set for a device definition by the definition's class.
 */
#include "CharakterystykiKalibracyjneWtryskiwaczy.h"

#include "CharakterystykiKalibracyjneWtryskiwaczy_v11.h"
#include "CharakterystykiKalibracyjneWtryskiwaczy_v8.h"
#include "Zefo_v11.h"

std::shared_ptr<TCharakterystykiKalibracyjneWtryskiwaczy>
CreateCharakterystykiKalibracyjneWtryskiwaczy(const TZefo_v2* definition)
{
    // Generations 8 to 10 share one set; generation 11 has its own.
    if (dynamic_cast<const TZefo_v11*>(definition))
        return std::make_shared<TCharakterystykiKalibracyjneWtryskiwaczy_v11>();
    // Also reached for a null definition, because dynamic_cast of a null pointer gives null.
    return std::make_shared<TCharakterystykiKalibracyjneWtryskiwaczy_v8>();
}
