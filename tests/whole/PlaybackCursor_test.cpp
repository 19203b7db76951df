// A fitter opens the drive recorded since the connection in the
// oscilloscope: what the cursor and the indicator column show before the
// mouse has touched the chart.

#include "WholeProgram.h"

#include "CzytnikPlikuOscyloskopu.h"
#include "FormMain.h"
#include "FrameOscyloskop.h"
#include "FrameWskazniki.h"
#include "GuiOscyloskop.h"
#include "KontrolerAplikacji.h"
#include "OscilloscopeChart.h"
#include "QMZefoLabelValue.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Lets the simulated generation-7 engine drive for 20 s, saves the view's live recording to a
// file, reads that file back for the expected samples, then opens the same file in the
// oscilloscope. After a few controller ticks with no mouse input, the cursor must be active and
// upright. The cursor's x, rounded, picks a sample. Each listed value in the indicator column must
// match that sample within its shown precision.
constexpr std::uint32_t kRecordedDriveMs = 20000;
// Each tick runs the application controller's Process once and then pumps events for 20 ms; the
// checks below follow these three ticks directly.
constexpr int kTicksAfterOpening = 3;
constexpr int kOpeningTickMs = 20;

// Ties a column label's object name to the recorded channel it should show and the tolerance of
// its printed value.
struct ColumnValue {
    const char* label;
    zefo::recordings::ChannelSamples TStrukturaPlikuOscyloskopu_ZefoOscV2_v2::*recorded;
    double precision; // half a unit of the last digit shown
};

TEST(PlaybackCursor, TheColumnShowsTheRecordingAtTheUprightCursorAsSoonAsTheDriveOpens)
{
    whole::ProgramSetup setup = whole::InEnglish(7);
    setup.driveMs = kRecordedDriveMs;
    whole::WholeProgram program(setup);
    ASSERT_TRUE(program.Failure().isEmpty()) << program.Failure().toStdString();
    TFormMain& window = program.MainWindow();
    TGuiOscyloskop& view = window.FrameOscyloskop->Gui();
    auto* const column = window.findChild<TFrameWskazniki*>();
    ASSERT_NE(column, nullptr);

    QTemporaryDir folder;
    const QString drive = folder.filePath(QStringLiteral("drive.osc"));
    ASSERT_TRUE(view.Recording.SaveToFile(drive));
    TCzytnikPlikuOscyloskopu reader;
    ASSERT_TRUE(reader.Open(drive));
    // The member pointers in ColumnValue belong to the v2 structure, so any other structure type
    // fails here.
    const auto* recording = dynamic_cast<TStrukturaPlikuOscyloskopu_ZefoOscV2_v2*>(reader.GetStructure());
    ASSERT_NE(recording, nullptr);
    ASSERT_GT(recording->RPM.size(), 1u);

    ASSERT_TRUE(view.OpenFile(drive));
    for (int tick = 0; tick < kTicksAfterOpening; ++tick) {
        KontrolerAplikacji->Process();
        whole::WholeProgram::Pump(kOpeningTickMs);
    }

    const zefo::OscilloscopeChart& chart = *view.ChartOscyloskop;
    ASSERT_TRUE(chart.CursorActive());
    const QCPItemStraightLine& cursor = *chart.Cursor();
    EXPECT_EQ(cursor.point1->coords().x(), cursor.point2->coords().x());
    EXPECT_EQ(cursor.point1->pixelPosition().x(), cursor.point2->pixelPosition().x());
    const double x = chart.CursorX();
    ASSERT_GE(x, 0.0);
    // A cursor at x = 12.6 reads sample 13; the ASSERT_GE above keeps the cast from a negative
    // value.
    const auto sample = static_cast<std::size_t>(std::lround(x));
    ASSERT_LT(sample, recording->RPM.size());

    using Recording = TStrukturaPlikuOscyloskopu_ZefoOscV2_v2;
    const ColumnValue shown[] = {
        {"LabelValueRPM", &Recording::RPM, 0.5},
        {"LabelValueCisnienieMAP", &Recording::CisnMAP, 0.005},
        {"LabelValueNapiecieZasilanie", &Recording::Zasilanie, 0.005},
    };
    // The program runs in English, so the labels use a dot as the decimal separator.
    const QLocale english(QLocale::English);
    for (const ColumnValue& row : shown) {
        const auto* value = column->findChild<TQMZefoLabelValue*>(QString::fromLatin1(row.label));
        ASSERT_NE(value, nullptr) << row.label;
        bool number = false;
        const double read = english.toDouble(value->text(), &number);
        ASSERT_TRUE(number) << row.label << ": " << value->text().toStdString();
        // RPM is shown whole (±0.5), pressure and voltage at two decimals (±0.005); the 1e-9 keeps
        // exact half-unit roundings inside.
        EXPECT_NEAR(read, (recording->*row.recorded)[sample], row.precision + 1e-9) << row.label;
    }
    // A zero-RPM sample could match empty or zeroed labels by chance.
    EXPECT_GT(recording->RPM[sample], 0.0) << "a drive at a standstill shows nothing";
}

} // namespace
