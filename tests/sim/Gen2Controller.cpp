/*
 * Serves the controller's requests through the simulator. Every handler takes mutex_ and lets an
 * active boot loader serve or drop the request first. Otherwise it stores the payload in memory_,
 * runs the packet's action, and copies the settings from memory_ into the engine. It then builds
 * the reply that the packet names. Raw line bytes go to the boot loader, and a completed flash
 * applies the configured restart. Test setters lock, change memory or engine, and resync the
 * engine. Advance moves engine time, feeds the maps and counts working time.
 */
#include "Gen2Controller.h"

#include "Gen2LiveFrame.h"

#include <algorithm>

namespace zefo {

Gen2Controller::Gen2Controller(std::uint32_t seed)
    : Gen2Controller(Gen2Tables(), nullptr, seed)
{
}

Gen2Controller::Gen2Controller(ControllerSimulator& simulator, std::uint32_t seed)
    : Gen2Controller(Gen2Tables(), &simulator, seed)
{
}

// A null simulator makes this object create and own one; owned_ is declared before simulator_, so
// owned_.get() is already valid when simulator_ is initialised.
Gen2Controller::Gen2Controller(const ControllerTables& tables, ControllerSimulator* simulator, std::uint32_t seed)
    : tables_(tables)
    , owned_(simulator ? nullptr : std::make_unique<ControllerSimulator>())
    , simulator_(simulator ? simulator : owned_.get())
    , memory_(tables.image)
    , engine_(seed)
{
    // Runs after every member, bootloader_ included, is built, because the handlers it registers
    // may be called at once from the simulator's thread.
    Register();
}

Gen2Controller::~Gen2Controller() { Detach(); }

void Gen2Controller::Detach()
{
    // A derived destructor calls Detach before this destructor calls it again; the flag makes the
    // second call do nothing.
    if (detached_)
        return;
    detached_ = true;
    if (owned_) {
        // The owned simulator dies with this object, so stopping its serving thread is all that is
        // needed here.
        owned_->StopThread();
        return;
    }
    // The simulator lives on: leave it answering nothing rather than
    // calling into a destroyed controller.
    const auto nothing = [](const Bytes&) { return std::optional<Bytes>(); };
    simulator_->SetRawReceiver({});
    // Every command this object registered, from the table and through OnRequest, gets a handler
    // that answers nothing in place of one that captures this.
    for (const DevicePacket& packet : tables_.packets)
        simulator_->On(kLead, packet.command, packet.Length(), nothing);
    for (const auto& [command, length] : extraRequests_)
        simulator_->On(kLead, command, length, nothing);
}

ControllerSimulator::FrameLength Gen2Controller::Fixed(std::size_t length)
{
    return [length](const Bytes&) { return std::optional<std::size_t>(length); };
}

ControllerSimulator::Handler Gen2Controller::WithThird(std::uint8_t third, std::function<Bytes()> answer)
{
    // Any other third byte gets no answer; at(2) needs the request to have at least three bytes.
    return [third, answer = std::move(answer)](const Bytes& request) -> std::optional<Bytes> {
        if (request.at(2) != third)
            return std::nullopt;
        return answer();
    };
}

void Gen2Controller::OnRequest(std::uint8_t command, ControllerSimulator::FrameLength length,
                               std::function<std::optional<Bytes>(const Bytes& request)> answer)
{
    // Recorded so that RequestFrameLength can size these frames for the boot loader, and so that
    // Detach can silence them.
    extraRequests_.emplace_back(command, length);
    simulator_->On(kLead, command, std::move(length), [this, answer = std::move(answer)](const Bytes& request) {
        std::lock_guard lock(mutex_);
        // The boot loader takes precedence over the derived controller's answer, just as it does
        // for table packets.
        if (std::optional<Bytes> fromBootloader; BootloaderServes(request, fromBootloader))
            return fromBootloader;
        return answer(request);
    });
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
    for (const DevicePacket& packet : tables_.packets)
        simulator_->On(kLead, packet.command, packet.Length(),
                       [this, &packet](const Bytes& request) { return Answer(packet, request); });
    // Runs without mutex_ held, because the boot loader locks itself. A change in FirmwareStarts
    // across Take means a segment just filled the flash, so the new firmware's restart is applied
    // before the answer bytes go out.
    simulator_->SetRawReceiver([this](const Bytes& received) {
        Bytes answer;
        const int starts = bootloader_.FirmwareStarts();
        const std::size_t taken = bootloader_.Take(received, answer);
        if (bootloader_.FirmwareStarts() != starts)
            ApplyRestart();
        simulator_->SendRaw(answer);
        return taken;
    });
}

std::optional<std::size_t> Gen2Controller::RequestFrameLength(const Bytes& head) const
{
    // Table packets are searched first and give Length() plus one for the checksum byte. Lengths
    // from OnRequest are already totals, and a command that is also in the table is never sized by
    // them.
    if (head.size() < 2 || head[0] != kLead)
        return std::nullopt;
    for (const DevicePacket& packet : tables_.packets) {
        if (packet.command == head[1])
            return packet.Length() + 1;
    }
    for (const auto& [command, length] : extraRequests_) {
        if (command == head[1])
            return length(head);
    }
    return std::nullopt;
}

bool Gen2Controller::BootloaderServes(const Bytes& request, std::optional<Bytes>& answer)
{
    if (!bootloader_.IsActive())
        return false;
    const Gen2Bootloader::FrameAction action = bootloader_.OnFrame(request);
    // Leave means the boot loader has stepped aside, so the firmware handlers answer the request
    // as usual.
    if (action == Gen2Bootloader::FrameAction::Leave)
        return false;
    answer = AnswerInBootloader(action, request);
    return true;
}

std::optional<Bytes> Gen2Controller::AnswerInBootloader(Gen2Bootloader::FrameAction action, const Bytes& request)
{
    if (action == Gen2Bootloader::FrameAction::Ignore)
        return std::nullopt;
    // The information request gets the data as an ordinary reply. A settings-image request instead
    // gets a raw frame with command byte 0x08, sent directly, and nullopt, so no reply under the
    // requested command follows.
    if (request.at(1) == 0x08)
        return memory_.BootloaderReply();
    // Asked for the settings image, the boot loader still names itself.
    simulator_->SendRaw(ControllerSimulator::ReplyFrame(kLead, 0x08, memory_.BootloaderReply()));
    return std::nullopt;
}

std::optional<Bytes> Gen2Controller::Answer(const DevicePacket& packet, const Bytes& request)
{
    std::lock_guard lock(mutex_);
    if (std::optional<Bytes> answer; BootloaderServes(request, answer))
        return answer;
    // Bytes 0 and 1 are the lead and command, so the payload starts at 2. When the packet lists
    // third bytes, that byte selects the variant and the payload starts at 3; an unlisted third
    // byte gets no answer.
    std::size_t from = 2;
    if (!packet.thirdBytes.empty()) {
        if (std::find(packet.thirdBytes.begin(), packet.thirdBytes.end(), request.at(2)) == packet.thirdBytes.end())
            return std::nullopt;
        from = 3;
    }
    // A payload the memory refuses leaves everything as it was: no action, no engine update and no
    // reply.
    if (!memory_.Store(packet.payload, request, from))
        return std::nullopt;
    Act(packet.action, request);
    // Applies the stored payload to the engine before the reply is built, so written settings take
    // effect at once and a live-data reply already reflects them.
    SyncEngine();
    switch (packet.reply) {
    case DeviceReply::Ack:
        return Bytes {};
    case DeviceReply::Image:
        return BuildImage();
    case DeviceReply::Live: {
        // Built before the sweep moves on, so this frame carries the current five cells and the
        // next frame carries the following ones.
        Bytes frame = BuildLiveFrame();
        OnLiveFrameSent();
        return frame;
    }
    case DeviceReply::Bootloader:
        // Entering only marks the boot loader active; the old firmware stays whole until a segment
        // is written.
        bootloader_.Enter();
        return memory_.BootloaderReply();
    case DeviceReply::InformationArea:
        return memory_.InformationArea();
    case DeviceReply::Settings: {
        Bytes settings;
        // Raw byte 0 of each listed parameter, in the listed order.
        for (const int number : packet.replySettings)
            settings.push_back(memory_.RawByte(number));
        return settings;
    }
    }
    return std::nullopt;
}

void Gen2Controller::Act(DeviceAction action, const Bytes& request)
{
    switch (action) {
    case DeviceAction::None:
    case DeviceAction::GasKey:
        break;
    case DeviceAction::StartCalibration:
        // Parameter 181 was just stored from this request's payload, so calibration starts with
        // the value the program sent.
        calibration_.Start(memory_.RawByte(181));
        break;
    case DeviceAction::CalibrationValues:
        calibration_.TakeValues(memory_.RawByte(181));
        break;
    case DeviceAction::FinishCalibration:
        calibration_.Leave();
        memory_.SetRawBit(174, true);
        break;
    case DeviceAction::AbortCalibration:
        calibration_.Leave();
        break;
    case DeviceAction::ClearErrors:
        engine_.ClearErrors();
        OnErrorsCleared();
        break;
    case DeviceAction::ClearMap:
        // Third byte 0x01 clears the petrol map; any other value clears the gas map.
        if (request.at(2) == 0x01)
            maps_.ClearPetrol();
        else
            maps_.ClearGas();
        break;
    case DeviceAction::WriteInformationArea: {
        // Copies informationAreaSize bytes from request byte 2 onward into the image's information
        // area.
        const ImageSections& at = memory_.Layout().sections;
        for (std::size_t i = 0; i < at.informationAreaSize; ++i)
            memory_.Set(at.informationArea + i, request.at(2 + i));
        break;
    }
    }
    // The fitter lets the engine idle while the controller calibrates.
    engine_.HoldIdle(calibration_.IsCalibrating());
}

void Gen2Controller::SyncEngine()
{
    EngineSettings s;
    const std::uint8_t cylinderCode = memory_.RawByte(102);
    // Codes 0 to 3 give 1 to 4 cylinders (code 2 gives 3), and any larger code gives 4.
    s.cylinders = cylinderCode <= 3 ? cylinderCode + 1 : 4;
    // Byte 1 counts hundreds and byte 0 adds units: bytes 15 and 50 give 1550 rpm.
    s.switchRpm = memory_.RawByte(103, 1) * 100 + memory_.RawByte(103, 0);
    s.reducerThreshold = static_cast<std::int8_t>(memory_.RawByte(105));
    // A little-endian count of half seconds: bytes 3 and 0 give 3 × 500 = 1500 ms.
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
    // Stored in steps of 100 ms.
    s.heatingTimeMs = memory_.RawByte(226) * 100;
    engine_.SetSettings(s);

    std::uint8_t activity = 0;
    // Bit i is set from parameter 1061+i; with only 1061 to 1064 set, activity is 0x0F.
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
    // Every setter that can change a setting resyncs the engine, just as a written request does.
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

void Gen2Controller::RestartAfterUpdateAs(FirmwareRestart restart)
{
    std::lock_guard lock(mutex_);
    restart_ = std::move(restart);
}

void Gen2Controller::ApplyRestart()
{
    std::lock_guard lock(mutex_);
    // Without a configured restart, a completed upload leaves the versions and settings untouched.
    // The restart is used once and then reset.
    if (!restart_)
        return;
    // Running firmware 41, 42 and the boot loader's 56, 57.
    memory_.SetRawByte(41, restart_->major);
    memory_.SetRawByte(42, restart_->minor);
    memory_.SetRawByte(56, restart_->major);
    memory_.SetRawByte(57, restart_->minor);
    for (const auto& [number, raw] : restart_->settings)
        memory_.SetRawByte(number, raw);
    restart_.reset();
    SyncEngine();
}

void Gen2Controller::SetIdentity(const ControllerIdentity& identity)
{
    std::lock_guard lock(mutex_);
    // Firmware 30 to 32 and boot loader 45 to 48, 56 and 57.
    const std::pair<int, std::uint8_t> bytes[] = {
        {30, identity.model}, {31, identity.type}, {32, identity.board},
        {45, identity.model}, {46, identity.type}, {47, identity.board}, {48, identity.cylinderVariant},
        {56, memory_.RawByte(41)}, {57, memory_.RawByte(42)},
    };
    for (const auto& [number, raw] : bytes)
        memory_.SetRawByte(number, raw);
}

Bytes Gen2Controller::BootloaderReply() const
{
    std::lock_guard lock(mutex_);
    return memory_.BootloaderReply();
}

void Gen2Controller::Advance(std::uint32_t ms)
{
    std::lock_guard lock(mutex_);
    // Counting uses the state from before the step: a step in which the engine stops still counts,
    // and a step in which it starts does not.
    const EngineState before = engine_.State();
    engine_.Advance(ms, [this](const WorkingPoint& point) { LearnAt(point); });
    calibration_.Advance(ms, memory_.RawBit(1310));
    if (!before.running)
        return;
    // Counters A and B count half seconds on petrol and on gas.
    const int counter = before.valveOpen ? 1 : 0;
    // The remainder is kept separately for each fuel. For example, gasMs_ 300 plus ms 450 gives
    // 750, which adds one half second to counter 1 and keeps 250.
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

void Gen2Controller::SetStoredErrors(const Bytes& records)
{
    constexpr int kStoredErrorList = 80;
    std::lock_guard lock(mutex_);
    // Records past 40 bytes are dropped, and the bytes after the records are filled with 0xFF.
    for (std::size_t i = 0; i < kStoredErrorBytes; ++i)
        memory_.SetRawByte(kStoredErrorList, i < records.size() ? records[i] : 0xFF, i);
}

void Gen2Controller::ReportLiveFlag(LiveFlag flag, std::optional<bool> state)
{
    std::lock_guard lock(mutex_);
    if (state)
        reported_[flag] = *state;
    else
        reported_.erase(flag);
}

EngineState Gen2Controller::ReportedState() const
{
    // Calibration lays its values over the engine state first; the reported flags are applied
    // last, so they win.
    EngineState state = calibration_.Over(engine_.State(), memory_.RawBit(1310));
    for (const auto& [flag, value] : reported_) {
        switch (flag) {
        case LiveFlag::Ignition:
            state.ignition = value;
            break;
        case LiveFlag::ValveOpen:
            state.valveOpen = value;
            break;
        case LiveFlag::Automatic:
            state.automatic = value;
            break;
        case LiveFlag::HeaterWorking:
            state.heaterWorking = value;
            break;
        }
    }
    return state;
}

EngineState Gen2Controller::Live() const
{
    std::lock_guard lock(mutex_);
    return ReportedState();
}

std::uint32_t Gen2Controller::WorkingTime(int counter) const
{
    std::lock_guard lock(mutex_);
    // The counters hold half seconds, so 7 reads as 3 whole seconds.
    return memory_.Counter(counter) / 2;
}

void Gen2Controller::SetWorkingTime(int counter, std::uint32_t seconds)
{
    std::lock_guard lock(mutex_);
    memory_.SetCounter(counter, seconds * 2);
}

Bytes Gen2Controller::LiveFrame() const
{
    std::lock_guard lock(mutex_);
    return BuildLiveFrame();
}

Gen2CollectedMaps Gen2Controller::CollectedMaps() const
{
    std::lock_guard lock(mutex_);
    return maps_;
}

Bytes Gen2Controller::BuildImage() const { return memory_.Image(); }

Bytes Gen2Controller::BuildLiveFrame() const
{
    // The byte at the layout's start-connection-code offset travels in the live frame alongside
    // the state and the map points.
    return Gen2LiveFrame::Build(ReportedState(), maps_.Points(),
                                memory_.At(memory_.Layout().sections.startConnectionCode));
}

void Gen2Controller::OnLiveFrameSent() { maps_.MoveSweepOn(); }

void Gen2Controller::LearnAt(const WorkingPoint& point) { maps_.Learn(engine_, point); }

bool Gen2Controller::IsCalibrating() const
{
    return calibration_.IsCalibrating();
}

} // namespace zefo
