/*
 * Draws one legend swatch and keeps it, its check box and its series in step. Attaching puts the
 * swatch at the start of the box's panel row and sends the box's clicks into SetState, which sets
 * the series' visibility and the tick together. A left click asks the chooser for a colour, and
 * ApplyColour passes it to the series, repaints and fires OnChange. LoadSettings pushes both
 * stored values through those same setters, so the series and the box match the file.
 */
#include "LegendaWykresu.h"

#include "ChartSeries.h"
#include "IniFile.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Halves round to the even neighbour, as the swatch's proportions were laid out.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// QColorDialog::getColor returns an invalid colour when cancelled; that becomes empty, so the
// swatch keeps its colour.
std::optional<zefo::TColor> AskForColour(zefo::TColor current)
{
    const QColor chosen = QColorDialog::getColor(zefo::ToQColor(current));
    if (!chosen.isValid())
        return std::nullopt;
    return zefo::FromQColor(chosen);
}

} // namespace

TLegendaWykresu::TLegendaWykresu() : chooser_(AskForColour)
{
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
}

void TLegendaWykresu::SetDefaultColor(zefo::TColor colour)
{
    // Only the first call passes; colours from LoadSettings or the chooser don't set this flag, so
    // a first default given after them still replaces them.
    if (defaultColourSet_)
        return;
    defaultColourSet_ = true;
    colour_ = colour;
    update();
    OnChange.Fire(nullptr);
}

void TLegendaWykresu::AttachCheckBoxByName(const QObject& owner)
{
    if (auto* checkBox = owner.findChild<QCheckBox*>(QStringLiteral("CheckBox") + ItemName))
        AttachCheckBox(checkBox);
}

void TLegendaWykresu::AttachCheckBox(QCheckBox* checkBox)
{
    // Drops the old box's connections to this swatch, so its clicks stop toggling the series.
    if (checkBox_)
        disconnect(checkBox_, nullptr, this, nullptr);
    checkBox_ = checkBox;
    if (!checkBox)
        return;
    QWidget* const panel = checkBox->parentWidget();
    // Reparenting hides a widget, hence the setVisible below; the row insert happens only when the
    // panel's layout is a QBoxLayout.
    setParent(panel);
    if (panel && panel->layout())
        if (auto* row = qobject_cast<QBoxLayout*>(panel->layout()))
            row->insertWidget(0, this);
    setFixedWidth(kWidth);
    setVisible(true);
    // clicked comes only from user action, never from setChecked, so SetState ticking the box does
    // not loop back here.
    connect(checkBox, &QCheckBox::clicked, this, &TLegendaWykresu::OnCheckBoxToggled);
}

void TLegendaWykresu::OnCheckBoxToggled(bool checked) { SetState(checked); }

void TLegendaWykresu::SetState(bool shown)
{
    state_ = shown;
    if (series_)
        series_->SetActive(shown);
    if (checkBox_)
        checkBox_->setChecked(shown);
}

void TLegendaWykresu::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    if (!checkBox_)
        return;
    checkBox_->setEnabled(enabled);
    // Disabling the panel greys every other widget in it too.
    if (QWidget* panel = checkBox_->parentWidget())
        panel->setEnabled(enabled);
}

void TLegendaWykresu::OnSwatchClick()
{
    if (const std::optional<zefo::TColor> chosen = chooser_ ? chooser_(colour_) : std::nullopt)
        ApplyColour(*chosen);
}

void TLegendaWykresu::ApplyColour(zefo::TColor colour)
{
    colour_ = colour;
    if (series_)
        series_->SetSeriesColor(colour);
    update();
    OnChange.Fire(nullptr);
}

void TLegendaWykresu::LoadSettings(const QString& section, const zefo::IniFile& ini)
{
    colour_ = static_cast<zefo::TColor>(
        ini.ReadInteger(section, ItemName + QStringLiteral("Color"), static_cast<std::int32_t>(colour_)));
    // A missing key keeps the current colour and leaves the series hidden.
    const bool shown = ini.ReadBool(section, ItemName + QStringLiteral("State"), false);
    SetState(shown);
    ApplyColour(colour_);
}

void TLegendaWykresu::SaveSettings(const QString& section, zefo::IniFile& ini) const
{
    ini.WriteInteger(section, ItemName + QStringLiteral("Color"), static_cast<std::int32_t>(colour_));
    ini.WriteBool(section, ItemName + QStringLiteral("State"), checkBox_ ? checkBox_->isChecked() : state_);
}

std::vector<QRect> TLegendaWykresu::Dashes(int width, int height, bool dashed)
{
    // For a 30×16 swatch: gap 2, dash 8, height 5, top 6, so three dashes start at 2, 12 and 22
    // and the last ends at 30; dashed, each is 4 wide, starting at 2, 8, 14, 20 and 26.
    const int gap = RoundEven(width * 0.066);
    const int dash = RoundEven(width * (dashed ? 0.132 : 0.264));
    const int h = RoundEven(height * 0.31);
    const int top = height / 2 - h / 2;
    std::vector<QRect> dashes;
    for (int k = 0; k < (dashed ? 5 : 3); ++k) {
        const int left = gap + k * (gap + dash);
        dashes.push_back(QRect(left, top, dash, h));
    }
    return dashes;
}

void TLegendaWykresu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(isEnabled() ? zefo::ToQColor(colour_) : palette().color(QPalette::Disabled, QPalette::Window));
    painter.setPen(isEnabled() ? Qt::black : palette().color(QPalette::Disabled, QPalette::WindowText));
    for (const QRect& dash : Dashes(width(), height(), dashed_))
        // The outline lies inside the dash.
        painter.drawRect(dash.adjusted(0, 0, -1, -1));
}

void TLegendaWykresu::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the swatch, after dragging off it, picks no colour.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnSwatchClick();
}
