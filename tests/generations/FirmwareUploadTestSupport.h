#pragma once

#include "Clock.h"
#include "KontrolerZefo_v2.h"
#include "Zefo_v2.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace gentest {

// Real time, plus the time a test skips ahead: exchanges with the simulator
// take the real moments they need, long delays are skipped over.
class SkippingClock final : public zefo::Clock {
public:
    std::uint32_t NowMs() const override
    {
        const auto real = std::chrono::steady_clock::now() - start_;
        return 10000 + skipped_ + static_cast<std::uint32_t>(
                   std::chrono::duration_cast<std::chrono::milliseconds>(real).count());
    }
    void Skip(std::uint32_t ms) { skipped_ += ms; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::uint32_t skipped_ = 0;
};

// Shows what the tests watch of the upload, counts the end hook, and can
// fail its next step the way a broken link makes it fail.
class WatchedKontroler : public TKontrolerZefo_v2 {
public:
    static constexpr std::uint8_t kStateAwaitingAnswer = 2;

    std::uint8_t TransferState() const { return GetTransferState(); }
    using TKontrolerZefo_v2::IsTransferArmed;
    bool IsAwaitingSegmentAnswer() const { return IsTransferArmed() && TransferState() == kStateAwaitingAnswer; }
    void OnFirmwareTransferIdle() override { ++idleCalls; }
    void Process() override
    {
        if (throwOnNextProcess) {
            throwOnNextProcess = false;
            throw std::runtime_error("Error! WysylajSegmentyFirmware");
        }
        TKontrolerZefo_v2::Process();
    }
    int idleCalls = 0;
    bool throwOnNextProcess = false;
};

// A generation-2 definition with a watched controller, connected on `port`.
class UploadZefo : public TZefo_v2 {
public:
    explicit UploadZefo(std::shared_ptr<TVirtualZefoCommPort> port) : TZefo_v2(std::move(port), {})
    {
        auto kontroler = std::make_unique<WatchedKontroler>();
        watched = kontroler.get();
        SetKontroler(std::move(kontroler));
        Setup(nullptr);
        Connect();
    }
    WatchedKontroler* watched = nullptr;
};

// An image whose segments differ, none of which begins like a request frame.
inline std::vector<std::uint8_t> MakeFirmwareImage(std::size_t segments, std::uint8_t seed)
{
    std::vector<std::uint8_t> image(segments * TKontrolerZefo_v2::kFirmwareSegmentSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 7 + seed) % 0xEF);
    return image;
}

// One step of an upload's driver, then the clock skips `skipMs` ahead.
// While a segment's answer is awaited it skips nothing until the
// simulator's thread has had a real moment to answer, so that no deadline
// passes merely because the test skips faster than the line.
template <typename Step>
void StepUpload(const WatchedKontroler& kontroler, SkippingClock& clock, Step step, std::uint32_t skipMs)
{
    step();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (kontroler.IsAwaitingSegmentAnswer() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        step();
    }
    clock.Skip(skipMs);
}

} // namespace gentest
