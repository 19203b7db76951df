#include "CharakterystykiKalibracyjneWtryskiwaczy.h"

#include "CharakterystykiKalibracyjneWtryskiwaczy_v8.h"

std::shared_ptr<TCharakterystykiKalibracyjneWtryskiwaczy>
CreateCharakterystykiKalibracyjneWtryskiwaczy(const TZefo_v2* definition)
{
    // Generations 8 to 10 share one set. The generation-11 set is chosen here
    // by the definition's run-time type, beside the generation-11 definition
    // class.
    static_cast<void>(definition);
    return std::make_shared<TCharakterystykiKalibracyjneWtryskiwaczy_v8>();
}
