/*
 * Drives owned steps through a start, step and finish cycle, making one phase move per Tick. Any
 * exception becomes a stopped, failed state that is handed to OnFailure.
 */
#include "ListaInstrukcji.h"

#include "ExceptionReport.h"

#include <stdexcept>

TListaInstrukcji::~TListaInstrukcji() { Clear(); }

void TListaInstrukcji::Add(std::unique_ptr<TInstrukcja> step) { instructions.push_back(std::move(step)); }

void TListaInstrukcji::Clear()
{
    instructions.clear();
    // Clearing also restarts the cycle, so a list refilled after Clear begins at its first step.
    index = 0;
    phase = PhaseStart;
    busy = false;
    failed = false;
}

void TListaInstrukcji::JumpTo(std::int32_t target)
{
    // The target is not checked here; an index outside the list makes the next Tick's GetCurrent
    // throw, which stops the list as a failure.
    index = target;
    phase = PhaseStart;
    busy = false;
    failed = false;
}

TInstrukcja* TListaInstrukcji::GetCurrent() const
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("vector");
    return instructions[static_cast<std::size_t>(index)].get();
}

std::vector<TInstrukcja*> TListaInstrukcji::GetInstructions() const
{
    std::vector<TInstrukcja*> result;
    result.reserve(instructions.size());
    for (const auto& step : instructions)
        result.push_back(step.get());
    return result;
}

void TListaInstrukcji::Tick()
{
    if (instructions.empty() || busy || failed)
        return;
    // busy makes a Tick that is re-entered during Move return at once.
    busy = true;
    try {
        Move();
    } catch (const std::exception& error) {
        Fail(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        Fail(QStringLiteral("unknown error"));
        return;
    }
    busy = false;
}

// A step may call JumpTo from inside its own call; the move then completes on
// the new index.
void TListaInstrukcji::Move()
{
    switch (phase) {
    case PhaseStart:
        GetCurrent()->Start();
        phase = PhaseStep;
        break;
    case PhaseStep:
        GetCurrent()->Step();
        // IsFinished is read right after Step, and Finish runs on the next tick, so each step
        // takes at least three ticks.
        if (GetCurrent()->IsFinished())
            phase = PhaseFinish;
        break;
    case PhaseFinish:
        GetCurrent()->Finish();
        phase = PhaseStart;
        ++index;
        if (index >= GetCount()) {
            phase = PhaseDone;
            // After the last step, index stays on that step and PhaseDone makes further ticks do
            // nothing.
            index = GetCount() - 1;
        }
        break;
    default:
        break;
    }
}

void TListaInstrukcji::Fail(const QString& error)
{
    busy = false;
    failed = true;
    if (!OnFailure) {
        zefo::ReportException(error);
        return;
    }
    try {
        OnFailure(error);
    } catch (const std::exception& handlerError) {
        zefo::ReportException(handlerError);
    }
}
