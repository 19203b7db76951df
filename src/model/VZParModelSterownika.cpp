/*
 * Names the one-byte controller model code with the model name the controller gives. On attaching,
 * it subscribes to the scalar parameter found by followedNumber_. Each change of that parameter
 * decodes the code and replaces its value names with that model name for the current value.
 */
#include "VZParModelSterownika.h"

#include "AZefo_v2.h"

TVZPar_ModelSterownika::TVZPar_ModelSterownika(TVirtualZefoTransmissionPacket* packet,
                                               TVirtZefoLangTranslator& translator, std::int32_t followedNumber)
    : TVZPar_template1ByteCustomStringParam(packet, translator), followedNumber_(followedNumber)
{
}

void TVZPar_ModelSterownika::AttachToOwner(TAVirtualZefo* owner)
{
    TVZPar_template1ByteCustomStringParam::AttachToOwner(owner);
    TAVirtualZefoScalarParam* followed = nullptr;
    if (owner)
        owner->GetScalarParam(static_cast<unsigned>(followedNumber_), followed);
    // With the same parameter as before the subscription stays, so a repeated attach does not add
    // the handler twice.
    if (followed == followed_)
        return;
    if (followed_)
        followed_->ChangeEvent.Remove(this, &TVZPar_ModelSterownika::OnFollowedParameterChanged);
    followed_ = followed;
    if (followed_)
        followed_->ChangeEvent.Add(this, &TVZPar_ModelSterownika::OnFollowedParameterChanged);
}

void TVZPar_ModelSterownika::OnFollowedParameterChanged()
{
    DecodeRawData();
    auto* const zefo = dynamic_cast<TAZefo_v2*>(GetOwner());
    TAKontrolerZefo_v2* const kontroler = zefo ? zefo->GetKontroler() : nullptr;
    // Only a generation definition with its controller can name the model.
    if (!kontroler)
        return;
    ClearValueNames();
    AddValueName(GetValue(), kontroler->GetModelName());
}
