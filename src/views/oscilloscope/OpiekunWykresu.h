#pragma once

#include "ValueUnits.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TVirtualZefoScalarParam;

namespace zefo {
class ChartSeries;
}

// Ties one controller parameter to one series of the oscilloscope chart: adds a point per live
// sample, fills the series from a recorded vector, and during playback writes the value under the
// cursor back into the replayed controller.
class TOpiekunWykresu {
public:
    TOpiekunWykresu() = default;
    virtual ~TOpiekunWykresu() = default;
    TOpiekunWykresu(const TOpiekunWykresu&) = delete;
    TOpiekunWykresu& operator=(const TOpiekunWykresu&) = delete;

    virtual void Initialize() {}
    virtual void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller);
    virtual void SetParamNumber(int number) { ParamNumber = number; }
    virtual int GetParamNumber() { return ParamNumber; }
    virtual void SetVisible(bool visible);
    virtual void EndPlayback();
    virtual void BeginPlayback(std::shared_ptr<TAVirtualZefo> controller);
    virtual void ApplyCursorValue(double x);
    virtual double GetValueAt(double x);
    // The recorded value of point `index` of the own series (which must hold it).
    virtual double ValueAtIndex(int index) const;
    virtual double GetRawValue();
    virtual double GetChartValue();
    virtual double GetMinValue();
    virtual double GetMaxValue();
    virtual double GetStep();
    virtual void LoadValues(const std::vector<double>& values);
    virtual void LoadByteValues(const std::vector<std::uint8_t>& values);
    virtual void AddPoint(int sampleIndex);

    // Index of the reference point nearest to chart position x, or -1 outside the reference series.
    // Of two equally near points the later one is taken.
    int IndexAt(double x) const;

    bool Playback = false;
    bool Visible = true;
    std::shared_ptr<TAVirtualZefo> VirtualZefo;
    std::shared_ptr<TAVirtualZefo> PlaybackVirtualZefo;
    std::int32_t ParamNumber = 0;
    TAVirtualZefoScalarParam* Param = nullptr;
    TValueUnits Units;
    TAVirtualZefoScalarParam* PlaybackParam = nullptr;
    double Scale = 1.0;
    double Offset = 0.0;
    bool Searchable = true;
    QString Name;
    zefo::ChartSeries* Series = nullptr;
    const zefo::ChartSeries* ReferenceSeries = nullptr;

protected:
    // The live parameter when it has limits and a step, else the replayed one, else none.
    const TVirtualZefoScalarParam* ParamWithLimits() const;
    static TAVirtualZefoScalarParam* LookUpScalar(TAVirtualZefo* controller, int number);
    // The stored point nearest to x, or -1 when there is none in this keeper's own series.
    int SeriesIndexAt(double x) const;
    double DrawnValue(double value) const { return value * Scale + Offset; }
    // The series holds values in the unit system the program shows, as a live point is drawn; a
    // recorded value is converted on its way in and a point read back is converted to the
    // parameter's own unit. Values of a keeper without units stay as they are.
    double ShownValue(double value);
    double ParameterValue(double shown) const;
    template <typename Value> void LoadAll(const std::vector<Value>& values);
};

// A keeper that draws a gap while its validity parameter does not read exactly 1.0.
class TOpiekunWykresuOBD : public TOpiekunWykresu {
public:
    void SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller) override;
    void EndPlayback() override;
    void BeginPlayback(std::shared_ptr<TAVirtualZefo> controller) override;
    double ValueAtIndex(int index) const override;
    void AddPoint(int sampleIndex) override;
    virtual void SetValidityParamNumber(int number) { ValidityParamNumber = number; }

    void LoadValuesWithValidity(const std::vector<double>& values, const std::vector<std::uint8_t>& valid);
    void LoadByteValuesWithValidity(const std::vector<std::uint8_t>& values, const std::vector<std::uint8_t>& valid);

    std::int32_t ValidityParamNumber = 0;
    TAVirtualZefoScalarParam* ValidityParam = nullptr;
    TAVirtualZefoScalarParam* PlaybackValidityParam = nullptr;

private:
    template <typename Value>
    void LoadAllWithValidity(const std::vector<Value>& values, const std::vector<std::uint8_t>& valid);
};

// The adaptation channels: an OBD keeper under a class of its own.
class TOpiekunWykresuVLM2 : public TOpiekunWykresuOBD {};
