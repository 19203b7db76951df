/*
 * Builds generation 3 on top of generation 2. CreateParameters runs generation 2's set-up first,
 * then writes 3 into par1_ and adds injector codes 12 and 13 to enumeration 112. Initialize
 * installs generation-3 controllers only where none is set yet.
 */
#include "Zefo_v3.h"

#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v3.h"
#include "VZParByte.h"
#include "VZParCodeTable.h"

TZefo_v3::TZefo_v3(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFile)
    : TZefo_v2(std::move(port), languageFile)
{
}

void TZefo_v3::CreateParameters()
{
    TZefo_v2::CreateParameters();
    SetGenerationNumber(kGeneration);
    // Gas-injector types.
    AddLiteralCodes<TVZPar_template1ByteCustomStringParam>(112, {{12, 12, "RAIL HORIZON 2 Ohm"},
                                                                 {13, 13, "RAIL HORIZON 2.8 Ohm"}});
}

void TZefo_v3::SetGenerationNumber(int generation) { par1_->SetValue(generation); }

void TZefo_v3::Initialize(zefo::DefinitionFactory* recogniser)
{
    if (!GetKontrolerZefo())
        SetKontroler(std::make_unique<TKontrolerZefo_v3>());
    if (!GetMarki())
        SetMarki(std::make_unique<TKontrolerMarkiZefo_v3>());
    // Called last, so the base finds both controllers already set and keeps them.
    TZefo_v2::Initialize(recogniser);
}
