#pragma once

#include "DialogBox.h"
#include "ListaInstrukcji.h"
#include "NotifyEventList.h"
#include "TimeCounter.h"

#include <QColor>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TLibPunktNaLinii;
class TListaInstrukcji_v2;
class TZefo_v2;

namespace zefo::calibration {
inline const QColor kRed{Qt::red};
inline const QColor kYellow{Qt::yellow};
inline const QColor kLime{Qt::green};
// The background of a panel label.
void SetLabelColour(QLabel* label, const QColor& colour);
QColor LabelColour(const QLabel* label);
// A cylinder mask: bit k selects cylinder k + 1.
using CylinderSelection = std::bitset<8>;
} // namespace zefo::calibration

// What every calibration step works on: the controller and the panel's two
// labels (neither owned).
struct TKalibracjaContext {
    std::shared_ptr<TAVirtualZefo> controller;
    QLabel* statusLabel = nullptr;
    QLabel* infoLabel = nullptr;
};

// Base of every calibration step: the binding to the controller and panel,
// and the safety checks each tick of every step runs first.
class TInstrukcja_v2 : public TInstrukcja {
public:
    void Start() override;
    void Step() override;
    void Finish() override {}

    virtual void SetList(TListaInstrukcji_v2* list) { list_ = list; }
    virtual void SetContext(const TKalibracjaContext& context);
    virtual void DisableRpmCheck() { rpmCheck_ = false; }

protected:
    // Stops the whole run: the list hears of it, this step is finished.
    void Abort();
    // Null when the controller has no such parameter.
    TAVirtualZefoScalarParam* Param(unsigned number) const;
    double Value(unsigned number) const;
    // A write without a transmission of its own; a later request carries it.
    void WriteLocal(unsigned number, double value) const;
    // A write sent at once; nothing when the parameter is absent.
    void Write(unsigned number, double value) const;
    // Sends the definition's packet with these request bytes; false without one.
    bool SendRequest(const std::vector<std::uint8_t>& request) const;
    // The value converted into the fitter's unit system.
    double UserValue(unsigned number) const;
    // Yes/No question; true when the fitter answered No.
    static bool AskedNo(const QString& key, const QString& placeholderValue);
    // Puts the cylinders of the selection on gas (and the others off), within
    // the engine's cylinder count, each write sent at once.
    void SelectGasCylinders(const zefo::calibration::CylinderSelection& selection) const;

    TListaInstrukcji_v2* List() const { return list_; }
    TZefo_v2* Zefo() const { return zefo_; }
    QLabel* StatusLabel() const { return context_.statusLabel; }
    QLabel* InfoLabel() const { return context_.infoLabel; }

private:
    // True when the check ended the step's tick.
    bool FailsRunningChecks();
    bool FailsQuestionChecks();

    TListaInstrukcji_v2* list_ = nullptr;
    TKalibracjaContext context_;
    TZefo_v2* zefo_ = nullptr;
    bool rpmCheck_ = true;
};

// The steps of one calibration run, their shared once-only questions and
// the abort event through which any step stops the run.
//
// An abort appends an abort step that always runs in full: Start, Step and
// Finish, whichever phase of the aborted step raised it.
class TListaInstrukcji_v2 : public TListaInstrukcji {
public:
    void SetContext(const TKalibracjaContext& context);
    void Add(std::unique_ptr<TInstrukcja> step);
    void Clear();
    // One move of the sequencer; a step that aborted during it leaves the
    // abort step current and unstarted.
    void Tick();
    // Appends an abort step and makes it current.
    void AppendAbort(std::unique_ptr<TInstrukcja> abortStep);
    const TKalibracjaContext& Context() const { return context_; }

    // Fired with a null sender when a step aborts the run.
    TNotifyEventList OnAbort;

    // Once-only questions: three per run, the gas pressure once per list.
    bool manifoldPressureAsked = false;
    bool gasPressureAsked = false;
    bool lowRpmAsked = false;
    bool gasTemperatureAsked = false;

private:
    TKalibracjaContext context_;
    // The abort step appended during the current tick, if any.
    std::optional<std::int32_t> abortIndex_;
    bool ticking_ = false;
};

// Starts the controller's calibration; finishes when the controller took it.
class TIKStartKalibracji : public TInstrukcja_v2 {
public:
    explicit TIKStartKalibracji(QColor colour) : colour_(colour) {}
    ~TIKStartKalibracji() override;
    void Start() override;
    void Finish() override;

private:
    void Unsubscribe();
    QColor colour_;
    bool subscribed_ = false;
};

// Back to petrol and out of the calibration; the end of every stopped run.
class TIKPrzerwanieKalibracji : public TInstrukcja_v2 {
public:
    explicit TIKPrzerwanieKalibracji(QColor colour) : colour_(colour) {}
    void Start() override;
    void Step() override { MarkFinished(); }

private:
    QColor colour_;
};

// Waits until the reducer has stayed warm for 2 s.
class TIKOczekiwanieNaTempReduktora : public TInstrukcja_v2 {
public:
    static constexpr double kWarm = 50.0;
    void Start() override;
    void Step() override;

private:
    TDynamicAnsiString status_;
    TDynamicAnsiString info_;
    TTimeCounter warmFor_;
};

class TIKPoczekaj : public TInstrukcja_v2 {
public:
    explicit TIKPoczekaj(double seconds) : seconds_(seconds) {}
    void Start() override;
    void Step() override;

private:
    double seconds_;
    TTimeCounter wait_;
};

class TIKUstawInfoOrazStatus : public TInstrukcja_v2 {
public:
    TIKUstawInfoOrazStatus(QColor statusColour, QString statusKey, QColor infoColour, QString infoKey);
    void Start() override;
    void Step() override;

private:
    QColor statusColour_;
    QString statusKey_;
    QColor infoColour_;
    QString infoKey_;
};

// Petrol (0) or gas (1); any other value writes nothing.
class TIKPrzelacz : public TInstrukcja_v2 {
public:
    explicit TIKPrzelacz(std::uint8_t value) : value_(value) {}
    void Start() override;
    void Step() override;

private:
    std::uint8_t value_;
};

class TIKUstawCylindryNaGaz : public TInstrukcja_v2 {
public:
    explicit TIKUstawCylindryNaGaz(std::uint8_t mask) : selection_(mask) {}
    void Start() override;
    void Step() override;

private:
    zefo::calibration::CylinderSelection selection_;
};

// Measures the petrol injection time of cylinder 1 at idle for 10 s and
// writes the mean, its hysteresis and a starting multiplier in one request.
class TIKWyliczenieCzasuWtrysku : public TInstrukcja_v2 {
public:
    void Start() override;
    void Step() override;
    void Finish() override;

    virtual void SetTargetTimes(double cngTarget, double lpgTarget);
    virtual void UseStoredMultiplier();
    virtual void SetFactor(double factor) { factor_ = factor; }
    virtual void SetOffset(double offset) { offset_ = offset; }
    virtual QString GetSummaryText() const;

    double Mean() const { return mean_; }
    double Hysteresis() const { return hysteresis_; }

private:
    TDynamicAnsiString status_;
    TDynamicAnsiString info_;
    TTimeCounter measuring_;
    int lowest_ = 255;
    int highest_ = 0;
    double factor_ = 1.0;
    double offset_ = 0.1;
    double mean_ = 0.0;
    double hysteresis_ = 0.0;
    bool targetMode_ = false;
    bool defaultMode_ = false;
    double cngTarget_ = 0.0;
    double lpgTarget_ = 0.0;
};

// Puts the cylinders of its mask on gas and waits until the petrol time of
// cylinder 1 has stayed in the band around the calibration time for the
// settling time (or the time limit ran out); then takes the controller's
// multiplier and the conditions of that moment as the calibration values.
class TIKDobranieMnoznikaNaWolnychObrotach : public TInstrukcja_v2 {
public:
    explicit TIKDobranieMnoznikaNaWolnychObrotach(std::uint8_t mask) : selection_(mask) {}
    void Start() override;
    void Step() override;
    void Finish() override;

    virtual void EnableLimit() { bandFactorEnabled_ = true; }
    virtual void SetLimit(double factor) { bandFactor_ = factor; }
    virtual void SetSettlingTime(double seconds) { settlingTime_ = seconds; }
    virtual void SetTimeLimit(double seconds) { timeLimit_ = seconds; }
    virtual QString GetSummaryText() const;

    double BandLow() const { return low_; }
    double BandHigh() const { return high_; }

private:
    // True when the fitter stopped the run.
    bool GasPressureStopsRun();
    unsigned GasTemperatureNumber() const;

    TDynamicAnsiString status_;
    TDynamicAnsiString info_;
    zefo::calibration::CylinderSelection selection_;
    double settlingTime_ = 5.0;
    double timeLimit_ = 40.0;
    double pressureLow_ = 0.5;
    double pressureHigh_ = 1.6;
    bool bandFactorEnabled_ = false;
    double bandFactor_ = 1.0;
    double low_ = 0.0;
    double high_ = 0.0;
    TTimeCounter limit_;
    TTimeCounter settling_;
    TTimeCounter pressureCheck_;
};

// The last step: final values and the end of the calibration, cleared
// correction maps, new correction-map axes and the multiplier line.
class TIKZakonczenieKalibracji : public TInstrukcja_v2 {
public:
    explicit TIKZakonczenieKalibracji(std::vector<TLibPunktNaLinii*> points) : points_(std::move(points)) {}
    void Start() override;
    void Step() override;
    void Finish() override;

    // The correction-map axes around the working point (time T, speed R).
    static std::vector<double> InjectionTimeAxis(double calibrationTime);
    static std::vector<double> RpmAxis(double idleRpm);
    // Lays an injector curve (x, y) onto the multiplier line's points, scaled
    // so that the line passes through `multiplier` at `calibrationTime`, and
    // puts an extra point there. False, the points untouched but detached,
    // when the curve does not fit them or gives the line no positive value at
    // that time to scale by.
    static bool LayCurve(const std::vector<TLibPunktNaLinii*>& points, const std::vector<double>& x,
                         const std::vector<double>& y, double calibrationTime, double multiplier);

private:
    void ClearCorrectionMaps() const;
    void RebuildAxes() const;
    // The injector type's curve from generation 8 on; false without one.
    bool ShapeCurveLine() const;
    void ShapeDefaultLine() const;

    std::vector<TLibPunktNaLinii*> points_;
};
