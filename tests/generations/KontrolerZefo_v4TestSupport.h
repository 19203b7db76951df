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

// An application side of generation 4 or later on hardware of the test's
// choice.
template <typename Kontroler>
class Typed : public Kontroler {
public:
    std::uint8_t GetHardwareType() const override { return type; }
    std::uint8_t type = 6;
};
using TypedKontroler_v4 = Typed<TKontrolerZefo_v4>;

// A full definition of generation 4 or later with those two (or brand hooks
// of a later generation), on the given port (none: no link).
template <typename Zefo, typename Kontroler, typename Marki = FeatureMarki>
class ZefoForTests : public Zefo {
public:
    explicit ZefoForTests(std::shared_ptr<TVirtualZefoCommPort> port = nullptr) : Zefo(std::move(port), {})
    {
        auto typed = std::make_unique<Typed<Kontroler>>();
        kontroler = typed.get();
        this->SetKontroler(std::move(typed));
        auto features = std::make_unique<Marki>();
        marki = features.get();
        this->SetMarki(std::move(features));
        this->Setup(nullptr);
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
        this->GetRegistry().LatchChangeFlags();
        auto& param = Param(number);
        unsigned i = 0;
        for (const std::uint8_t byte : bytes)
            param.SetRawByte(i++, byte);
        param.DecodeRawData();
    }

    void ReceiveBit(unsigned number, std::uint8_t bit)
    {
        this->GetRegistry().LatchChangeFlags();
        auto& param = Param(number);
        param.SetRawBitValue(0, bit);
        param.DecodeRawData();
    }

    Typed<Kontroler>* kontroler = nullptr;
    Marki* marki = nullptr;
};
using Zefo_v4ForTests = ZefoForTests<TZefo_v4, TKontrolerZefo_v4>;

// The same definition with its link up: a real port open on a simulator's
// pseudo-terminal that nobody answers (nothing is dispatched unless the test
// runs the queues).
template <typename ZefoForTests>
struct Linked {
    Linked()
    {
        port->SetPortName(sim.PortName());
        port->SetBaud(9600);
        port->Open();
        zefo = std::make_unique<ZefoForTests>(port);
        zefo->Connect();
    }
    zefo::ControllerSimulator sim;
    std::shared_ptr<TCommPort_RS232> port = std::make_shared<TCommPort_RS232>();
    std::unique_ptr<ZefoForTests> zefo;
};
using LinkedZefo_v4 = Linked<Zefo_v4ForTests>;

} // namespace gen4test
