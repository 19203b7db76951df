#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zefo {

// A data logger as the PC sees it: a folder standing for its drive (mailbox
// files, CONFIG.DAT, recordings, INFO.LOG) and a file standing for its raw
// volume. A responder takes each request block written to SYS.IN, checks its
// CRC-16/XMODEM and answers 63, 1, 2 and 69 from its own tables, in SYS.OUT
// while its firmware is 42.18 or older and on the volume at the offset of its
// CONFIG.DAT above that (the answer to 63 always also in SYS.OUT, where a
// program that does not know the version yet looks). On 254 it vanishes until
// Return(); on 70 it takes "firmware.img" and vanishes.
//
// It is strict: a block with a wrong CRC, an unknown code, a payload that does
// not belong to its command, a clock that is no date and a command its
// firmware would not be sent are reported; a test fails on any report it does
// not take (UntakenReports.h).
class LoggerSimulator {
public:
    // Short: the reply file ends one byte before the block's end.
    enum class Fault { None, Status2, WrongCrc, Silent, Short };
    enum class ConfigFault { None, Short, WrongSignature, WrongCrc };

    struct Request {
        std::uint8_t code = 0;
        std::vector<std::uint8_t> payload; // bytes 1..509 up to the last non-zero one
    };
    struct Volume {
        std::string root;
        std::string label;
        std::string device;
    };

    static constexpr std::size_t kBlockSize = 512;
    static constexpr std::uint64_t kVolumeSize = 64 * 1024;
    static constexpr std::uint32_t kDefaultReplyOffset = 8192;

    // Lays the drive out in `base`/drive and the volume in `base`/volume.img.
    explicit LoggerSimulator(const std::filesystem::path& base);
    ~LoggerSimulator();
    LoggerSimulator(const LoggerSimulator&) = delete;
    LoggerSimulator& operator=(const LoggerSimulator&) = delete;

    // The responder on its own thread; without it WaitIdle serves in the caller.
    void StartThread();
    void StopThread();
    // Returns once every request written so far has been taken and answered.
    void WaitIdle();
    // Takes and answers the request in SYS.IN, if any.
    void ServePending();

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path SettingsFolder() const { return root_ / "Rejestrator" / "Ustawienia"; }
    std::filesystem::path DataFolder() const { return root_ / "Rejestrator" / "Dane rejestracji"; }
    std::filesystem::path DevicePath() const { return device_; }
    // The volume as a volume list shows it; empty while vanished.
    std::vector<Volume> Volumes() const;
    bool IsPresent() const;
    void Return();
    void SetLabel(const std::string& label);

    void SetVersion(std::uint8_t versionByte, std::uint8_t build);
    void SetStatus(std::uint8_t code, std::uint8_t second = 0, std::uint16_t value = 0, std::uint32_t time = 0);
    // The next `times` replies (every one with a negative count) carry the fault.
    void SetFault(Fault fault, int times = -1);
    // Rewrites CONFIG.DAT with `offset`, or broken.
    void WriteConfig(std::uint32_t replyOffset, ConfigFault fault = ConfigFault::None);
    void WriteInfoLog(const std::vector<std::string>& lines);
    void AddRecording(const std::string& fileName, const std::vector<std::uint8_t>& bytes = {1, 2, 3});

    std::vector<Request> Requests() const;
    std::vector<std::string> TakeReports();
    int Resets() const;
    std::vector<std::uint8_t> ReceivedFirmware() const;
    // The last clock command 1 set: day, month, year % 100, hour, minute, second.
    std::array<std::uint8_t, 6> Clock() const;

private:
    void Run();
    bool Extended() const;
    void Answer(std::uint8_t code, const std::vector<std::uint8_t>& data);
    void WriteReply(const std::filesystem::path& file, std::uint64_t offset, const std::vector<std::uint8_t>& data);
    void Report(const std::string& what);
    bool HandleRequest(const std::array<std::uint8_t, kBlockSize>& block);

    std::filesystem::path root_;
    std::filesystem::path device_;

    mutable std::mutex mutex_;
    std::condition_variable served_;
    std::thread thread_;
    bool running_ = false;
    std::uint64_t passes_ = 0;

    bool present_ = true;
    std::string label_ = "ZEFO-REJ";
    std::uint8_t versionByte_ = 42;
    std::uint8_t build_ = 18;
    std::array<std::uint8_t, 8> status_{};
    Fault fault_ = Fault::None;
    int faultTimes_ = 0;
    std::uint32_t replyOffset_ = kDefaultReplyOffset;
    std::vector<Request> requests_;
    std::vector<std::string> reports_;
    int resets_ = 0;
    std::vector<std::uint8_t> firmware_;
    std::array<std::uint8_t, 6> clock_{};
};

} // namespace zefo
