#include "Gen11Controller.h"

namespace zefo {

namespace {

constexpr std::uint8_t kReservedFlags = 0x80;
constexpr std::uint8_t kErrorsAndFreezeFrame = 0x82;
constexpr std::uint8_t kReadLambdaMap = 0xB5;
constexpr int kLambdaMap = 905;

ControllerSimulator::FrameLength Fixed(std::size_t length)
{
    return [length](const Bytes&) { return std::optional<std::size_t>(length); };
}

// The default errors reply: gas-injector error on cylinder 2, a stored list
// of one error (4, pressure below the minimum) and a valid freeze frame at
// 2500 rpm.
Bytes DefaultErrorsReply()
{
    Bytes reply(Gen11Controller::kErrorsReplySize, 0);
    reply[0] = 0x01;
    reply[3] = 0x02;
    std::fill(reply.begin() + 5, reply.begin() + 45, 0xFF);
    reply[5] = 4;
    reply[45] = 0x01;
    reply[46] = 4;
    reply[79] = 25; // engine speed in hundreds, then units
    reply[80] = 0;
    return reply;
}

} // namespace

Gen11Controller::Gen11Controller(std::uint32_t seed, bool variant)
    : Gen9Controller(Gen11Tables(variant), nullptr, seed), errorsReply_(DefaultErrorsReply())
{
    RegisterGeneration11();
}

Gen11Controller::Gen11Controller(ControllerSimulator& simulator, std::uint32_t seed, bool variant)
    : Gen9Controller(Gen11Tables(variant), &simulator, seed), errorsReply_(DefaultErrorsReply())
{
    RegisterGeneration11();
}

Gen11Controller::~Gen11Controller() { Detach(); }

void Gen11Controller::RegisterGeneration11()
{
    const auto read = [this](std::uint8_t command, std::function<Bytes()> answer) {
        OnRequest(command, Fixed(4), [answer = std::move(answer)](const Bytes& request) -> std::optional<Bytes> {
            if (request.at(2) != 0x00)
                return std::nullopt;
            return answer();
        });
    };
    read(kReservedFlags, [this] { return Bytes {reservedFlags_}; });
    read(kErrorsAndFreezeFrame, [this] {
        ++errorReads_;
        return errorsReply_;
    });
    read(kReadLambdaMap, [this] {
        Bytes map(kLambdaMapSize);
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = Memory().RawByte(kLambdaMap, i);
        return map;
    });
}

Bytes Gen11Controller::BuildLiveFrame() const
{
    Bytes frame = Gen9Controller::BuildLiveFrame();
    const auto dropped = frame.begin() + static_cast<std::ptrdiff_t>(Gen11LiveFrame::kDroppedFrom);
    frame.erase(dropped, dropped + static_cast<std::ptrdiff_t>(Gen11LiveFrame::kDropped));
    frame.resize(Gen11LiveFrame::kMazdaPetrolTime);
    frame.push_back(static_cast<std::uint8_t>(mazdaPetrolTime_ & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(mazdaPetrolTime_ >> 8));
    std::uint8_t& flags = frame[Gen11LiveFrame::kErrorSyncByte];
    flags = static_cast<std::uint8_t>(errorSync_ ? (flags | Gen11LiveFrame::kErrorSyncMask)
                                                 : (flags & ~Gen11LiveFrame::kErrorSyncMask));
    return frame;
}

void Gen11Controller::RequestErrorSync(bool raised)
{
    std::lock_guard lock(Mutex());
    errorSync_ = raised;
}

void Gen11Controller::SetErrorsReply(Bytes reply)
{
    std::lock_guard lock(Mutex());
    errorsReply_ = std::move(reply);
}

void Gen11Controller::SetReservedFlags(std::uint8_t flags)
{
    std::lock_guard lock(Mutex());
    reservedFlags_ = flags;
}

void Gen11Controller::SetMazdaPetrolTime(std::uint16_t raw)
{
    std::lock_guard lock(Mutex());
    mazdaPetrolTime_ = raw;
}

int Gen11Controller::ErrorReads() const
{
    std::lock_guard lock(Mutex());
    return errorReads_;
}

} // namespace zefo
