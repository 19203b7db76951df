#pragma once

#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;
class TVirtualZefoCommPort;

// One client's place on a shared port: the request to write, the reply it
// expects (header and length) and the pauses that keep the line silent after
// the exchange. The client starts an exchange and watches IsBusy/IsFailed.
class TVirtualZefoCommPortSocket {
public:
    virtual ~TVirtualZefoCommPortSocket();
    TVirtualZefoCommPortSocket(const TVirtualZefoCommPortSocket&) = delete;
    TVirtualZefoCommPortSocket& operator=(const TVirtualZefoCommPortSocket&) = delete;

    virtual void SetRequest(const std::vector<std::uint8_t>& request);
    virtual void SetTimeoutPause(std::int32_t ms);
    virtual void SetAnswerPause(std::int32_t ms);
    virtual void SetExtraAnswerTime(std::int32_t ms);
    virtual void SetAnswerLength(std::int32_t length);
    virtual void SetVariableLength(bool variableLength);
    virtual void SetAnswerHeader(const std::vector<std::uint8_t>& header);
    virtual void Start();
    virtual void Release();
    // Runs one engine step; answers whether the socket was busy before it.
    virtual bool Poll();
    virtual bool IsBusy() const;
    virtual std::vector<std::uint8_t> GetAnswer() const;
    virtual bool IsFailed() const;

    // Deadlines of the last exchange, in ticks of zefo::TickCount().
    std::uint32_t GetFirstByteDeadline() const { return firstByteDeadline_; }
    std::uint32_t GetAnswerDeadline() const { return answerDeadline_; }
    std::int32_t GetAnswerLength() const { return expectedAnswerLength_; }

private:
    friend class TVirtualZefoCommPort;
    explicit TVirtualZefoCommPortSocket(TVirtualZefoCommPort* port);

    void Finish(bool failed);
    // Takes over the line state of an exchange its owner abandoned.
    void TakeExchangeOf(const TVirtualZefoCommPortSocket& socket);

    std::vector<std::uint8_t> request_;
    std::vector<std::uint8_t> answer_;
    std::vector<std::uint8_t> expectedHeader_;
    bool variableLength_ = false;
    std::int32_t requestLength_ = 0;
    std::int32_t expectedAnswerLength_ = 0;
    std::int32_t extraAnswerTime_ = 0;
    bool busy_ = false;
    bool failed_ = true;
    bool pending_ = false;
    std::uint32_t firstByteDeadline_ = 0;
    std::uint32_t answerDeadline_ = 0;
    std::int32_t timeoutPause_ = 50;
    std::int32_t answerPause_ = 20;
    // Null once the port is gone.
    TVirtualZefoCommPort* port_;
};

// A serial link shared by sockets. A 1 ms timer runs the engine (Process):
// it writes the requests of started sockets, collects received bytes, hands
// each reply to the socket whose expected header it begins with and times out
// sockets whose reply does not come. Subclasses supply the device.
class TVirtualZefoCommPort {
public:
    TVirtualZefoCommPort();
    TVirtualZefoCommPort(const TVirtualZefoCommPort&) = delete;
    TVirtualZefoCommPort& operator=(const TVirtualZefoCommPort&) = delete;

    // One engine step. Call through OnTimer, which guards against re-entry
    // and reports exceptions.
    virtual void Process();
    virtual ~TVirtualZefoCommPort();
    virtual void RemoveSocket(TVirtualZefoCommPortSocket* socket);
    virtual std::int32_t Read(std::uint8_t* buffer, std::int32_t count) = 0;
    virtual std::int32_t BytesAvailable() = 0;
    virtual std::int32_t Write(const std::uint8_t* buffer, std::int32_t count) = 0;
    virtual std::int32_t GetAnswerTimeout() const;
    virtual bool Open();
    virtual bool IsOpen();
    virtual bool Close();
    virtual void SetBaud(std::uint32_t baud);
    // The socket stays registered until its last owner drops it; sockets that
    // outlive the port are detached and fail every later Start.
    virtual std::shared_ptr<TVirtualZefoCommPortSocket> CreateSocket();
    virtual void ReportDriverError();
    // The timer handler; tests call it directly to step the engine.
    virtual void OnTimer();

    // Why the last Open failed or the device was closed; empty when there
    // was no such failure.
    QString GetLastError() const { return lastError_; }

    std::uint32_t GetBytesPerSecond() const { return bytesPerSecond_; }
    std::uint32_t GetLinkFreeTime() const { return linkFreeTime_; }
    std::size_t GetReceivedBacklog() const { return fifo_.size(); }
    // A request is on the line and its reply has not yet come or timed out.
    bool IsReplyOwed() const;
    // Drops every received byte that no socket has claimed, those still
    // waiting in the device included. For a client that provoked answers it
    // will not use: unclaimed bytes otherwise go one per tick, and only while
    // some socket waits.
    void DiscardReceived();

protected:
    void SetOpenFlag(bool open) { open_ = open; }
    bool GetOpenFlag() const { return open_; }
    void SetLastError(const QString& text) { lastError_ = text; }
    // Lets the engine step as soon as the device has bytes to read: `fd` is
    // the open device's descriptor, -1 for none (closed, or a device without
    // one, whose replies the 1 ms tick then looks for).
    void WatchDescriptor(int fd);
    // Message of the exception being reported; empty when it carried none.
    std::optional<QString> caughtException;

private:
    friend class TVirtualZefoCommPortSocket;

    // Gives up a socket's exchange; see TVirtualZefoCommPortSocket::Release.
    void Abandon(TVirtualZefoCommPortSocket& socket);
    void DropOrphanIfDone();
    void DiscardOrphan();
    void WritePass();
    void WriteSocket(TVirtualZefoCommPortSocket& socket);
    void ReadDevice();
    void MatchReply();
    TVirtualZefoCommPortSocket* FindReplyOwner(std::uint32_t now);
    void ExpireWaiting();
    void RemoveWaiting(const TVirtualZefoCommPortSocket* socket);
    void ReportCaught();
    // The 1 ms timer sleeps while the engine has nothing to do: no request
    // waits to be written, no reply is awaited and the line is free.
    void ParkTimerIfIdle();
    // While the descriptor tells of arriving bytes, the timer needs to fire
    // only when a deadline passes or the line frees.
    void ScheduleNextTick();
    std::uint32_t NextDueTick() const;
    void WakeTimer();
    // Tick count `ms` after `base`, truncated to whole milliseconds.
    static std::uint32_t After(std::uint32_t base, double ms);
    // Milliseconds that `bytes` bytes take on the line, times factorTenths/10.
    double LineTime(std::int32_t factorTenths, std::int32_t bytes) const;

    bool open_ = false;
    std::int32_t answerTimeout_ = 500;
    std::uint32_t bytesPerSecond_ = 1200;
    std::uint32_t linkFreeTime_;
    std::vector<TVirtualZefoCommPortSocket*> sockets_;
    TVirtualZefoCommPortSocket* activeSocket_ = nullptr;
    std::vector<std::uint8_t> readBuffer_;
    std::vector<std::uint8_t> fifo_;
    std::list<TVirtualZefoCommPortSocket*> waiting_;
    // The exchange of a socket released while its reply was still due.
    std::unique_ptr<TVirtualZefoCommPortSocket> orphan_;
    std::size_t nextWriter_ = 0;
    bool inTimer_ = false;
    bool timerParked_ = false;
    QString lastError_;
    std::unique_ptr<QTimer> timer_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
