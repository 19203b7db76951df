#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One step of an automatic procedure: started once, stepped on every tick
// until it marks itself finished, then finished once.
class TInstrukcja {
public:
    TInstrukcja() = default;
    virtual ~TInstrukcja() = default;
    TInstrukcja(const TInstrukcja&) = delete;
    TInstrukcja& operator=(const TInstrukcja&) = delete;

    virtual void Start() = 0;
    virtual void Step() = 0;
    virtual void Finish() = 0;

    void MarkFinished() { finished = true; }
    bool IsFinished() const { return finished; }

private:
    bool finished = false;
};

// Runs a list of steps, one move per Tick, so a procedure that lasts minutes
// keeps the GUI responsive.
//
// A step that throws stops the list: it is no longer busy, ticks do nothing
// until JumpTo or Clear, and the owner hears of it through OnFailure (or, when
// no owner listens, through the program's exception report). Tick itself never
// throws, so it can be driven straight from a timer.
class TListaInstrukcji {
public:
    TListaInstrukcji() = default;
    virtual ~TListaInstrukcji();
    TListaInstrukcji(const TListaInstrukcji&) = delete;
    TListaInstrukcji& operator=(const TListaInstrukcji&) = delete;

    void Add(std::unique_ptr<TInstrukcja> step);
    void Clear();
    void Tick();
    void JumpTo(std::int32_t target);

    TInstrukcja* GetCurrent() const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(instructions.size()); }
    std::int32_t GetIndex() const { return index; }
    bool IsDone() const { return phase == PhaseDone; }
    bool IsBusy() const { return busy; }
    bool HasFailed() const { return failed; }
    std::vector<TInstrukcja*> GetInstructions() const;

    // Called with the error text when a step throws; the list has already
    // stopped, so the handler may append an abort step and jump to it.
    std::function<void(const QString& error)> OnFailure;

private:
    enum : std::int32_t { PhaseStart = 0, PhaseStep = 1, PhaseFinish = 2, PhaseDone = 3 };

    void Move();
    void Fail(const QString& error);

    std::vector<std::unique_ptr<TInstrukcja>> instructions;
    std::int32_t index = 0;
    std::int32_t phase = PhaseStart;
    bool busy = false;
    bool failed = false;
};
