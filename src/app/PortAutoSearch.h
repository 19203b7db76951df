#pragma once

#include "ImprovedVCLTimer.h"
#include "NotifyEventList.h"

#include <QString>

#include <memory>

class TInicjalizatorWersji;
class TVirtualZefoCommPort;
class TZefo_v2;

// One probe of the port auto-search: one recognition on one port, classified
// as found (something answered: the port stays open for the application
// controller) or not found (the port is closed). The application controller
// runs it synchronously right after Start; Abort may come from inside the
// running probe, since the recognition keeps the event loop turning.
class TPortAutoSearch {
public:
    // The recogniser is not owned and must outlive the probe.
    explicit TPortAutoSearch(TInicjalizatorWersji& recogniser);
    virtual ~TPortAutoSearch();
    TPortAutoSearch(const TPortAutoSearch&) = delete;
    TPortAutoSearch& operator=(const TPortAutoSearch&) = delete;

    virtual void Start(std::shared_ptr<TVirtualZefoCommPort> port, const QString& languageFileName);
    // Runs the probe once after Start; does nothing when it already ran or
    // was aborted.
    void Probe();
    virtual bool IsAborted() const { return aborted; }
    virtual bool IsFound() const { return found; }
    virtual bool IsFinished() const { return finished; }
    virtual void Abort();

    TNotifyEventList foundEvent;

private:
    bool Classify() const;

    std::shared_ptr<TVirtualZefoCommPort> port;
    std::shared_ptr<TZefo_v2> definition;
    QString languageFileName;
    bool aborted = false;
    bool found = false;
    bool finished = false;
    TInicjalizatorWersji& recogniser;
    TImprovedVCLTimer probeTimer;
};
