#include "Gen2Controller.h"

#include "Gen2LiveFrame.h"

#include <algorithm>

namespace zefo {

enum class Gen2Controller::Action : int {
    None,
    GasKey,
    StartCalibration,
    FinishCalibration,
    AbortCalibration,
    ClearErrors,
    ClearMap,
    WriteInformationArea,
};

namespace {

enum class Reply { Ack, Image, Live, Bootloader, InformationArea };

Gen2PayloadItem LowBit(int number) { return Gen2Bits({0, 0, 0, 0, 0, 0, 0, number}); }

std::vector<Gen2PayloadItem> Bytes1(std::initializer_list<int> numbers)
{
    std::vector<Gen2PayloadItem> items;
    for (const int n : numbers)
        items.push_back(Gen2Byte(n));
    return items;
}

// A two-byte value sent high byte first.
std::vector<Gen2PayloadItem> HighFirst(int number) { return {Gen2Byte(number, 1), Gen2Byte(number, 0)}; }

std::vector<Gen2PayloadItem> Range(int first, int last)
{
    std::vector<Gen2PayloadItem> items;
    for (int n = first; n <= last; ++n)
        items.push_back(Gen2Byte(n));
    return items;
}

} // namespace

struct Gen2Controller::Packet {
    std::uint8_t command;
    std::vector<std::uint8_t> thirdBytes; // accepted constant third bytes; empty: none
    std::vector<Gen2PayloadItem> payload;
    Reply reply = Reply::Ack;
    Action action = Action::None;
    std::size_t verbatim = 0; // bytes that follow the payload items as they are

    std::size_t Length() const
    {
        return 2 + (thirdBytes.empty() ? 0 : 1) + Gen2PayloadSize(payload) + verbatim;
    }
};

const std::vector<Gen2Controller::Packet>& Gen2Controller::Packets()
{
    using A = Action;
    using R = Reply;
    static const std::vector<Packet> packets = {
        {0x01, {0x01}, {}, R::Live},
        {0x02, {}, Bytes1({106, 180, 181, 182, 107}), R::Ack, A::FinishCalibration},
        {0x03, {}, {Gen2Bits({0, 0, 0, 0, 0, 0, 172, 1310}), Gen2Bits({1068, 1067, 1066, 1065, 1064, 1063, 1062, 1061})},
         R::Ack, A::GasKey},
        {0x05, {0x00}, {}, R::Image, A::AbortCalibration},
        {0x08, {0x08}, {}, R::Bootloader},
        {0x0A, {}, Bytes1({101})},
        {0x0B, {}, {Gen2AllBytes(405, 256)}},
        {0x0C, {0x00, 0x01}, {}, R::Image},
        {0x0D, {}, Bytes1({150, 151, 152, 153, 160})},
        {0x0E, {}, Bytes1({112})},
        {0x0F, {}, Bytes1({105})},
        {0x10, {0x00}, {}, R::Ack, A::ClearErrors},
        {0x12, {}, Bytes1({163})},
        {0x13, {}, Bytes1({161})},
        {0x17, {}, {LowBit(171)}},
        {0x18, {}, Bytes1({162})},
        {0x19, {}, Bytes1({180, 183, 181})},
        {0x1A, {}, Gen2SettingsImage::SettingsBlock()},
        {0x1B, {}, Bytes1({102})},
        {0x1E, {}, Bytes1({107})},
        {0x1F, {}, Bytes1({108})},
        {0x20, {}, Range(450, 459)},
        {0x21, {}, {LowBit(173)}},
        {0x22, {}, HighFirst(109)},
        {0x23, {}, Bytes1({110})},
        {0x24, {}, Bytes1({111})},
        {0x25, {}, {}, R::Ack, A::StartCalibration},
        {0x26, {}, {}, R::Image},
        {0x27, {}, Bytes1({164})},
        {0x28, {}, {LowBit(175)}},
        {0x29, {}, {LowBit(176)}},
        {0x2A, {0x01, 0x02}, {}, R::Ack, A::ClearMap},
        {0x2B, {}, Bytes1({106})},
        {0x2D, {}, {LowBit(177)}},
        {0x2E, {}, {LowBit(220)}},
        {0x2F, {}, Bytes1({115})},
        {0x30, {}, Bytes1({116})},
        {0x31, {}, {LowBit(1091)}},
        {0x33, {}, {LowBit(221)}},
        {0x34, {}, {}},
        {0x35, {}, Range(300, 307)},
        {0x37, {}, Bytes1({118})},
        {0x38, {}, Bytes1({119})},
        {0x39, {}, Bytes1({120})},
        {0x3A, {}, Bytes1({121})},
        {0x3B, {}, {}, R::InformationArea, A::WriteInformationArea, Gen2SettingsImage::kInformationAreaSize},
        {0x3C, {}, {}},
        {0x3D, {}, {LowBit(170)}},
        {0x3E, {}, {Gen2AllBytes(1210, 338)}},
        {0x3F, {}, {Gen2AllBytes(1211, 26), Gen2AllBytes(1215, 5)}},
        {0x40, {}, HighFirst(103)},
        {0x41, {}, HighFirst(104)},
        {0x42, {}, HighFirst(117)},
        {0x43, {}, Bytes1({223})},
        {0x44, {}, Bytes1({226})},
        {0x45, {}, {LowBit(224)}},
    };
    return packets;
}

Gen2Controller::Gen2Controller(std::uint32_t seed)
    : owned_(std::make_unique<ControllerSimulator>())
    , simulator_(owned_.get())
    , engine_(seed)
{
    Register();
}

Gen2Controller::Gen2Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : simulator_(&simulator)
    , engine_(seed)
{
    Register();
}

Gen2Controller::~Gen2Controller()
{
    if (owned_) {
        owned_->StopThread();
        return;
    }
    // The simulator lives on: leave it answering nothing rather than
    // calling into a destroyed controller.
    simulator_->SetRawReceiver({});
    for (const Packet& packet : Packets())
        simulator_->On(kLead, packet.command, packet.Length(), [](const Bytes&) { return std::optional<Bytes>(); });
}

void Gen2Controller::Register()
{
    {
        std::lock_guard lock(mutex_);
        // The key asks for gas and the installed four injectors are active.
        memory_.SetRawBit(1310, true);
        for (int n = 1061; n <= 1064; ++n)
            memory_.SetRawBit(n, true);
        SyncEngine();
    }
    for (const Packet& packet : Packets())
        simulator_->On(kLead, packet.command, packet.Length(),
                       [this, &packet](const Bytes& request) { return Answer(packet, request); });
    simulator_->SetRawReceiver([this](const Bytes& received) {
        Bytes answer;
        const std::size_t taken = bootloader_.Take(received, answer);
        simulator_->SendRaw(answer);
        return taken;
    });
}

std::optional<std::size_t> Gen2Controller::RequestFrameLength(const Bytes& head)
{
    if (head.size() < 2 || head[0] != kLead)
        return std::nullopt;
    for (const Packet& packet : Packets()) {
        if (packet.command == head[1])
            return packet.Length() + 1;
    }
    return std::nullopt;
}

std::optional<Bytes> Gen2Controller::AnswerInBootloader(Gen2Bootloader::FrameAction action, const Bytes& request)
{
    if (action == Gen2Bootloader::FrameAction::Ignore)
        return std::nullopt;
    if (request.at(1) == 0x08)
        return memory_.BootloaderReply();
    // Asked for the settings image, the boot loader still names itself.
    simulator_->SendRaw(ControllerSimulator::ReplyFrame(kLead, 0x08, memory_.BootloaderReply()));
    return std::nullopt;
}

std::optional<Bytes> Gen2Controller::Answer(const Packet& packet, const Bytes& request)
{
    std::lock_guard lock(mutex_);
    if (bootloader_.IsActive()) {
        const Gen2Bootloader::FrameAction action = bootloader_.OnFrame(request);
        if (action != Gen2Bootloader::FrameAction::Leave)
            return AnswerInBootloader(action, request);
    }
    std::size_t from = 2;
    if (!packet.thirdBytes.empty()) {
        if (std::find(packet.thirdBytes.begin(), packet.thirdBytes.end(), request.at(2)) == packet.thirdBytes.end())
            return std::nullopt;
        from = 3;
    }
    if (!memory_.Store(packet.payload, request, from))
        return std::nullopt;
    Act(packet.action, request);
    SyncEngine();
    switch (packet.reply) {
    case Reply::Ack:
        return Bytes {};
    case Reply::Image:
        return memory_.Image();
    case Reply::Live:
        return LiveFrameLocked();
    case Reply::Bootloader:
        bootloader_.Enter();
        return memory_.BootloaderReply();
    case Reply::InformationArea:
        return memory_.InformationArea();
    }
    return std::nullopt;
}

void Gen2Controller::Act(Action action, const Bytes& request)
{
    switch (action) {
    case Action::None:
    case Action::GasKey:
        break;
    case Action::StartCalibration:
        calibrating_ = true;
        break;
    case Action::FinishCalibration:
        calibrating_ = false;
        memory_.SetRawBit(174, true);
        break;
    case Action::AbortCalibration:
        calibrating_ = false;
        break;
    case Action::ClearErrors:
        engine_.ClearErrors();
        break;
    case Action::ClearMap:
        if (request.at(2) == 0x01)
            engine_.ClearPetrolMap();
        else
            engine_.ClearGasMap();
        break;
    case Action::WriteInformationArea:
        for (std::size_t i = 0; i < Gen2SettingsImage::kInformationAreaSize; ++i)
            memory_.Set(Gen2SettingsImage::kInformationArea + i, request.at(2 + i));
        break;
    }
}

void Gen2Controller::SyncEngine()
{
    EngineSettings s;
    const std::uint8_t cylinderCode = memory_.RawByte(102);
    s.cylinders = cylinderCode <= 3 ? cylinderCode + 1 : 4;
    s.switchRpm = memory_.RawByte(103, 1) * 100 + memory_.RawByte(103, 0);
    s.reducerThreshold = static_cast<std::int8_t>(memory_.RawByte(105));
    s.switchDelayMs = (memory_.RawByte(109, 0) + 256 * memory_.RawByte(109, 1)) * 500;
    s.workingPressure = memory_.RawByte(106);
    s.injectorOpenTime = memory_.RawByte(111);
    for (std::size_t i = 0; i < 256; ++i)
        s.multipliers[i] = memory_.RawByte(405, i);
    for (std::size_t i = 0; i < 8; ++i)
        s.corrections[i] = memory_.RawByte(300 + static_cast<int>(i));
    for (std::size_t i = 0; i < 4; ++i)
        s.ledThresholds[i] = memory_.RawByte(150 + static_cast<int>(i));
    s.heaterOn = memory_.RawBit(224);
    s.heatingTimeMs = memory_.RawByte(226) * 100;
    engine_.SetSettings(s);

    std::uint8_t activity = 0;
    for (int i = 0; i < 8; ++i)
        if (memory_.RawBit(1061 + i))
            activity = static_cast<std::uint8_t>(activity | (1u << i));
    engine_.SetInjectorActivity(activity);
    engine_.SetGasRequested(memory_.RawBit(1310));
}

Bytes Gen2Controller::Image() const
{
    std::lock_guard lock(mutex_);
    return memory_.Image();
}

std::uint8_t Gen2Controller::ImageByte(std::size_t offset) const
{
    std::lock_guard lock(mutex_);
    return memory_.At(offset);
}

void Gen2Controller::SetImageByte(std::size_t offset, std::uint8_t value)
{
    std::lock_guard lock(mutex_);
    memory_.Set(offset, value);
    SyncEngine();
}

std::uint8_t Gen2Controller::Setting(int number, std::size_t rawByte) const
{
    std::lock_guard lock(mutex_);
    return memory_.RawByte(number, rawByte);
}

void Gen2Controller::SetSetting(int number, std::uint8_t raw, std::size_t rawByte)
{
    std::lock_guard lock(mutex_);
    memory_.SetRawByte(number, raw, rawByte);
    SyncEngine();
}

bool Gen2Controller::SettingBit(int number) const
{
    std::lock_guard lock(mutex_);
    return memory_.RawBit(number);
}

void Gen2Controller::SetSettingBit(int number, bool set)
{
    std::lock_guard lock(mutex_);
    memory_.SetRawBit(number, set);
    SyncEngine();
}

Bytes Gen2Controller::BootloaderReply() const
{
    std::lock_guard lock(mutex_);
    return memory_.BootloaderReply();
}

void Gen2Controller::Advance(std::uint32_t ms)
{
    std::lock_guard lock(mutex_);
    const EngineState before = engine_.State();
    engine_.Advance(ms);
    if (!before.running)
        return;
    // Counters A and B count half seconds on petrol and on gas.
    const int counter = before.valveOpen ? 1 : 0;
    std::uint32_t& elapsed = before.valveOpen ? gasMs_ : petrolMs_;
    elapsed += ms;
    memory_.SetCounter(counter, memory_.Counter(counter) + elapsed / 500);
    elapsed %= 500;
}

void Gen2Controller::SetRpm(std::optional<int> rpm)
{
    std::lock_guard lock(mutex_);
    engine_.SetRpm(rpm);
}

void Gen2Controller::SetIgnition(bool on)
{
    std::lock_guard lock(mutex_);
    engine_.SetIgnition(on);
}

void Gen2Controller::SetGasMode(bool gas)
{
    std::lock_guard lock(mutex_);
    memory_.SetRawBit(1310, gas);
    SyncEngine();
}

void Gen2Controller::SetReducerTemperature(double degC)
{
    std::lock_guard lock(mutex_);
    engine_.SetReducerTemperature(degC);
}

void Gen2Controller::SetFuelLevel(double fraction)
{
    std::lock_guard lock(mutex_);
    engine_.SetFuelLevel(fraction);
}

void Gen2Controller::SetError(int index, bool present)
{
    std::lock_guard lock(mutex_);
    engine_.SetError(index, present);
}

void Gen2Controller::SetInjectorError(int cylinder, bool present)
{
    std::lock_guard lock(mutex_);
    engine_.SetInjectorError(cylinder, present);
}

EngineState Gen2Controller::Live() const
{
    std::lock_guard lock(mutex_);
    return engine_.State();
}

Bytes Gen2Controller::LiveFrame() const
{
    std::lock_guard lock(mutex_);
    return LiveFrameLocked();
}

Bytes Gen2Controller::LiveFrameLocked() const
{
    return Gen2LiveFrame::Build(engine_.State(), memory_.At(Gen2SettingsImage::kStartConnectionCode));
}

bool Gen2Controller::IsCalibrating() const
{
    std::lock_guard lock(mutex_);
    return calibrating_;
}

} // namespace zefo
