// The identification protocol of TInicjalizatorWersji: probe frames,
// listeners and the order in which their answers are judged.

#include "InicjalizatorWersji.h"

#include "Clock.h"
#include "CommPort.h"
#include "FlagScope.h"
#include "KontrolerZefo_v2.h"
#include "WireRequests.h"
#include "Zefo_v2.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace {

using Bytes = TInicjalizatorWersji::Bytes;

constexpr std::uint32_t kProbeBaud = 9600;
constexpr std::uint32_t kHighSpeedBaud = 57600;
constexpr int kOpenAttempts = 2;

// This family's settings-image request, then the same request in the frame
// of the other controller family.
const Bytes kProbeFrame {0xF0, 0x0C, 0x00, 0xFC, 0xAA, 0x0C, 0x00, 0xB6};
const Bytes kHighSpeedProbeFrame {0xAC, 0x00, 0x00, 0x04, 0x00, 0x00, 0xAB, 0x5B};
constexpr int kProbeWrites = 3;
constexpr unsigned long kProbeGapMs = 50;

// Bytes 1 and 2 of the variable-length headers are the answer's length.
const Bytes kBootloaderHeader {0xF0, 0x00, 0x00, 0x08};
const Bytes kIdentificationHeader {0xF0, 0x00, 0x00, 0x0C};
const Bytes kOtherFamilyHeader {0xAA, 0x00, 0x00};
const Bytes kHighSpeedAnswer {0xAB, 0x00, 0x00};

constexpr std::int32_t kExtraAnswerTime = 200;
constexpr std::int32_t kListenerPause = 10;

constexpr std::size_t kReplyHeaderSize = 4;

// Answer byte 15 is the board version; 2 marks the generation-11 variant.
constexpr std::size_t kBoardByte = 15;
constexpr std::uint8_t kVariantBoard = 2;

constexpr std::size_t kOtherFamilyMinimum = 20;
constexpr std::uint8_t kOtherFamilyLead = 0xAA;
constexpr std::uint8_t kOtherFamilyCommands[] = {0x0C, 0x08};
// The generation recorded for a controller of the other family.
constexpr std::int32_t kOtherFamilyGeneration = 17;

// Lets the event loop run while a recognition waits. A heartbeat timer bounds
// each turn: without it a turn could sleep until some other event came.
class MessagePump {
public:
    MessagePump()
    {
        heartbeat_.setInterval(TInicjalizatorWersji::kPumpMs);
        heartbeat_.start();
    }

    void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

private:
    QTimer heartbeat_;
};

// A socket of the recognition, released on every way out: a listener still
// waiting for its answer gives the line back at once instead of holding it
// until its deadlines, and dropping it takes it off the port.
class ReleasedSocket {
public:
    explicit ReleasedSocket(TVirtualZefoCommPort& port) : socket_(port.CreateSocket()) {}
    ~ReleasedSocket() { socket_->Release(); }
    ReleasedSocket(const ReleasedSocket&) = delete;
    ReleasedSocket& operator=(const ReleasedSocket&) = delete;

    TVirtualZefoCommPortSocket& operator*() const { return *socket_; }
    TVirtualZefoCommPortSocket* operator->() const { return socket_.get(); }
    TVirtualZefoCommPortSocket* get() const { return socket_.get(); }

private:
    std::shared_ptr<TVirtualZefoCommPortSocket> socket_;
};

void Listen(TVirtualZefoCommPortSocket& listener, const Bytes& header, bool variableLength,
            std::int32_t answerLength)
{
    listener.SetAnswerHeader(header);
    listener.SetVariableLength(variableLength);
    listener.SetAnswerLength(answerLength);
    listener.SetExtraAnswerTime(kExtraAnswerTime);
    listener.SetTimeoutPause(kListenerPause);
    listener.SetAnswerPause(kListenerPause);
}

// The three writes and the waits between them come before the first turn
// of the event loop, so an early answer is already waiting in the port.
void WriteProbe(TVirtualZefoCommPort& port, const Bytes& frame)
{
    for (int i = 0; i < kProbeWrites; ++i) {
        if (i > 0)
            QThread::msleep(kProbeGapMs);
        port.Write(frame.data(), static_cast<std::int32_t>(frame.size()));
    }
}

// A controller answers every probe frame it receives, and only the first
// answer is used. The rest would stand in front of the replies of the
// definition's first exchanges, so the recognition waits until the line has
// been quiet this long and then drops them.
constexpr std::uint32_t kQuietLineMs = 100;

// Waits, the event loop turning, until no byte has come for kQuietLineMs, or
// at most as long as answers as long as `longestAnswer` to the other probe
// writes take; then drops what came. False when aborted meanwhile.
bool DropSurplusAnswers(TVirtualZefoCommPort& port, MessagePump& pump, std::size_t longestAnswer,
                        const bool& abort)
{
    // The engine's own allowance for a reply: twice its line time plus 200 ms.
    const double lineMs = 2.0 * 1000.0 * static_cast<double>(longestAnswer) / port.GetBytesPerSecond();
    const std::uint32_t start = zefo::TickCount();
    const std::uint32_t deadline = start + kQuietLineMs
        + static_cast<std::uint32_t>((kProbeWrites - 1) * (lineMs + 200.0));
    std::uint32_t lastArrival = start;
    std::size_t received = port.GetReceivedBacklog();
    for (;;) {
        pump.Pump();
        if (abort)
            return false;
        // Nothing waits on the port now, so its timer may sleep: step the
        // engine here, which reads the device.
        port.OnTimer();
        const std::uint32_t now = zefo::TickCount();
        if (port.GetReceivedBacklog() != received) {
            received = port.GetReceivedBacklog();
            lastArrival = now;
        }
        if (zefo::TickReached(now, lastArrival + kQuietLineMs) || zefo::TickReached(now, deadline))
            break;
    }
    port.DiscardReceived();
    return true;
}

bool HasAnswer(const TVirtualZefoCommPortSocket& listener, std::size_t minimum)
{
    return !listener.IsFailed() && listener.GetAnswer().size() >= minimum;
}

} // namespace

std::shared_ptr<TZefo_v2> TInicjalizatorWersji::Recognise(std::shared_ptr<TVirtualZefoCommPort> port)
{
    if (busy_)
        throw std::runtime_error("Abort last recognise first.");
    // Cleared on every way out, an exception's included, so that a failed
    // recognition never refuses the next one.
    const zefo::FlagScope busy(busy_);
    abort_ = false;
    portOpenFailed_ = false;
    recognised_ = false;
    bootloader_ = false;
    unsupportedGeneration_ = false;
    otherFamily_ = false;
    highSpeedDevice_ = false;
    excludedVersion_ = false;
    generationNotServed_ = false;
    variantFlag_ = false;

    if (!port || !OpenAtProbeSpeed(*port)) {
        portOpenFailed_ = true;
        if (port)
            port->Close();
        return EndWithPlaceholder();
    }

    const ReleasedSocket bootloader(*port);
    const ReleasedSocket identification(*port);
    const ReleasedSocket otherFamily(*port);
    if (port->IsOpen()) {
        Listen(*bootloader, kBootloaderHeader, true, 0);
        Listen(*identification, kIdentificationHeader, true, 0);
        Listen(*otherFamily, kOtherFamilyHeader, true, 0);
        bootloader->Start();
        identification->Start();
        otherFamily->Start();
        WriteProbe(*port, kProbeFrame);
        if (!AwaitAnswers(*port, {bootloader.get(), identification.get(), otherFamily.get()})) {
            port->Close();
            return EndWithPlaceholder();
        }
    }

    if (HasAnswer(*bootloader, kReplyHeaderSize) && TakeBootloader(port, *bootloader))
        return zefo_;
    if (HasAnswer(*identification, kReplyHeaderSize)) {
        switch (TakeIdentification(port, *identification)) {
        case EIdentification::Taken:
            return zefo_;
        case EIdentification::EndedWithPlaceholder:
            return EndWithPlaceholder();
        case EIdentification::NotTaken:
            break;
        }
    }
    if (IsOtherFamilyReply(*otherFamily)) {
        record_.generation = kOtherFamilyGeneration;
        otherFamily_ = true;
        port->Close();
        return EndWithPlaceholder();
    }
    return ProbeHighSpeed(*port);
}

bool TInicjalizatorWersji::OpenAtProbeSpeed(TVirtualZefoCommPort& port)
{
    if (port.IsOpen())
        port.Close();
    port.SetBaud(kProbeBaud);
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (port.Open())
            return true;
    }
    return false;
}

bool TInicjalizatorWersji::AwaitAnswers(TVirtualZefoCommPort& port,
                                       std::initializer_list<TVirtualZefoCommPortSocket*> listeners)
{
    MessagePump pump;
    pump.Pump();
    // Polling runs the port's engine; the first busy listener ends the round.
    const auto anyBusy = [&listeners] {
        for (TVirtualZefoCommPortSocket* listener : listeners) {
            if (listener->Poll())
                return true;
        }
        return false;
    };
    while (anyBusy()) {
        pump.Pump();
        if (abort_)
            return false;
    }
    std::size_t longestAnswer = 0;
    for (const TVirtualZefoCommPortSocket* listener : listeners)
        longestAnswer = std::max(longestAnswer, listener->GetAnswer().size());
    // A silent line needs no draining.
    return longestAnswer == 0 || DropSurplusAnswers(port, pump, longestAnswer, abort_);
}

bool TInicjalizatorWersji::TakeBootloader(const std::shared_ptr<TVirtualZefoCommPort>& port,
                                          TVirtualZefoCommPortSocket& listener)
{
    const auto zefo = std::make_shared<TZefo_v2>(nullptr, languageFile_);
    zefo_ = zefo;
    zefo->Setup(this);
    TVZTransmissionCombinedPacket_v2& packet = zefo->Packet(zefo::request::BootloaderInfo);
    if (!packet.IsReplyValid(listener.GetAnswer())) {
        zefo_.reset();
        return false;
    }
    zefo->Connect();
    TKontrolerZefo_v2& kontroler = *zefo->GetKontrolerZefo();
    kontroler.SetDefaults();
    kontroler.SetAwaitingFirstSettings(true);
    kontroler.SetCommPort(port);
    packet.OnSocketDone(&listener);
    kontroler.OnControllerIdentified();
    recognised_ = false;
    bootloader_ = true;
    return true;
}

TInicjalizatorWersji::EIdentification TInicjalizatorWersji::TakeIdentification(
    const std::shared_ptr<TVirtualZefoCommPort>& port, TVirtualZefoCommPortSocket& listener)
{
    const Bytes answer = listener.GetAnswer();
    if (answer.size() > kBoardByte && answer[kBoardByte] == kVariantBoard)
        variantFlag_ = true;

    if (!DecodeInfoOFirmware(answer, record_)) {
        // Not this family's identification, or a generation above ours: a
        // port-less generation-2 definition stands in; the port stays open.
        const auto zefo = std::make_shared<TZefo_v2>(nullptr, languageFile_);
        zefo_ = zefo;
        zefo->Setup(this);
        zefo->GetKontrolerZefo()->SetDefaults();
        zefo->Disconnect();
        recognised_ = false;
        bootloader_ = false;
        return EIdentification::Taken;
    }

    std::shared_ptr<TZefo_v2> zefo = CreateZefo(record_, port, true);
    zefo_ = zefo;
    if (!zefo) {
        recognised_ = false;
        bootloader_ = false;
        // Numbers below the oldest definition are no generation of this
        // family: nothing found rather than not served.
        generationNotServed_ = record_.generation > static_cast<std::int32_t>(generations_.Oldest());
        port->Close();
        return EIdentification::EndedWithPlaceholder;
    }

    TKontrolerZefo_v2& kontroler = *zefo->GetKontrolerZefo();
    TVZTransmissionCombinedPacket_v2& imagePacket = zefo->Packet(zefo::request::SettingsImage);
    if (IsUpdateRequired(record_)) {
        zefo->Connect();
        kontroler.SetDefaults();
        kontroler.SetAwaitingFirstSettings(true);
        kontroler.SetCommPort(port);
        kontroler.MarkAsRecognitionInstance();
        Bytes data(answer.begin() + kReplyHeaderSize, answer.end());
        data.resize(static_cast<std::size_t>(std::max(0, imagePacket.GetReplyLength())), 0);
        zefo->DecodeSettingsImage(data);
        kontroler.OnControllerIdentified();
        recognised_ = false;
        bootloader_ = true;
        return EIdentification::Taken;
    }

    if (!imagePacket.IsReplyValid(answer)) {
        zefo_.reset();
        return EIdentification::NotTaken;
    }
    zefo->Connect();
    kontroler.SetDefaults();
    kontroler.SetCommPort(port);
    imagePacket.OnSocketDone(&listener);
    kontroler.OnControllerIdentified();
    if (!zefo->IsPortOpen()) {
        recognised_ = false;
        bootloader_ = false;
        return EIdentification::EndedWithPlaceholder;
    }
    zefo->RequestLiveDataAndWait();
    recognised_ = true;
    bootloader_ = false;
    return EIdentification::Taken;
}

bool TInicjalizatorWersji::IsOtherFamilyReply(const TVirtualZefoCommPortSocket& listener)
{
    if (!HasAnswer(listener, kOtherFamilyMinimum))
        return false;
    const Bytes answer = listener.GetAnswer();
    return answer[0] == kOtherFamilyLead
        && std::find(std::begin(kOtherFamilyCommands), std::end(kOtherFamilyCommands), answer[3])
        != std::end(kOtherFamilyCommands);
}

std::shared_ptr<TZefo_v2> TInicjalizatorWersji::ProbeHighSpeed(TVirtualZefoCommPort& port)
{
    port.SetBaud(kHighSpeedBaud);
    const ReleasedSocket listener(port);
    if (abort_)
        return EndWithPlaceholder();
    if (port.IsOpen()) {
        Listen(*listener, kHighSpeedAnswer, false, static_cast<std::int32_t>(kHighSpeedAnswer.size()));
        listener->Start();
        WriteProbe(port, kHighSpeedProbeFrame);
        if (!AwaitAnswers(port, {listener.get()})) {
            port.Close();
            return EndWithPlaceholder();
        }
    }
    record_.generation = 0;
    if (!HasAnswer(*listener, kHighSpeedAnswer.size())) {
        recognised_ = false;
        bootloader_ = false;
        port.Close();
        return EndWithPlaceholder();
    }
    unsupportedGeneration_ = false;
    otherFamily_ = false;
    highSpeedDevice_ = true;
    return EndWithPlaceholder();
}

std::shared_ptr<TZefo_v2> TInicjalizatorWersji::EndWithPlaceholder()
{
    zefo_ = CreatePlaceholderZefo();
    return zefo_;
}
