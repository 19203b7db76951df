/*
 * Test doubles for the generation-2 interfaces: TestZefo_v2 owns a 2000-slot parameter bucket, a
 * port-open flag and a TestKontroler_v2. Each typed parameter getter answers through the bucket's
 * FindAs, while connecting, polling and the info query report failure or do nothing. Tests
 * register parameters, call Attach to hand them this object as owner, and call Cycle to latch and
 * decode once.
 */
#pragma once

#include "AZefo_v2.h"
#include "VirtZefoParamBucket.h"
#include "VirtualZefoInterfaces.h"

#include <QString>

// The generation-2 application-side controller reduced to what parameters ask of it.
class TestKontroler_v2 : public TAKontrolerZefo_v2 {
public:
    bool IsFirmwareUpdateRunning() override { return false; }
    QString GetModelName() override { return modelName; }
    // GetModelName returns this field, so a test can choose the model name parameters see.
    QString modelName = QStringLiteral("???");
};

// A generation-2 definition reduced to its registry, its port state and its
// application-side controller.
class TestZefo_v2 : public TAVirtualZefo, public TAZefo_v2 {
public:
    TVirtZefoParamBucket bucket{2000};
    TestKontroler_v2 kontroler;
    bool portOpen = true;

    // Parameters are registered without a name; only the number is used by the lookups.
    void Register(TVirtualZefoInternalParam& param, unsigned number) { bucket.RegisterParameter(&param, number, ""); }
    void Attach() { bucket.AttachAllToOwner(this); }
    // One processing cycle of the registry.
    void Cycle()
    {
        bucket.LatchChangeFlags();
        bucket.DecodeAll();
    }

    TAKontrolerZefo_v2* GetKontroler() override { return &kontroler; }
    bool Connect() override { return false; }
    bool IsPortOpen() override { return portOpen; }
    bool Disconnect() override { return true; }
    bool PollTransmission() override { return false; }
    void Refresh() override {}
    void Process() override {}
    bool GetParamHandler(unsigned number, TAVirtualZefoParamHandler*& out) override
    {
        return bucket.FindAs(number, out);
    }
    bool GetScalarParam(unsigned number, TAVirtualZefoScalarParam*& out) override { return bucket.FindAs(number, out); }
    bool GetCommandHandler(unsigned number, TAVirtualZefoCommandHandler*& out) override
    {
        return bucket.FindAs(number, out);
    }
    bool Get2DParam(unsigned number, TAVirtualZefo2DParam*& out) override { return bucket.FindAs(number, out); }
    bool GetParamWithString(unsigned number, TAVirtualZefoParamWithString*& out) override
    {
        return bucket.FindAs(number, out);
    }
    // FindByNumber hides deactivated parameters, so only active ones count as present.
    bool HasParameter(unsigned number) override
    {
        TVirtualZefoInternalParam* param = nullptr;
        return bucket.FindByNumber(number, param);
    }
    // Parameter info is never available from this double.
    bool GetParamInfo(unsigned, TAVirtualZefoParamHandler*&, EParamBucketInfo&, QString&, bool&) override
    {
        return false;
    }
};
