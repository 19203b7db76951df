#pragma once

#include "VZParCodeTable.h"

#include <cstdint>

// The controller model code. Whatever the code, its value name is the model
// name the application-side controller gives for the connected hardware,
// refreshed whenever the followed parameter (the board version read with the
// model) changes.
//
// The subscription to the followed parameter is not removed on destruction:
// both belong to the same definition and go together.
class TVZPar_ModelSterownika : public TVZPar_template1ByteCustomStringParam {
public:
    TVZPar_ModelSterownika(TVirtualZefoTransmissionPacket* packet, TVirtZefoLangTranslator& translator,
                           std::int32_t followedNumber);

    void AttachToOwner(TAVirtualZefo* owner) override;
    void OnFollowedParameterChanged();

private:
    TAVirtualZefoScalarParam* followed_ = nullptr;
    std::int32_t followedNumber_;
};
