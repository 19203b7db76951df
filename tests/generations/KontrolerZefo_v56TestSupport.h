/*
 * Gives the generation-5 and generation-6 definitions the generation-4 test harness, plus a check
 * that the registry finds a parameter number.
 */
#pragma once

#include "KontrolerZefo_v4TestSupport.h"
#include "KontrolerZefo_v5.h"
#include "KontrolerZefo_v6.h"
#include "Zefo_v5.h"
#include "Zefo_v6.h"

namespace gen56test {

using Zefo_v5ForTests = gen4test::ZefoForTests<TZefo_v5, TKontrolerZefo_v5>;
using Zefo_v6ForTests = gen4test::ZefoForTests<TZefo_v6, TKontrolerZefo_v6>;

// Whether the views find the number.
inline bool IsOffered(TZefo_v2& zefo, unsigned number)
{
    TVirtualZefoInternalParam* found = nullptr;
    return zefo.GetRegistry().FindByNumber(number, found);
}

} // namespace gen56test
