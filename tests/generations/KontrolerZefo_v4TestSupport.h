#pragma once

#include "CommPortRS232.h"
#include "ControllerSimulator.h"
#include "KontrolerMarkiZefo.h"
#include "KontrolerZefo_v4.h"
#include "PortlessGen2TestSupport.h"
#include "Zefo_v4.h"

#include <memory>
#include <utility>

namespace gen4test {

// Brand hooks whose generation-4 features the test switches.
class FeatureMarki : public TKontrolerMarkiZefo_v4 {
public:
    bool IsHardwareTypeSupported(std::uint8_t) const override { return true; }
    bool HasObdAdapter() const override { return obd; }
    bool HasEngineLoadLimit() const override { return engineLoadLimit; }
    bool HasAdditionalInjectionCutOff() const override { return injectionCutOff; }
    bool HasHalfSequenceEnleanment() const override { return halfSequence; }
    bool HasRpmCorrection() const override { return rpmCorrection; }

    bool obd = false;
    bool engineLoadLimit = false;
    bool injectionCutOff = false;
    bool halfSequence = false;
    bool rpmCorrection = false;
};

// The generation-4 application side on hardware of the test's choice.
class TypedKontroler_v4 : public TKontrolerZefo_v4 {
public:
    std::uint8_t GetHardwareType() const override { return type; }
    std::uint8_t type = 6;
};

// The full generation-4 definition with those two, on the given port (none:
// no link).
class Zefo_v4ForTests : public TZefo_v4 {
public:
    explicit Zefo_v4ForTests(std::shared_ptr<TVirtualZefoCommPort> port = nullptr) : TZefo_v4(std::move(port), {})
    {
        auto typed = std::make_unique<TypedKontroler_v4>();
        kontroler = typed.get();
        SetKontroler(std::move(typed));
        auto features = std::make_unique<FeatureMarki>();
        marki = features.get();
        SetMarki(std::move(features));
        Setup(nullptr);
    }

    template <typename T = TVirtualZefoScalarParam>
    T& Param(unsigned number) const
    {
        return gentest::ParameterOf<T>(*this, number);
    }
    // A value as a controller reply leaves it: raw bytes stored and decoded,
    // flagged as changed and not as a local write.
    void Receive(unsigned number, std::initializer_list<std::uint8_t> bytes)
    {
        GetRegistry().LatchChangeFlags();
        auto& param = Param(number);
        unsigned i = 0;
        for (const std::uint8_t byte : bytes)
            param.SetRawByte(i++, byte);
        param.DecodeRawData();
    }

    void ReceiveBit(unsigned number, std::uint8_t bit)
    {
        GetRegistry().LatchChangeFlags();
        auto& param = Param(number);
        param.SetRawBitValue(0, bit);
        param.DecodeRawData();
    }

    TypedKontroler_v4* kontroler = nullptr;
    FeatureMarki* marki = nullptr;
};

// The same definition with its link up: a real port open on a simulator's
// pseudo-terminal that nobody answers (nothing is dispatched unless the test
// runs the queues).
struct LinkedZefo_v4 {
    LinkedZefo_v4()
    {
        port->SetPortName(sim.PortName());
        port->SetBaud(9600);
        port->Open();
        zefo = std::make_unique<Zefo_v4ForTests>(port);
        zefo->Connect();
    }
    zefo::ControllerSimulator sim;
    std::shared_ptr<TCommPort_RS232> port = std::make_shared<TCommPort_RS232>();
    std::unique_ptr<Zefo_v4ForTests> zefo;
};

} // namespace gen4test
