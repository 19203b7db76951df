/*
 * Extends the generation-2 device with three things: the OBD adapter's request, the adaptation
 * clear and an 81-byte live frame carrying OBD values. The constructor registers both handlers
 * once the base is built. The handlers and the live frame use obd_ and adaptationClears_, and the
 * public accessors read and write them under the base's mutex. The destructor calls Detach in its
 * own body, so it runs while adapter_ and obd_ still exist.
 */
#include "Gen4Controller.h"

#include <algorithm>

namespace zefo {

namespace {

// The raw trim byte for 0 % (128, 0.78 % a step).
constexpr std::uint8_t kNoTrim = 128;
constexpr std::uint8_t kLampBit = 0x80;
// Together with kLampBit this packs the fault byte: the lamp in bit 7, the count in bits 6..0.
constexpr std::uint8_t kCountBits = 0x7F;

} // namespace

Gen4Controller::Gen4Controller(std::uint32_t seed)
    : Gen4Controller(Gen4Tables(), nullptr, seed)
{
}

Gen4Controller::Gen4Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen4Controller(Gen4Tables(), &simulator, seed)
{
}

Gen4Controller::Gen4Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed)
    : Gen2Controller(tables, simulator, seed)
{
    RegisterObd();
}

Gen4Controller::~Gen4Controller() { Detach(); }

void Gen4Controller::RegisterObd()
{
    // The adapter decides both the length of its requests and the reply to them.
    OnRequest(ObdAdapter::kCommand, &ObdAdapter::FrameLength,
              [this](const Bytes& request) { return adapter_.Answer(request); });
    OnRequest(kClearAdaptation, Fixed(4), [this](const Bytes& request) { return ClearAdaptation(request); });
}

std::optional<Bytes> Gen4Controller::ClearAdaptation(const Bytes& request)
{
    // Any third byte but 0xFF gives no reply and leaves the trims and the count unchanged.
    if (request.at(2) != 0xFF)
        return std::nullopt;
    ++adaptationClears_;
    // Only the controller's own trims are reset; the OBD trims stay as they were.
    obd_.controllerTrims.fill(kNoTrim);
    return Bytes {};
}

Bytes Gen4Controller::BuildLiveFrame() const
{
    Bytes frame = Gen2Controller::BuildLiveFrame();
    // Zero-fills the 68-byte generation-2 frame up to 81 bytes before the OBD bytes are placed.
    frame.resize(Gen4LiveFrame::kSize, 0);
    frame[Gen4LiveFrame::kEngineLoad] = obd_.engineLoad;
    frame[Gen4LiveFrame::kObdFlags] = obd_.flags;
    // For example, lamp on with 2 codes gives 0x82; a count above 127 keeps only its low 7 bits.
    frame[Gen4LiveFrame::kFaultCodes] =
        static_cast<std::uint8_t>((obd_.lamp ? kLampBit : 0) | (obd_.faultCodes & kCountBits));
    std::copy(obd_.obdTrims.begin(), obd_.obdTrims.end(), frame.begin() + Gen4LiveFrame::kObdTrims);
    // With no engineSpeed set, the simulated engine's own rpm is reported.
    const int rpm = obd_.engineSpeed.value_or(Engine().State().rpm);
    // For example, 850 rpm gives 3400 = 0x0D48, sent as 0x48 then 0x0D. Negative speeds give 0,
    // and speeds past 16383 rpm saturate at 0xFFFF.
    const auto quarters = static_cast<std::uint16_t>(std::clamp(rpm * 4, 0, 0xFFFF));
    frame[Gen4LiveFrame::kObdEngineSpeed] = static_cast<std::uint8_t>(quarters & 0xFF);
    frame[Gen4LiveFrame::kObdEngineSpeed + 1] = static_cast<std::uint8_t>(quarters >> 8);
    std::copy(obd_.controllerTrims.begin(), obd_.controllerTrims.end(),
              frame.begin() + Gen4LiveFrame::kControllerTrims);
    return frame;
}

ObdLiveData Gen4Controller::Obd() const
{
    // Returns a copy taken under the lock.
    std::lock_guard lock(Mutex());
    return obd_;
}

void Gen4Controller::SetObd(const ObdLiveData& obd)
{
    std::lock_guard lock(Mutex());
    obd_ = obd;
}

int Gen4Controller::AdaptationClears() const
{
    std::lock_guard lock(Mutex());
    return adaptationClears_;
}

} // namespace zefo
