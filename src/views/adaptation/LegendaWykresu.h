#pragma once

#include "NotifyEventList.h"
#include "TColor.h"

#include <QCheckBox>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace zefo {
class ChartSeries;
class IniFile;
} // namespace zefo

// A legend swatch of one oscilloscope series: a row of dashes in the series'
// colour beside the check box that shows or hides the series. A click picks a
// new colour; the colour and the check box's state live in the settings file
// under the item's name. Neither the series nor the check box belongs to it.
class TLegendaWykresu : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 30;
    // Asks the user for a colour, starting from the current one; empty when
    // the choice was cancelled.
    using ColourChooser = std::function<std::optional<zefo::TColor>(zefo::TColor current)>;

    TLegendaWykresu();

    void SetSeries(zefo::ChartSeries* series) { series_ = series; }
    void SetDashed() { dashed_ = true; }
    bool IsDashed() const { return dashed_; }
    // Only the first call takes the colour (and tells OnChange); the series
    // keeps its colour until the next LoadSettings or choice.
    void SetDefaultColor(zefo::TColor colour);
    zefo::TColor GetColor() const { return colour_; }

    // Attaches the check box named "CheckBox" + ItemName under `owner`.
    void AttachCheckBoxByName(const QObject& owner);
    // Sits beside the check box, in its panel, and follows its clicks.
    void AttachCheckBox(QCheckBox* checkBox);
    QCheckBox* CheckBox() const { return checkBox_; }
    // Shows or hides the series and ticks the check box to match.
    void SetState(bool shown);
    bool GetState() const { return state_; }
    // The swatch, its check box and the check box's panel together.
    void SetEnabled(bool enabled);
    void OnSwatchClick();
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    void LoadSettings(const QString& section, const zefo::IniFile& ini);
    void SaveSettings(const QString& section, zefo::IniFile& ini) const;

    // The dashes drawn on a swatch of this size: three wide ones, or five
    // narrow ones when dashed.
    static std::vector<QRect> Dashes(int width, int height, bool dashed);

    std::uint8_t Group = 0;
    QString ItemName;
    // Fired with no sender whenever the colour is set.
    TNotifyEventList OnChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnCheckBoxToggled(bool checked);
    void ApplyColour(zefo::TColor colour);

    zefo::ChartSeries* series_ = nullptr;
    QPointer<QCheckBox> checkBox_;
    zefo::TColor colour_ = 0;
    bool defaultColourSet_ = false;
    bool state_ = false;
    bool dashed_ = false;
    ColourChooser chooser_;
};
