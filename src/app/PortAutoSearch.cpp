#include "PortAutoSearch.h"

#include "CommPort.h"
#include "InicjalizatorWersji.h"
#include "Zefo_v2.h"

#include <utility>

TPortAutoSearch::TPortAutoSearch(TInicjalizatorWersji& recogniser_) : recogniser(recogniser_)
{
    probeTimer.SetInterval(1);
    probeTimer.SetEnabled(false);
    probeTimer.OnTimer = [this] { Probe(); };
}

TPortAutoSearch::~TPortAutoSearch() = default;

void TPortAutoSearch::Start(std::shared_ptr<TVirtualZefoCommPort> port_, const QString& languageFileName_)
{
    aborted = false;
    found = false;
    finished = false;
    port = std::move(port_);
    languageFileName = languageFileName_;
    probeTimer.SetEnabled(true);
}

void TPortAutoSearch::Probe()
{
    if (!probeTimer.GetEnabled())
        return;
    probeTimer.SetEnabled(false);
    recogniser.SetLanguageFileName(languageFileName);
    definition = recogniser.Recognise(port);
    finished = true;

    found = Classify();
    if (found) {
        foundEvent.Fire(nullptr);
        // The link stays open for the evaluation of what answered.
        port.reset();
    } else if (port) {
        port->Close();
        port.reset();
    }
}

// Found whenever a device answered, whatever the evaluation makes of it; a
// controller of a generation this program has no definition of yet counts
// too, so that the user is told instead of the search passing it by.
bool TPortAutoSearch::Classify() const
{
    if (recogniser.IsRecogniseAborted() || recogniser.IsPortOpenFailed())
        return false;
    return recogniser.IsGenerationUnsupported() || recogniser.IsGenerationNotServed() ||
           recogniser.IsOtherFamilyDetected() || recogniser.IsRecognised() || recogniser.IsBootloaderDetected();
}

void TPortAutoSearch::Abort()
{
    aborted = true;
    recogniser.AbortRecognise();
    if (port) {
        port->Close();
        port.reset();
    }
    probeTimer.SetEnabled(false);
}
