/*
 * Simulates a data logger that talks through files. A client writes a request block into SYS.IN. A
 * responder pass, run by a background thread or by WaitIdle when none runs, takes the block and
 * empties the mailbox and both reply places. It then checks the CRC and command table, records the
 * request and answers in SYS.OUT, in the volume image at replyOffset_, or both, depending on the
 * firmware version. Problems are queued as reports and handed over in the destructor, and SetFault
 * and WriteConfig inject faulty replies and configuration. Shared state is guarded by mutex_.
 */
#include "LoggerSimulator.h"

#include "UntakenReports.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <utility>

namespace zefo {

namespace fs = std::filesystem;

namespace {

using Block = std::array<std::uint8_t, LoggerSimulator::kBlockSize>;

// CRC-16/XMODEM bit by bit, as the logger's firmware computes it.
std::uint16_t Crc16(const std::uint8_t* data, std::size_t length)
{
    // MSB-first with polynomial 0x1021 and initial value 0; used for request, reply and
    // configuration blocks.
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// The logger's commands: whether it ever carries a payload, and whether only
// firmware newer than 42.18 is sent it.
struct CommandRow {
    std::uint8_t code;
    std::size_t payloadLength;
    bool extendedOnly;
};
// Only command 1 takes a payload, six bytes of date and time; 69 and 254 need extended firmware.
constexpr std::array kCommands{
    CommandRow{1, 6, false}, CommandRow{2, 0, false},  CommandRow{63, 0, false},
    CommandRow{69, 0, true}, CommandRow{70, 0, false}, CommandRow{254, 0, true},
};

const CommandRow* FindCommand(std::uint8_t code)
{
    const auto row = std::find_if(kCommands.begin(), kCommands.end(), [code](const CommandRow& r) { return r.code == code; });
    return row == kCommands.end() ? nullptr : &*row;
}

// February has 29 days whatever the year, since the year byte is only range-checked.
constexpr std::uint8_t kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsClock(const std::uint8_t* p)
{
    // Bytes are day, month, two-digit year, hour, minute, second; the month is checked before it
    // indexes the table.
    return p[1] >= 1 && p[1] <= 12 && p[0] >= 1 && p[0] <= kDaysInMonth[p[1] - 1] && p[2] <= 99 && p[3] < 24
        && p[4] < 60 && p[5] < 60;
}

void WriteBytes(const fs::path& file, std::uint64_t offset, const std::uint8_t* data, std::size_t length)
{
    // Opening with in and out keeps the rest of the file and does not create a missing file.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
}

std::vector<std::uint8_t> ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CreateFile(const fs::path& file, std::size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::vector<char> zeros(size, 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

} // namespace

LoggerSimulator::LoggerSimulator(const fs::path& base) : root_(base / "drive"), device_(base / "volume.img")
{
    fs::create_directories(SettingsFolder());
    fs::create_directories(DataFolder());
    // Both mailboxes start as one zeroed block, and a zero first byte means empty.
    CreateFile(SettingsFolder() / "SYS.IN", kBlockSize);
    CreateFile(SettingsFolder() / "SYS.OUT", kBlockSize);
    CreateFile(SettingsFolder() / "SETUP.DAT", 64);
    CreateFile(device_, kVolumeSize);
    WriteConfig(kDefaultReplyOffset);
}

LoggerSimulator::~LoggerSimulator()
{
    // The thread is stopped first so no pass adds reports after they are handed over.
    StopThread();
    HandOverUntakenReports(reports_);
}

void LoggerSimulator::StartThread()
{
    std::lock_guard lock(mutex_);
    // A second start is a no-op.
    if (running_)
        return;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void LoggerSimulator::StopThread()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    // Joined outside the lock, since each pass of Run takes mutex_.
    if (thread_.joinable())
        thread_.join();
}

void LoggerSimulator::Run()
{
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!running_)
                return;
        }
        ServePending();
        // served_ wakes WaitIdle after every pass, with or without a request; the 1 ms sleep sets
        // the polling interval.
        served_.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LoggerSimulator::WaitIdle()
{
    std::unique_lock lock(mutex_);
    if (!running_) {
        lock.unlock();
        // With no thread running, the caller serves the request itself.
        ServePending();
        return;
    }
    // A request is taken and answered under the lock, so an empty mailbox
    // means nothing is left to do.
    const std::vector<std::uint8_t> content = ReadAll(SettingsFolder() / "SYS.IN");
    if (content.empty() || content[0] == 0)
        return;
    // Two full passes of the responder begin after the caller's write.
    const std::uint64_t target = passes_ + 2;
    // E.g. passes_ 5 waits for 7; the wait gives up after 10 s without reporting anything.
    served_.wait_for(lock, std::chrono::seconds(10), [&] { return passes_ >= target; });
}

void LoggerSimulator::ServePending()
{
    std::lock_guard lock(mutex_);
    // Counted before the check, so passes with nothing to do also advance WaitIdle's target.
    ++passes_;
    const fs::path sysIn = SettingsFolder() / "SYS.IN";
    const std::vector<std::uint8_t> content = ReadAll(sysIn);
    if (content.size() < kBlockSize || content[0] == 0)
        return;
    Block block{};
    std::copy_n(content.begin(), kBlockSize, block.begin());
    // Taken: the mailbox is empty again and no old answer is left to be read.
    const Block empty{};
    WriteBytes(sysIn, 0, empty.data(), empty.size());
    const std::uint8_t notYet = 0;
    // Both reply places get status 0 before the request is handled.
    WriteBytes(SettingsFolder() / "SYS.OUT", 0, &notYet, 1);
    WriteBytes(device_, replyOffset_, &notYet, 1);
    HandleRequest(block);
}

bool LoggerSimulator::HandleRequest(const Block& block)
{
    // The CRC covers bytes 0 to 509 and sits little-endian in 510 and 511.
    const std::uint16_t crc = static_cast<std::uint16_t>(block[510] | block[511] << 8);
    if (Crc16(block.data(), 510) != crc) {
        Report("request block with a wrong CRC");
        return false;
    }
    const std::uint8_t code = block[0];
    const CommandRow* row = FindCommand(code);
    if (!row) {
        Report("unexpected command " + std::to_string(code));
        return false;
    }
    // The payload ends at the last nonzero byte among 1 to 509: bytes 1 to 6 set gives payloadEnd
    // 7 and six bytes, and an all-zero block gives 1 and none, so trailing zeros inside a payload
    // are dropped.
    const auto last = std::find_if(block.rbegin() + 2, block.rend() - 1, [](std::uint8_t b) { return b != 0; });
    const auto payloadEnd = static_cast<std::size_t>(block.rend() - last);
    Request request{code, {block.begin() + 1, block.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(payloadEnd, 1))}};
    // These checks only report; the request is still recorded and answered.
    if (code == 1 && !IsClock(block.data() + 1))
        Report("command 1 without a valid date and time");
    if (request.payload.size() > row->payloadLength)
        Report("command " + std::to_string(code) + " with a payload of its own");
    if (row->extendedOnly && !Extended())
        Report("command " + std::to_string(code) + " sent to firmware that does not take it");
    requests_.push_back(request);

    switch (code) {
    case 63:
        Answer(code, {versionByte_, build_});
        break;
    case 1:
        // The clock is stored even when it failed the check above.
        std::copy_n(block.begin() + 1, clock_.size(), clock_.begin());
        Answer(code, {});
        break;
    case 2:
        Answer(code, {0x5A, 0xA5});
        break;
    case 69:
        Answer(code, {status_.begin(), status_.end()});
        break;
    case 254:
        // Reset and firmware update send no answer and take the volume away until Return.
        ++resets_;
        present_ = false;
        break;
    case 70:
        // A missing firmware.img leaves an empty vector.
        firmware_ = ReadAll(SettingsFolder() / "firmware.img");
        present_ = false;
        break;
    default:
        break;
    }
    return true;
}

// True from 42.19 on: 42.18 is not extended, 43.0 is.
bool LoggerSimulator::Extended() const { return versionByte_ > 42 || (versionByte_ == 42 && build_ > 18); }

void LoggerSimulator::Answer(std::uint8_t code, const std::vector<std::uint8_t>& data)
{
    // Extended firmware answers in the volume image and older firmware in SYS.OUT. Command 63 goes
    // to SYS.OUT on every version, and to the image too when extended.
    if (Extended())
        WriteReply(device_, replyOffset_, data);
    if (!Extended() || code == 63)
        WriteReply(SettingsFolder() / "SYS.OUT", 0, data);
}

void LoggerSimulator::WriteReply(const fs::path& file, std::uint64_t offset, const std::vector<std::uint8_t>& data)
{
    // A positive count is used up one reply at a time, a negative one keeps the fault on every
    // reply, and zero means none: SetFault(WrongCrc, 2) spoils the next two replies.
    const Fault fault = faultTimes_ != 0 ? fault_ : Fault::None;
    if (faultTimes_ > 0)
        --faultTimes_;
    // Silent leaves the status byte at 0, as ServePending cleared it.
    if (fault == Fault::Silent)
        return;
    Block block{};
    block[0] = fault == Fault::Status2 ? 2 : 1;
    // Answers here are at most eight bytes, so they fit between the status byte and the CRC.
    std::copy(data.begin(), data.end(), block.begin() + 1);
    std::uint16_t crc = Crc16(block.data(), 510);
    if (fault == Fault::WrongCrc)
        crc ^= 0x0101;
    block[510] = static_cast<std::uint8_t>(crc & 0xFF);
    block[511] = static_cast<std::uint8_t>(crc >> 8);
    // The status byte last, so a reader never sees a status over a half-written block.
    WriteBytes(file, offset + 1, block.data() + 1, kBlockSize - 1);
    if (fault == Fault::Short)
        fs::resize_file(file, offset + kBlockSize - 1);
    WriteBytes(file, offset, block.data(), 1);
}

// Called with mutex_ already held by ServePending.
void LoggerSimulator::Report(const std::string& what) { reports_.push_back("logger: " + what); }

std::vector<LoggerSimulator::Volume> LoggerSimulator::Volumes() const
{
    std::lock_guard lock(mutex_);
    if (!present_)
        return {};
    return {Volume{root_.string(), label_, device_.string()}};
}

bool LoggerSimulator::IsPresent() const
{
    std::lock_guard lock(mutex_);
    return present_;
}

void LoggerSimulator::Return()
{
    std::lock_guard lock(mutex_);
    present_ = true;
}

void LoggerSimulator::SetLabel(const std::string& label)
{
    std::lock_guard lock(mutex_);
    label_ = label;
}

void LoggerSimulator::SetVersion(std::uint8_t versionByte, std::uint8_t build)
{
    std::lock_guard lock(mutex_);
    versionByte_ = versionByte;
    build_ = build;
}

void LoggerSimulator::SetStatus(std::uint8_t code, std::uint8_t second, std::uint16_t value, std::uint32_t time)
{
    std::lock_guard lock(mutex_);
    // Eight bytes: code, second, value low then high, time from low to high byte; value 0x1234
    // gives 0x34, 0x12.
    status_ = {code,
               second,
               static_cast<std::uint8_t>(value & 0xFF),
               static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(time & 0xFF),
               static_cast<std::uint8_t>(time >> 8 & 0xFF),
               static_cast<std::uint8_t>(time >> 16 & 0xFF),
               static_cast<std::uint8_t>(time >> 24)};
}

void LoggerSimulator::SetFault(Fault fault, int times)
{
    std::lock_guard lock(mutex_);
    fault_ = fault;
    faultTimes_ = times;
}

void LoggerSimulator::WriteConfig(std::uint32_t replyOffset, ConfigFault fault)
{
    std::lock_guard lock(mutex_);
    replyOffset_ = replyOffset;
    // Nine fixed bytes, then the offset little-endian, then a CRC over those 13 bytes, 15 bytes in
    // all.
    std::vector<std::uint8_t> record{0x01, 0x55, 0xAA, 0xAC, 0xAC, 0x00, 0x00, 0x01, 0x00};
    for (int shift = 0; shift < 32; shift += 8)
        record.push_back(static_cast<std::uint8_t>(replyOffset >> shift & 0xFF));
    if (fault == ConfigFault::WrongSignature)
        record[4] = 0xAD;
    std::uint16_t crc = Crc16(record.data(), 13);
    if (fault == ConfigFault::WrongCrc)
        crc ^= 1;
    record.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    record.push_back(static_cast<std::uint8_t>(crc >> 8));
    if (fault == ConfigFault::Short)
        record.pop_back();
    std::ofstream out(SettingsFolder() / "CONFIG.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
}

void LoggerSimulator::WriteInfoLog(const std::vector<std::string>& lines)
{
    std::ofstream out(DataFolder() / "INFO.LOG", std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << "\r\n";
}

void LoggerSimulator::AddRecording(const std::string& fileName, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(DataFolder() / fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<LoggerSimulator::Request> LoggerSimulator::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> LoggerSimulator::TakeReports()
{
    std::lock_guard lock(mutex_);
    // Reports taken here are not handed over again by the destructor.
    return std::exchange(reports_, {});
}

int LoggerSimulator::Resets() const
{
    std::lock_guard lock(mutex_);
    return resets_;
}

std::vector<std::uint8_t> LoggerSimulator::ReceivedFirmware() const
{
    std::lock_guard lock(mutex_);
    return firmware_;
}

std::array<std::uint8_t, 6> LoggerSimulator::Clock() const
{
    std::lock_guard lock(mutex_);
    return clock_;
}

} // namespace zefo
