#pragma once

#include "VirtZefoParamBucket.h"
#include "VirtualZefoInterfaces.h"

// Root of the command objects: registered by number like parameters, but with
// no data of their own.
class TVirtualZefoCommandHandler : public TVirtualZefoInternalParam, public virtual TAVirtualZefoCommandHandler {
public:
    void Execute() override = 0;
    bool IsExecuting() const override = 0;
};
