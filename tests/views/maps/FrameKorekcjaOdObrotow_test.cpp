// The RPM correction table's widget: cell drawing, layout, font fit, the
// settings section and the Home key followed application-wide.

#include "FrameKorekcjaOdObrotow.h"

#include "EditableMapTestSupport.h"
#include "EditableMap_v2.h"
#include "GuiKorekcjaOdObrotow.h"
#include "InputEvents.h"
#include "DialogBox.h"
#include "IniFile.h"
#include "ControllerParameters.h"
#include "PortlessGen2TestSupport.h"
#include "RecordingPresenter.h"
#include "RpmCorrectionGridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zefo::maps::TFrameKorekcjaOdObrotow;

namespace {

// Builds a grid map and binds it, with a controller, to a frame at its design size. Each test then
// starts from a shown, exposed window, so grabs and geometry reflect a real layout.
class RpmCorrectionFrame : public ::testing::Test {
protected:
    RpmCorrectionFrame()
    {
        maptest::BuildGrid(map_);
        map_.SetReferencePoints(std::vector<double>(26, 1.0));
        frame_.SetMap(&map_);
        frame_.SetVirtualZefo(zefo_);
        // This size is also the first case of TheColumnsAndRowsFillTheGridAtAnySize.
        frame_.resize(599, 393);
        frame_.show();
        // Resized and painted as the window system shows it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    }
    // i is the map's flat point index: the tests place point 27 in grid cell (2, 12) and point 28
    // in (3, 12).
    void SetPoint(int i, double value) { maptest::SetPointAndNotify(map_, i, value); }
    // The colour at the middle of grid cell (column, row) and one pixel in
    // from its top left corner, as drawn.
    std::pair<QColor, QColor> Drawn(int column, int row)
    {
        QTableView* grid = frame_.StringGrid();
        // Only the viewport is grabbed, because visualRect gives viewport coordinates; these then
        // index straight into the image.
        const QImage image = grid->viewport()->grab().toImage();
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        // The corner pixel lies clear of any centred text and shows the fill. The centre pixel is
        // where the working point's marker shows, as the first test checks at (1, 1).
        return {image.pixelColor(rect.topLeft() + QPoint(1, 1)), image.pixelColor(rect.center())};
    }

    // The frame keeps &map_, and members are destroyed in reverse order. Declaring map_ and zefo_
    // before frame_ makes them outlive it.
    TEditableMap_v2 map_;
    // Shared with the frame through SetVirtualZefo; the clear-button test reads its map parameter
    // back from here.
    std::shared_ptr<gentest::PortlessGen2> zefo_ = std::make_shared<gentest::PortlessGen2>();
    TFrameKorekcjaOdObrotow frame_;
};

} // namespace

TEST_F(RpmCorrectionFrame, CellsAreFilledInTheirColourAndASelectedCellIsHatched)
{
    frame_.CheckBoxWyswietlWartosci()->setChecked(false); // no text over the pixels looked at
    SetPoint(27, 4.0);                                    // grid cell (2, 12)
    SetPoint(28, -50.0);                                  // grid cell (3, 12)
    EXPECT_EQ(Drawn(2, 12).first, QColor(250, 200, 200));
    EXPECT_EQ(Drawn(3, 12).first, QColor(0, 180, 0));
    EXPECT_EQ(Drawn(1, 1).second, QColor(0, 0, 255)) << "the working point starts at the top left cell";

    QTableView* grid = frame_.StringGrid();
    // ClearAndSelect leaves exactly this one cell selected.
    grid->selectionModel()->select(grid->model()->index(12, 2), QItemSelectionModel::ClearAndSelect);
    // This counts black pixels along the cell's middle row. At least one shows the hatch is drawn,
    // and fewer than the row's width show the fill still shows between the hatch lines.
    int black = 0;
    const QImage image = grid->viewport()->grab().toImage();
    const QRect rect = grid->visualRect(grid->model()->index(12, 2));
    for (int x = rect.left(); x <= rect.right(); ++x)
        black += image.pixelColor(x, rect.center().y()) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(black, 0) << "a selected cell carries the black cross hatch";
    EXPECT_LT(black, rect.width()) << "over its own colour";
}

TEST(RpmCorrectionLayout, TheColumnsShareOutTheWidthAfterTheHeaderColumn)
{
    // The header track is max(60, 1620 / 27 * 3) = max(60, 180) = 180. With 27 one-pixel lines,
    // 1620 - 27 - 180 = 1413 px is left for 26 columns, 54.3 on average, which the checks below
    // hold to within 1 px of the first.
    const auto widths = zefo::maps::GridTrackSizes(1620, std::max(60, 1620 / 27 * 3), 27, 1);
    ASSERT_EQ(widths.size(), 27u);
    EXPECT_EQ(widths[0], 180);
    // The running total counts each track with its grid line, the header's included.
    int total = widths[0] + 1;
    for (std::size_t i = 1; i < widths.size(); ++i) {
        EXPECT_GE(widths[i], widths[1] - 1);
        EXPECT_LE(widths[i], widths[1] + 1);
        total += widths[i] + 1;
    }
    EXPECT_EQ(total, 1620) << "the tracks with their grid lines fill the client width";
}

TEST(RpmCorrectionLayout, TheCellFontFitsTheCellAndANarrowGridGetsTheSmallHeaderFont)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // An 80 x 40 cell with a one-pixel line gives the larger size, and a 20 x 12 cell the clamped
    // one.
    const int wide = zefo::maps::FittedCellFontSize(font, 80, 40, 1);
    const int narrow = zefo::maps::FittedCellFontSize(font, 20, 12, 1);
    EXPECT_GT(wide, narrow);
    EXPECT_LE(wide, 19);
    EXPECT_EQ(narrow, 8) << "the size stops at 8 however small the cell";
    font.setPointSize(wide);
    // At the fitted size, a sample value with its decimal comma must fit in the cell's width less
    // 4 px.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(QStringLiteral("25,5")), 80 - 4);
    font.setPointSize(8);
    // At size 8, a 12 px column needs the small header font, while a 200 px column does not.
    EXPECT_TRUE(zefo::maps::NeedsSmallHeaderFont(font, 12, 1));
    EXPECT_FALSE(zefo::maps::NeedsSmallHeaderFont(font, 200, 1));
}

// Columns as wide as given, grid line included; headings 2 px clear of their
// cell's lines and of each other.
TEST(RpmCorrectionLayout, HeadingsWiderThanTheirColumnsShowOverEverySecondOrThirdColumn)
{
    // The sections are column widths including the grid line, and the headings are text widths. In
    // each, the first entry is the header column, which is never headed.
    struct Case {
        const char* what;
        std::vector<int> sections;
        std::vector<int> headings;
        std::vector<bool> headed;
    };
    // The last two arguments of HeadedColumns are the one-pixel line and the 2 px clearance
    // described above. In the third case, 22 px headings plus clearance span more than two 9 px
    // cells, so only every third column, at positions 4 and 7, gets one.
    const Case cases[] = {
        {"12 px headings in 19 px cells: every column", {60, 20, 20, 20, 20}, {40, 12, 12, 12, 12},
         {false, true, true, true, true}},
        {"16 and 22 px headings in 17 px cells: every second from the first, the last one's running past the grid",
         {61, 18, 18, 18, 18, 18, 18}, {49, 16, 16, 16, 22, 22, 22}, {false, true, false, true, false, true, false}},
        {"22 px headings in 9 px cells: every third, none running past the grid's ends",
         {61, 10, 10, 10, 10, 10, 10, 10, 10}, {49, 22, 22, 22, 22, 22, 22, 22, 22},
         {false, false, false, false, true, false, false, true, false}},
    };
    // Each case's description is printed with its failure.
    for (const Case& c : cases)
        EXPECT_EQ(zefo::maps::HeadedColumns(c.sections, c.headings, 1, 2), c.headed) << c.what;
}

TEST_F(RpmCorrectionFrame, TheCheckBoxesAreKeptInTheirSettingsSection)
{
    // The temporary directory and the file in it are removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        zefo::IniFile ini(file);
        // A new file has no ShowValues entry yet, so the default passed in comes back.
        EXPECT_TRUE(ini.ReadBool(QStringLiteral("FormRPMCorrection"), QStringLiteral("ShowValues"), true));
        frame_.LoadSettings(ini);
        EXPECT_TRUE(frame_.CheckBoxZmieniajSasiednie()->isChecked()) << "ticked by default";
        EXPECT_TRUE(frame_.CheckBoxWyswietlWartosci()->isChecked()) << "ticked by default";
        frame_.CheckBoxWyswietlWartosci()->setChecked(false);
        frame_.SaveSettings(ini);
    }
    zefo::IniFile ini(file);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("FormRPMCorrection"), QStringLiteral("ShowValues"), true));
    // The default passed here is false, so reading true shows that the ticked ChangeNeighbour box
    // was saved as well.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("FormRPMCorrection"), QStringLiteral("ChangeNeighbour"), false));
    // A second frame, with no map or controller bound, takes its check boxes from the saved
    // section alone.
    TFrameKorekcjaOdObrotow other;
    other.LoadSettings(ini);
    EXPECT_FALSE(other.CheckBoxWyswietlWartosci()->isChecked());
}

TEST_F(RpmCorrectionFrame, TheHomeKeyIsFollowedOnlyWhileTheWindowIsActive)
{
    QLineEdit elsewhere;
    elsewhere.setObjectName(QStringLiteral("elsewhere"));
    // Another window is made active first, so a Home press there must not reach the frame.
    ASSERT_TRUE(testinput::ShowActive(elsewhere));
    testinput::PressKeyInWindow(elsewhere, Qt::Key_Home);
    EXPECT_FALSE(frame_.HomeKeyDown()) << "the frame's window is not active";
    testinput::ReleaseKeyInWindow(elsewhere, Qt::Key_Home);

    ASSERT_TRUE(testinput::ShowActive(frame_));
    testinput::PressKeyInWindow(frame_, Qt::Key_Home);
    EXPECT_TRUE(frame_.HomeKeyDown()) << "a press reaching any widget counts";
    testinput::ReleaseKeyInWindow(frame_, Qt::Key_Home);
    EXPECT_FALSE(frame_.HomeKeyDown());
    // Home is held in the frame's window, then the other window becomes active without a release.
    testinput::PressKeyInWindow(frame_, Qt::Key_Home);
    ASSERT_TRUE(testinput::ShowActive(elsewhere));
    EXPECT_FALSE(frame_.HomeKeyDown()) << "a key held while the window lost the focus is taken as released";
}

TEST_F(RpmCorrectionFrame, TheGridsKeysEditTheMapAndABadPasteIsRefusedWithAMessage)
{
    // Every message box is answered No unless an answer is queued.
    auto presenter = std::make_shared<apptest::RecordingPresenter>(
        QStringLiteral("t"), [](std::uint32_t) { return zefo::mb::IdNo; });
    // Message boxes are routed to the recording presenter. The reset at the end keeps it from
    // leaking into later tests.
    DialogBox = std::make_shared<TDialogBox>(presenter);
    QTableView* grid = frame_.StringGrid();
    ASSERT_TRUE(testinput::ShowActive(frame_));
    const auto press = [grid](int key, Qt::KeyboardModifiers modifiers) {
        testinput::TypeKey(*grid, key, {}, modifiers);
    };
    SetPoint(27, 4.0); // grid cell (2, 12)
    testinput::ClickCell(*grid, 2, 12);
    // A shift-click on (3, 12) extends the selection from (2, 12), making two cells.
    testinput::Click(*grid->viewport(), grid->visualRect(grid->model()->index(12, 3)).center(), Qt::LeftButton,
                     Qt::ShiftModifier);
    ASSERT_EQ(grid->selectionModel()->selectedIndexes().size(), 2);
    press(Qt::Key_C, Qt::ControlModifier);
    // Each copied cell is followed by a tab, and the row ends in CR LF. Cell (3, 12) holds 0.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4\t0\t\r\n"));

    // The second value is not a number, so the whole paste is refused and (2, 12) keeps 4.
    QGuiApplication::clipboard()->setText(QStringLiteral("7\tx\r\n"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(frame_.Gui().CellText(2, 12), "4");
    ASSERT_EQ(presenter->boxes.size(), 1u) << "a refused paste says so";

    // Select all, then Delete, clears every cell, which must ask first and is refused here.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete, Qt::NoModifier);
    ASSERT_EQ(presenter->boxes.size(), 2u) << "clearing every cell asks first";
    EXPECT_TRUE(presenter->boxes.back().style & zefo::mb::DefaultButton2) << "No is the default";
    EXPECT_EQ(frame_.Gui().CellText(2, 12), "4") << "answered No";
    DialogBox.reset();
}

TEST_F(RpmCorrectionFrame, TheClearButtonClearsTheControllersMapOnlyAfterYes)
{
    auto presenter = std::make_shared<apptest::RecordingPresenter>(
        QStringLiteral("t"), [](std::uint32_t) { return zefo::mb::IdNo; });
    DialogBox = std::make_shared<TDialogBox>(presenter);
    TAVirtualZefoScalarParam* const map = zefo::maps::ScalarOf(*zefo_, 1210);
    ASSERT_NE(map, nullptr);
    // Index 5 is set to 12, so a clear shows as 0 and a refused clear leaves 12.
    map->SetValueAt(5, 12);
    ASSERT_TRUE(testinput::ShowActive(frame_));
    testinput::Click(*frame_.ButtonKasujMape());
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(map->GetValueAt(5), 12) << "answered No";
    // The queued Yes answers the next box in place of the default No.
    presenter->answers.push_back(zefo::mb::IdYes);
    testinput::Click(*frame_.ButtonKasujMape());
    EXPECT_EQ(map->GetValueAt(5), 0);
    DialogBox.reset();
}

// The table has no scroll bars: at any size, the design size of the frame and
// the room the map tab gives it in the smallest main window among them, the
// columns and rows fill the grid to its edges and none lies outside it.
TEST_F(RpmCorrectionFrame, TheColumnsAndRowsFillTheGridAtAnySize)
{
    const QSize sizes[] = {{599, 393}, {560, 330}, {420, 250}, {1620, 700}};
    QTableView* const grid = frame_.StringGrid();
    for (const QSize& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        frame_.resize(size);
        // Pending resize and layout events are handled before the geometry is read.
        QApplication::processEvents();
        const int lastColumn = grid->model()->columnCount() - 1;
        const int lastRow = grid->model()->rowCount() - 1;
        // The last column ending exactly at the viewport's edge means no gap and no column past
        // it. The next line checks rows the same way.
        EXPECT_EQ(grid->columnViewportPosition(lastColumn) + grid->columnWidth(lastColumn), grid->viewport()->width());
        EXPECT_EQ(grid->rowViewportPosition(lastRow) + grid->rowHeight(lastRow), grid->viewport()->height());
        // Positive sizes show the sums are not met by squeezing the last track to nothing.
        EXPECT_GT(grid->columnWidth(lastColumn), 0);
        EXPECT_GT(grid->rowHeight(lastRow), 0);
    }
}
