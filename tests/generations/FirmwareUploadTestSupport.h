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
template <typename Kontroler>
class WatchedKontrolerOf : public Kontroler {
public:
    static constexpr std::uint8_t kStateAwaitingAnswer = 2;

    std::uint8_t TransferState() const { return this->GetTransferState(); }
    using Kontroler::IsTransferArmed;
    bool IsAwaitingSegmentAnswer() const { return IsTransferArmed() && TransferState() == kStateAwaitingAnswer; }
    void OnFirmwareTransferIdle() override { ++idleCalls; }
    void Process() override
    {
        if (throwOnNextProcess) {
            throwOnNextProcess = false;
            throw std::runtime_error("Error! WysylajSegmentyFirmware");
        }
        Kontroler::Process();
    }
    int idleCalls = 0;
    bool throwOnNextProcess = false;
};
using WatchedKontroler = WatchedKontrolerOf<TKontrolerZefo_v2>;

// A definition of generation Zefo with its application side watched,
// connected on `port`.
template <typename Zefo, typename Kontroler>
class UploadZefoOf : public Zefo {
public:
    explicit UploadZefoOf(std::shared_ptr<TVirtualZefoCommPort> port) : Zefo(std::move(port), {})
    {
        auto kontroler = std::make_unique<WatchedKontrolerOf<Kontroler>>();
        watched = kontroler.get();
        this->SetKontroler(std::move(kontroler));
        this->Setup(nullptr);
        this->Connect();
    }
    WatchedKontrolerOf<Kontroler>* watched = nullptr;
};
using UploadZefo = UploadZefoOf<TZefo_v2, TKontrolerZefo_v2>;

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
template <typename Watched, typename Step>
void StepUpload(const Watched& kontroler, SkippingClock& clock, Step step, std::uint32_t skipMs)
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
