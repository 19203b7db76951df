/*
 * These tests cover the oscilloscope screen from the data side. They check TGuiOscyloskop's
 * starting flags and keeper list, TFrameOscyloskop binding each keeper to its chart channel, and
 * the single-channel and cylinder-group setters. They also check how OscilloscopeChart hands a
 * channel to its graph point by point for short windows, or as one ValueRange per pixel column for
 * long ones. PaintBands is checked pixel by pixel, and the command and search buttons are checked
 * for icons that draw a visible glyph. Keepers get their Series only from a frame, so most tests
 * build a frame and reach the view through Gui().
 */
#include "FrameOscyloskop.h"

#include "ChannelColours.h"
#include "ChartSeries.h"
#include "FormOscyloskopSearch.h"
#include "GuiOscyloskop.h"
#include "OscilloscopeChart.h"
#include "QMZefoBitBtn.h"
#include "SeriesColours.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using zefo::TColor;

namespace {
using osctest::kBlue;
using osctest::kGreen;
} // namespace

// The view alone holds 49 keepers in ChannelTable order. Indices 4, 5 and 38 and the two ends pin
// that order, keeper 43 must be the VLM2 kind, and keeper 28 must not be the OBD kind.
TEST(GuiOscyloskop, FreshViewHoldsTheKeepersInListOrderWithTheirStartingFlags)
{
    TGuiOscyloskop view;
    EXPECT_TRUE(view.Running);
    EXPECT_FALSE(view.Playback);
    EXPECT_EQ(view.WindowSize, 200);
    EXPECT_EQ(view.HistorySize, 500);
    EXPECT_EQ(view.LastCursorX, -999999999.0);
    ASSERT_EQ(view.Keepers.size(), 49u);
    EXPECT_EQ(view.Keepers.front(), &view.Keeper(EKanal::CisnGazu));
    EXPECT_EQ(view.Keepers.back(), &view.Keeper(EKanal::VLM2_OdchylkaPoprawna));
    EXPECT_EQ(view.Keepers[4], &view.Keeper(EKanal::Zasilanie));
    EXPECT_EQ(view.Keepers[5], &view.Keeper(EKanal::TempGazu));
    EXPECT_EQ(view.Keepers[38], &view.Keeper(EKanal::OBD_Aktywnosc));
    EXPECT_NE(dynamic_cast<TOpiekunWykresuVLM2*>(view.Keepers[43]), nullptr);
    EXPECT_EQ(dynamic_cast<TOpiekunWykresuOBD*>(view.Keepers[28]), nullptr);

    for (const ChannelRow& row : ChannelTable()) {
        const TOpiekunWykresu& keeper = view.Keeper(row.channel);
        // Only these three channels start hidden, and every channel except FakeLine is searchable.
        const bool hidden = row.channel == EKanal::OBD_Aktywnosc || row.channel == EKanal::VLM2_wTrybieOpenLoop ||
                            row.channel == EKanal::VLM2_OdchylkaPoprawna;
        EXPECT_EQ(keeper.Visible, !hidden) << row.name;
        EXPECT_EQ(keeper.Searchable, row.channel != EKanal::FakeLine) << row.name;
        // A keeper has no series until a frame binds it.
        EXPECT_EQ(keeper.Series, nullptr) << row.name;
    }
}

TEST(FrameOscyloskop, FrameHandsEveryKeeperTheGraphOfItsChannel)
{
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    zefo::OscilloscopeChart& chart = *frame.ChartOscyloskop;
    for (const ChannelRow& row : ChannelTable()) {
        const int index = static_cast<int>(row.channel);
        // Each keeper's Series is the chart channel whose index is its EKanal value, and the
        // graph's name is Wykres followed by the row name.
        EXPECT_EQ(view.Keeper(row.channel).Series, &chart.Channel(index)) << row.name;
        EXPECT_EQ(chart.Graph(index)->name(), QStringLiteral("Wykres") + QString::fromLatin1(row.name));
        EXPECT_EQ(view.Keeper(row.channel).ReferenceSeries, nullptr);
    }
    // Series1 is the chart's highlight band, filled with a translucent colour at alpha 76 of 255.
    EXPECT_EQ(view.Series1, chart.HighlightBand());
    EXPECT_EQ(chart.HighlightBand()->brush().color(), QColor(89, 230, 173, 76));
    EXPECT_FALSE(chart.Cursor()->visible());
    // At start one zoom button is disabled, play is enabled and the scroll bar is hidden.
    EXPECT_FALSE(frame.ButtonZwieksz->isEnabled());
    EXPECT_TRUE(frame.ButtonPlay->isEnabled());
    EXPECT_EQ(frame.ButtonPlay->GetHintTranslate(), QStringLiteral("1510_H"));
    EXPECT_TRUE(frame.ButtonLupka->GetHintTranslate().isEmpty());
    EXPECT_FALSE(frame.ScrollBar->isVisibleTo(&frame));
}

TEST(FrameOscyloskop, SingleChannelOperationShowsOrHidesAndColoursEvenWhenHidden)
{
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    const zefo::ChartSeries& rpm = *view.Keeper(EKanal::RPM).Series;
    // The colour is applied even while the channel is off, so it is already right when the channel
    // is shown again.
    view.SetRPMSeries(false, kBlue);
    EXPECT_FALSE(rpm.Active());
    EXPECT_EQ(rpm.SeriesColor(), kBlue);
    view.SetRPMSeries(true, kGreen);
    EXPECT_TRUE(rpm.Active());
    EXPECT_EQ(rpm.SeriesColor(), kGreen);
}

TEST(FrameOscyloskop, CylinderGroupShowsByFlagAndSpreadsTheColourTowardWhite)
{
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    // There is one flag per cylinder, with even cylinders on and odd ones off. The colour is
    // spread by CylinderShades, whose first shade is the colour itself.
    view.SetCzasGazSeries({true, false, true, false, true, false, true, false}, kGreen);
    EXPECT_TRUE(view.InjectionChannelsChosen);
    for (int cylinder = 0; cylinder < 8; ++cylinder)
        EXPECT_EQ(view.Keeper(static_cast<EKanal>(static_cast<int>(EKanal::CzasGaz1) + cylinder)).Series->Active(),
                  cylinder % 2 == 0);
    const std::vector<TColor> colours = view.GetCzasGazColors();
    const auto shades = zefo::CylinderShades(kGreen);
    EXPECT_EQ(colours, std::vector<TColor>(shades.begin(), shades.end()));
    EXPECT_EQ(colours.front(), kGreen);
    // The petrol group is untouched.
    EXPECT_EQ(view.GetCzasBenzColors(), std::vector<TColor>(8, 0x000000FFu));
}

TEST(FrameOscyloskop, TooFewCylinderFlagsSetThoseGivenAndChangeNoColour)
{
    TFrameOscyloskop frame;
    TGuiOscyloskop& view = frame.Gui();
    // Given two flags for eight cylinders, the setter throws std::out_of_range after the flags it
    // was given take effect. CzasBenz2 is off, CzasBenz3 keeps its starting state,
    // InjectionChannelsChosen is still set, and no colour changes.
    EXPECT_THROW(view.SetCzasBenzSeries({false, false}, kGreen), std::out_of_range);
    EXPECT_TRUE(view.InjectionChannelsChosen);
    EXPECT_FALSE(view.Keeper(EKanal::CzasBenz2).Series->Active());
    EXPECT_TRUE(view.Keeper(EKanal::CzasBenz3).Series->Active());
    EXPECT_EQ(view.GetCzasBenzColors(), std::vector<TColor>(8, 0x000000FFu));
}

TEST(OscilloscopeChart, LongSeriesReachTheGraphAsAnEnvelopeAndGapsStayGaps)
{
    zefo::OscilloscopeChart chart;
    chart.resize(400, 300);
    chart.show();
    zefo::ChartSeries& plain = chart.AddChannel(QStringLiteral("A"), {}, true, false);
    zefo::ChartSeries& obd = chart.AddChannel(QStringLiteral("B"), {}, true, true);
    std::vector<double> values(100000);
    // This is a sawtooth: each run of 1000 points climbs from 0 to 999 / 250 = 3.996.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i % 1000) / 250.0;
    std::vector<std::uint8_t> gaps(values.size(), 0);
    // Points 50000 to 59999 are gaps, in the second channel only.
    std::fill(gaps.begin() + 50000, gaps.begin() + 60000, 1);
    plain.Assign(values, std::vector<std::uint8_t>(values.size(), 0));
    obd.Assign(values, gaps);
    chart.xAxis->setRange(0.0, 100000.0);
    chart.Refresh();

    const int columns = chart.axisRect()->width();
    // With 100000 points across a few hundred pixel columns, the graph stays empty and the chart
    // keeps one ValueRange per column of the axis rectangle instead.
    EXPECT_TRUE(chart.Graph(0)->data()->isEmpty());
    const std::vector<zefo::ValueRange>& plainColumns = chart.ShownEnvelope(0);
    ASSERT_EQ(static_cast<int>(plainColumns.size()), columns);
    zefo::ValueRange whole;
    for (const zefo::ValueRange& column : plainColumns)
        whole.Include(column);
    // The sawtooth's exact extremes survive the reduction to columns.
    EXPECT_EQ(whole.min, 0.0);
    EXPECT_EQ(whole.max, 999.0 / 250.0);
    const std::vector<zefo::ValueRange>& obdColumns = chart.ShownEnvelope(1);
    // The stretch of gaps shows up as empty columns, but the rest of the channel does not.
    EXPECT_TRUE(std::any_of(obdColumns.begin(), obdColumns.end(), [](const auto& c) { return c.Empty(); }));
    EXPECT_FALSE(std::all_of(obdColumns.begin(), obdColumns.end(), [](const auto& c) { return c.Empty(); }));

    // The bands reach the screen: at least one black pixel per column of the axis rectangle.
    chart.replot();
    // The channels were added with the colour {}, and their bands are counted as exact black
    // pixels. More than ten per column means filled bands rather than a thin line.
    const QImage shot = chart.grab().toImage();
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            black += shot.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    EXPECT_GT(black, columns * 10);

    // Narrowed to a few points, the channel goes back to its graph.
    chart.xAxis->setRange(100.0, 200.0);
    chart.Refresh();
    EXPECT_TRUE(chart.ShownEnvelope(0).empty());
    EXPECT_FALSE(chart.Graph(0)->data()->isEmpty());
}

TEST(EnvelopeLayer, LaterChannelsPaintOverEarlierOnesAndGapColumnsStayEmpty)
{
    // The image has three columns and six rows, and starts transparent so untouched pixels read as
    // '.'.
    QImage image(3, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const zefo::PixelBand gap;
    // Column 0: blue over the middle of red; column 1: red alone, reaching past the image; column 2: a gap
    // of red under a blue band.
    const zefo::ChannelBands under{red, {{0, 5}, {-3, 2}, gap}};
    const zefo::ChannelBands over{blue, {{2, 3}, gap, {4, 4}}};
    zefo::PaintBands(image, {under, over});
    const auto column = [&image](int x) {
        QString text;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            // '?' catches any blended or unexpected colour.
            text += pixel == red ? 'r' : pixel == blue ? 'b' : qAlpha(pixel) == 0 ? '.' : '?';
        }
        return text;
    };
    EXPECT_EQ(column(0), QStringLiteral("rrbbrr"));
    EXPECT_EQ(column(1), QStringLiteral("rrr..."));
    EXPECT_EQ(column(2), QStringLiteral("....b."));
}

TEST(OscilloscopeChart, ShortWindowReachesTheGraphPointByPoint)
{
    zefo::OscilloscopeChart chart;
    chart.resize(400, 300);
    zefo::ChartSeries& series = chart.AddChannel(QStringLiteral("A"), {}, true, true);
    // The null point must reach the graph as NaN, so the line breaks there instead of joining 1 to
    // 3.
    series.AddXY(0.0, 1.0);
    series.AddNullXY(1.0);
    series.AddXY(2.0, 3.0);
    chart.Refresh();
    const auto& data = *chart.Graph(0)->data();
    ASSERT_EQ(data.size(), 3);
    EXPECT_EQ(data.at(0)->value, 1.0);
    EXPECT_TRUE(std::isnan(data.at(1)->value));
    EXPECT_EQ(data.at(2)->key, 2.0);
}

namespace {

// Whether an icon draws something at the size its button shows it.
bool DrawsAt(const QIcon& icon, const QSize& size)
{
    if (icon.isNull())
        return false;
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    // A glyph, not a blank square and not a filled one.
    return opaque > image.width() && opaque < image.width() * image.height() * 3 / 4;
}

} // namespace

TEST(FrameOscyloskop, EveryCommandAndSearchButtonShowsItsOwnIcon)
{
    TFrameOscyloskop frame;
    const TQMZefoBitBtn* const buttons[] = {frame.ButtonPlay,     frame.ButtonStop,   frame.ButtonRec,
                                            frame.ButtonEject,    frame.ButtonZmniejsz, frame.ButtonZwieksz,
                                            frame.ButtonLupka,    frame.ButtonSearchWTyl, frame.ButtonSearchWPrzod};
    for (const TQMZefoBitBtn* button : buttons) {
        EXPECT_TRUE(DrawsAt(button->icon(), button->iconSize())) << button->objectName().toStdString();
        // The icon must leave at least 4 pixels of the button's width free.
        EXPECT_LE(button->iconSize().width(), button->width() - 4) << button->objectName().toStdString();
    }
    const TFormOscyloskopSearch& search = frame.SearchForm();
    for (const QToolButton* button : {search.ButtonAdd, search.ButtonDelete, search.ButtonSearch}) {
        EXPECT_TRUE(DrawsAt(button->icon(), button->iconSize()));
        // The buttons must be icon-only: either they have no text, or their style hides it.
        EXPECT_TRUE(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
        EXPECT_GE(button->iconSize().width(), 24) << "the search form's buttons are large";
    }
}
