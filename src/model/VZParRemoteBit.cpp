/*
 * Keeps a second copy of the bit values. While the owner's port is open, the copy is refreshed
 * only after the incoming raw bytes or bits differ from those last received. GetValueAt shows this
 * copy while connected and the ordinary values otherwise.
 */
#include "VZParRemoteBit.h"

TVZPar_template1BitParamWithRemoteSetValue::TVZPar_template1BitParamWithRemoteSetValue(
    TVirtualZefoTransmissionPacket* packet, std::uint8_t inverted)
    : TVZPar_template1BitParam(packet, inverted), remoteValues_(values.size(), 0.0),
      remoteRawBytes_(rawBytes.size(), 0), remoteRawBits_(rawBits.size(), 0)
{
}

bool TVZPar_template1BitParamWithRemoteSetValue::IsConnected() const
{
    TAVirtualZefo* const owner = GetOwner();
    return owner && owner->IsPortOpen();
}

void TVZPar_template1BitParamWithRemoteSetValue::AttachToOwner(TAVirtualZefo* owner)
{
    TVZPar_template1BitParam::AttachToOwner(owner);
    // A new owner forces a refresh of the shown copy on the next connected decode.
    remoteChanged_ = 1;
}

void TVZPar_template1BitParamWithRemoteSetValue::SetRawByte(unsigned index, std::uint8_t value)
{
    TVZPar_template1BitParam::SetRawByte(index, value);
    std::uint8_t& remote = remoteRawBytes_.at(index);
    if (remote != value) {
        remote = value;
        remoteChanged_ = 1;
    }
}

void TVZPar_template1BitParamWithRemoteSetValue::SetRawBit(unsigned index, std::uint8_t source, std::uint8_t mask)
{
    TVZPar_template1BitParam::SetRawBit(index, source, mask);
    // The remembered bit is 1 only for a mask that IsSingleBitMask accepts and whose bit is set in
    // the source.
    const std::uint8_t bit = (IsSingleBitMask(mask) && (source & mask) == mask) ? 1 : 0;
    std::uint8_t& remote = remoteRawBits_.at(index);
    if (remote != bit) {
        remote = bit;
        remoteChanged_ = 1;
    }
}

double TVZPar_template1BitParamWithRemoteSetValue::GetValueAt(unsigned index) const
{
    return IsConnected() ? remoteValues_.at(index) : values.at(index);
}

void TVZPar_template1BitParamWithRemoteSetValue::DecodeRawData()
{
    if (!IsConnected()) {
        TVZPar_template1BitParam::DecodeRawData();
        // Offline, the shown copy follows every decode, so it already holds the latest value when
        // the link opens.
        remoteValues_ = values;
        return;
    }
    if (remoteChanged_ == 0)
        return;
    // One ChangeEvent per change of the controller's data, whether or not the
    // raw data were marked new.
    ChangeEvent.Disable();
    TVZPar_template1BitParam::DecodeRawData();
    remoteValues_ = values;
    remoteChanged_ = 0;
    ChangeEvent.Enable();
    SetChanged(true);
    ChangeEvent.Fire();
}
