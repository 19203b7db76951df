/*
 * Tests the scalar and 2D parameter classes through small subclasses: ByteValue maps one raw byte
 * to one clamped, stepped value, TwoValues has two values, and Points holds n x and y values. The
 * flag tests register a parameter in a bucket and run cycles of LatchChangeFlags then DecodeAll
 * while counting ChangeEvent and ValueSetEvent. A set value is clamped, encoded and sent through
 * the packet, is reported as a write request until the next cycle and as changed for one cycle,
 * and a failed send brings back the confirmed value. Later tests cover Assign, unit kinds and
 * typed lookup by number.
 */
#include "ModelTestSupport.h"
#include "VirtualZefoScalarParam.h"
#include "VirtZefoParamBucket.h"

#include <gtest/gtest.h>

namespace {

// One raw byte holding the value itself, limited to 0..200, step 5.
class ByteValue : public TVirtualZefoScalarParam {
public:
    // rawBytes and values start with one zeroed element each; limits 0..200 turn SetValueAt(0,
    // 250) into 200, and step 5 makes Decrement from 200 give 195.
    explicit ByteValue(TVirtualZefoTransmissionPacket* packet) : TVirtualZefoScalarParam(packet)
    {
        rawBytes.assign(1, 0);
        values.assign(1, 0.0);
        SetLimits(0, 200);
        SetStep(5);
    }
    // Decoding copies the byte as it is and encoding narrows the double back to a byte, which the
    // limits keep within 0..255.
    void DecodeValues() override { values[0] = rawBytes[0]; }
    void EncodeValues() override { rawBytes[0] = static_cast<std::uint8_t>(values[0]); }
};

class TwoValues : public TVirtualZefoScalarParam {
public:
    // Two values and no raw bytes, so Assign between it and ByteValue fails.
    TwoValues() : TVirtualZefoScalarParam(nullptr) { values.assign(2, 0.0); }
};

class Points : public TVirtualZefo2DParam {
public:
    // Equal-length x and y lists; Assign succeeds only between Points of the same length.
    explicit Points(int n) : TVirtualZefo2DParam(nullptr)
    {
        xValues.assign(n, 0.0);
        yValues.assign(n, 0.0);
    }
};

struct Counters {
    int changes = 0, valueSets = 0;
    // Counts how often each event fires on the watched parameter.
    void Watch(TAVirtualZefoParamHandler& p)
    {
        p.ChangeEvent.Add(TVirtualZefoClosure(this, 1, [this] { ++changes; }));
        p.ValueSetEvent.Add(TVirtualZefoClosure(this, 2, [this] { ++valueSets; }));
    }
};

// One processing cycle: change flags are latched before decoding, the same order the registry
// tests use.
void CycleAll(TVirtZefoParamBucket& bucket)
{
    bucket.LatchChangeFlags();
    bucket.DecodeAll();
}

} // namespace

TEST(ScalarParam, FlagsOverOneEditAndTheCyclesAfterIt)
{
    RecordingPacket packet;
    ByteValue p(&packet);
    TVirtZefoParamBucket bucket(10);
    bucket.RegisterParameter(&p, 1, "P");
    Counters seen;
    seen.Watch(p);

    EXPECT_TRUE(p.IsChanged()); // new: changed until the first cycle
    CycleAll(bucket);              // decodes the construction's raw data
    CycleAll(bucket);
    EXPECT_FALSE(p.IsChanged());
    seen.changes = 0;

    // 250 is clamped to 200, encoded into the raw byte at once and sent as one request through the
    // packet.
    p.SetValueAt(0, 250); // clamped to the maximum
    EXPECT_EQ(p.GetRawByte(0), 200);
    EXPECT_TRUE(p.IsWriteRequested());
    EXPECT_EQ(packet.sends, 1);
    CycleAll(bucket);
    // The cycle after the send clears the write request and reports the change, with one
    // ChangeEvent and one ValueSetEvent.
    EXPECT_FALSE(p.IsWriteRequested());
    EXPECT_TRUE(p.IsChanged());
    EXPECT_EQ(seen.changes, 1);
    EXPECT_EQ(seen.valueSets, 1);
    EXPECT_DOUBLE_EQ(p.GetValue(), 200);
    CycleAll(bucket);
    EXPECT_FALSE(p.IsChanged());

    // Decrement moves down by one step of 5 from 200.
    p.Decrement();
    EXPECT_EQ(p.GetRawByte(0), 195);
    // Index 1 is past ByteValue's single value.
    EXPECT_THROW(p.GetValueAt(1), std::out_of_range);
}

TEST(ScalarParam, NextSendLocalCommitsWithoutQueueing)
{
    RecordingPacket packet;
    ByteValue p(&packet);
    TVirtZefoParamBucket bucket(10);
    bucket.RegisterParameter(&p, 1, "P");
    CycleAll(bucket);
    Counters seen;
    seen.Watch(p);

    // The next SetValue commits locally: no packet send and no open edit, while ValueSetEvent
    // still fires.
    p.SetNextSendLocal();
    p.SetValue(10);
    EXPECT_EQ(packet.sends, 0);
    EXPECT_FALSE(p.IsEditing());
    EXPECT_EQ(seen.valueSets, 1);
    CycleAll(bucket);
    EXPECT_TRUE(p.IsChanged());   // through the write request
    EXPECT_EQ(seen.changes, 0);   // no decode happened

    p.SetValue(20); // the flag was used up: this one is queued
    EXPECT_EQ(packet.sends, 1);
}

TEST(ScalarParam, FailedWriteRestoresTheConfirmedValue)
{
    RecordingPacket packet;
    ByteValue p(&packet);
    TVirtZefoParamBucket bucket(10);
    bucket.RegisterParameter(&p, 1, "P");
    // 40 becomes the confirmed value once the next cycle decodes it.
    p.SetRawByte(0, 40);
    CycleAll(bucket);
    // GetValue shows 100 after the cycle although the packet has not yet answered.
    p.SetValue(100);
    CycleAll(bucket);
    EXPECT_DOUBLE_EQ(p.GetValue(), 100);
    // The failure restores the raw byte to 40; the next cycle decodes it and reports the change.
    packet.FailureEvent.Fire();
    CycleAll(bucket);
    EXPECT_DOUBLE_EQ(p.GetValue(), 40);
    EXPECT_TRUE(p.IsChanged());
}

TEST(ScalarParam, AssignUnitsAndForceUpdate)
{
    ByteValue a(nullptr), b(nullptr);
    TwoValues two;
    Points points(2);
    b.SetValue(55);
    // Assign copies from a parameter of the same shape and fails, leaving the target unchanged,
    // for one with two values or for a 2D parameter.
    EXPECT_TRUE(a.Assign(&b));
    EXPECT_EQ(a.GetRawByte(0), 55);
    EXPECT_FALSE(a.Assign(&two));
    EXPECT_FALSE(a.Assign(&points));
    EXPECT_EQ(a.GetRawByte(0), 55);

    // Unit kind 1 selects metric bar with psi as the imperial unit; kind 5 gives metric with no
    // metric unit.
    a.SetUnitKind(1);
    EXPECT_EQ(a.GetUnits().GetSystem(), TValueUnits::Metric);
    EXPECT_EQ(a.GetUnits().GetMetricUnit(), TValueUnits::Bar);
    EXPECT_EQ(a.GetUnits().GetImperialUnit(), TValueUnits::Psi);
    two.SetUnitKind(5);
    EXPECT_EQ(two.GetUnits().GetSystem(), TValueUnits::Metric);
    EXPECT_EQ(two.GetUnits().GetMetricUnit(), TValueUnits::NoMetric);
}

TEST(TwoDParam, NeverWriteRequestedAndChangedOnlyByDecodes)
{
    Points a(2), b(2), c(3);
    TVirtZefoParamBucket bucket(10);
    bucket.RegisterParameter(&a, 1, "A");
    CycleAll(bucket);
    EXPECT_TRUE(a.IsChanged()); // the construction's data decoded
    CycleAll(bucket);
    EXPECT_FALSE(a.IsChanged());
    // b is set directly; Assign copies both lists into a, of the same length, without raising a
    // write request.
    b.SetX(1, 3.5);
    b.SetY(0, -1.0);
    EXPECT_TRUE(a.Assign(&b));
    EXPECT_DOUBLE_EQ(a.GetX(1), 3.5);
    EXPECT_DOUBLE_EQ(a.GetY(0), -1.0);
    EXPECT_FALSE(a.IsWriteRequested());
    // c has three points, so it cannot be assigned to a, and index 2 is past a's two points.
    EXPECT_FALSE(a.Assign(&c));
    EXPECT_THROW(a.GetY(2), std::out_of_range);
}

TEST(InterfaceLookup, CastsToTheWantedInterfaceOrFailsWithNull)
{
    // FindAs succeeds only for an active object of the requested interface; on failure the output
    // pointer is null.
    TVirtZefoParamBucket bucket(10000);
    ByteValue scalar(nullptr);
    Points points(1);
    bucket.RegisterParameter(&scalar, 10, "Scalar");
    bucket.RegisterParameter(&points, 11, "Points");

    TAVirtualZefoScalarParam* asScalar = nullptr;
    TAVirtualZefo2DParam* as2D = nullptr;
    TAVirtualZefoParamHandler* handler = nullptr;
    TAVirtualZefoCommandHandler* command = nullptr;
    EXPECT_TRUE(bucket.FindAs(10, asScalar));
    EXPECT_EQ(asScalar, &scalar);
    EXPECT_FALSE(bucket.FindAs(10, as2D));
    EXPECT_EQ(as2D, nullptr);
    EXPECT_FALSE(bucket.FindAs(10, command));
    EXPECT_TRUE(bucket.FindAs(11, as2D));
    EXPECT_TRUE(bucket.FindAs(11, handler));
    EXPECT_FALSE(bucket.FindAs(11, asScalar));
    // 10000 equals the capacity, so it is out of range.
    EXPECT_FALSE(bucket.FindAs(10000, handler));
    EXPECT_EQ(handler, nullptr);

    bucket.DeactivateParameter(&scalar, 10);
    EXPECT_FALSE(bucket.FindAs(10, asScalar));
    bucket.ActivateParameter(&scalar, 10);
    EXPECT_TRUE(bucket.FindAs(10, asScalar));
}
