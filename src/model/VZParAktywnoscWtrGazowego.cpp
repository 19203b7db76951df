/*
 * Holds the injector-activity bit at its shown value while the car is on petrol and the link is
 * open. AttachToOwner follows the owner's gas-valve parameter, so each valve change marks this bit
 * for a remote refresh. DecodeRawData takes the received bit only when it is not held, and Send
 * keeps a held write local.
 */
#include "VZParAktywnoscWtrGazowego.h"

TVZPar_AktywnoscWtrGazowego::TVZPar_AktywnoscWtrGazowego(TVirtualZefoTransmissionPacket* packet,
                                                         std::uint8_t inverted)
    : TVZPar_template1BitParamWithRemoteSetValue(packet, inverted)
{
}

void TVZPar_AktywnoscWtrGazowego::AttachToOwner(TAVirtualZefo* owner)
{
    TVZPar_template1BitParamWithRemoteSetValue::AttachToOwner(owner);
    TAVirtualZefoScalarParam* valve = nullptr;
    if (owner)
        owner->GetScalarParam(GasValveNumber, valve);
    // Attaching again to the same valve, or to none again, leaves the present subscription as it
    // is.
    if (valve == gasValve_)
        return;
    if (gasValve_)
        gasValve_->ChangeEvent.Remove(this, &TVZPar_AktywnoscWtrGazowego::OnGasValveChanged);
    gasValve_ = valve;
    if (gasValve_)
        gasValve_->ChangeEvent.Add(this, &TVZPar_AktywnoscWtrGazowego::OnGasValveChanged);
}

bool TVZPar_AktywnoscWtrGazowego::IsHeldOnPetrol() const
{
    TAVirtualZefo* const owner = GetOwner();
    return gasValve_ && gasValve_->GetValue() != 1.0 && owner && owner->IsPortOpen();
}

void TVZPar_AktywnoscWtrGazowego::SetRawBit(unsigned index, std::uint8_t source, std::uint8_t mask)
{
    TVZPar_template1BitParamWithRemoteSetValue::SetRawBit(index, source, mask);
    // Lets the very first received bit through one decode, even when the value is held.
    if (firstBit_ == 1) {
        firstBit_ = 0;
        decodeOnce_ = 1;
    }
}

void TVZPar_AktywnoscWtrGazowego::DecodeRawData()
{
    if (!IsHeldOnPetrol() || decodeOnce_ == 1) {
        decodeOnce_ = 0;
        TVZPar_template1BitParamWithRemoteSetValue::DecodeRawData();
    }
    // A held write from Send is announced as a change on the next decode.
    if (localWrite_ == 1) {
        localWrite_ = 0;
        SetChanged(true);
        ChangeEvent.Fire();
    }
}

void TVZPar_AktywnoscWtrGazowego::Send()
{
    if (!IsHeldOnPetrol()) {
        TVirtualZefoScalarParam::Send();
        return;
    }
    localWrite_ = 1;
    CommitEdit();
    MarkRemoteChanged();
    // The written value becomes the shown one at once.
    TVZPar_template1BitParamWithRemoteSetValue::DecodeRawData();
}
