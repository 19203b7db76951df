/*
 * Drives TFormInfoOSter through a StubZefo controller and checks what its serial label,
 * running-time shares, service times and history grid show, and in which colours. Each test starts
 * from the parameters SetUp adds, changes some with Add or Report, then binds the controller and
 * refreshes before reading widgets. Connect binds the controller, signals a connection through the
 * form's Gui and only then calls Process, the order the history tests rely on. The layout tests
 * show the form and wait until it is exposed before they resize it, read its geometry or grab its
 * pixels.
 */
#include "StubZefo.h"

#include "FormInfoOSter.h"
#include "GuiInfoOSter.h"
#include "QMZefoLabelValue.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A history entry: date in elements 0..2, time in 3..5, code bytes in 6..9.
std::vector<double> Entry(std::array<double, 10> values) { return {values.begin(), values.end()}; }

// Fixture that gives each test one form and a controller holding a serial, parameters 600, 601,
// 604 and 631, and nine history entries.
class ControllerInformation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sixteen bytes of 0x11 contain no 0xFF, so the whole serial is shown unless a test
        // replaces parameter 13.
        std::vector<double> serial(16, 0x11);
        controller->Add(13, serial);
        controller->Add(600, std::vector<double>(4, 0.0));
        controller->Add(601, std::vector<double>(4, 0.0));
        controller->Add(604, std::vector<double>(4, 0.0));
        controller->Add(631, 0.0);
        // Each entry's third date element is its number modulo 100, so its date shows which row it
        // landed in: 612 gives 8, 4, 12, shown as "08-04-12".
        for (unsigned number : {612u, 613u, 614u, 615u, 620u, 621u, 622u, 623u, 624u})
            controller->Add(number, Entry({8, 4, static_cast<double>(number % 100), 9, 12, 0, 0x78, 0x56, 0x34, 0x12}));
    }
    // Binding alone does not fill the history: the tests call OnConnected before Process, as on a
    // real connection.
    void Connect()
    {
        form.SetVirtualZefo(controller);
        form.Gui().OnConnected();
        form.Process();
    }
    // Dereferences item() unchecked; QTableWidget::item returns null for a cell without an item,
    // so only cells the form fills may be read.
    QString Cell(int row, int column) const { return form.StringGrid1->item(row, column)->text(); }

    // Shared with the form through SetVirtualZefo, so later Add and Report calls reach the bound
    // form.
    std::shared_ptr<StubZefo> controller = std::make_shared<StubZefo>();
    TFormInfoOSter form;
};

TEST_F(ControllerInformation, SerialNumberIsHexadecimalUpToTheFirst255)
{
    // Bytes are shown as two-digit hex up to the first 0xFF: {0x12, 0x0A, 0xFF, 0x34, ...} gives
    // "120A", sixteen 0xAB give 32 characters, and a first byte of 0xFF gives an empty label.
    const struct {
        std::vector<double> bytes;
        QString shown;
    } cases[] = {
        {{0x12, 0x0A, 0xFF, 0x34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "120A"},
        {std::vector<double>(16, 0xAB), QString("AB").repeated(16)},
        {std::vector<double>(16, 0xFF), ""},
    };
    for (const auto& c : cases) {
        // Re-adding 13 replaces the bytes, and SetVirtualZefo alone updates the label, with no
        // connection or Process.
        controller->Add(13, c.bytes);
        form.SetVirtualZefo(controller);
        EXPECT_EQ(form.LabelNumerSeryjnySter->text(), c.shown);
    }
}

TEST_F(ControllerInformation, HistoryRowsHoldTheirOwnEntriesEvenWhenOneIsMissing)
{
    // Date elements 0, 0, 5 still count as a date, while entry 622, whose three date elements are
    // zero, counts as absent even though its time and code are not.
    controller->Add(614, Entry({0, 0, 5, 7, 3, 9, 0, 0, 0, 0}));
    controller->Add(622, Entry({0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
    Connect();
    // The expectations put entry 612 in row 0, 614 in row 1 and 622 in row 5; code bytes 0x78,
    // 0x56, 0x34, 0x12 read back from the last as "1234-5678".
    EXPECT_EQ(Cell(0, 1), "08-04-12");
    EXPECT_EQ(Cell(0, 2), "09:12:00");
    EXPECT_EQ(Cell(0, 3), "1234-5678");
    EXPECT_EQ(Cell(1, 1), "00-00-05") << "a date of 0, 0, 5 is a date";
    EXPECT_EQ(Cell(1, 2), "07:03:09");
    EXPECT_EQ(Cell(5, 1), "") << "no date: the row stays empty";
    EXPECT_EQ(Cell(5, 3), "");

    // A controller without the second settings change: only its row reads "???".
    auto other = std::make_shared<StubZefo>();
    for (unsigned number : {612u, 613u, 614u, 615u, 620u, 622u, 623u, 624u})
        other->Add(number, Entry({9, 1, static_cast<double>(number % 100), 0, 0, 0, 0, 0, 0, 0}));
    // Rebinding and reconnecting rebuilds the grid from the new controller alone.
    form.SetVirtualZefo(other);
    form.Gui().OnConnected();
    form.Process();
    EXPECT_EQ(Cell(4, 1), "???");
    EXPECT_EQ(Cell(5, 1), "09-01-22") << "the third change stays under its own title";
    EXPECT_EQ(Cell(8, 1), "09-01-15");
    EXPECT_EQ(form.Gui().KindOf(8), EtypKomunikatu::UnknownChange);
}

TEST_F(ControllerInformation, AreaErrorMarksTheTwoFirstEntriesUnknownAndKeepsTheirColours)
{
    controller->At(631).Report(1.0);
    Connect();
    for (int row : {0, 1})
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(Cell(row, column), "???") << row << " " << column;
    EXPECT_EQ(Cell(2, 1), "08-04-13");
    EXPECT_EQ(form.Gui().ColoursOf(0, 0).background, QColor(0, 0, 128));
    EXPECT_EQ(form.Gui().ColoursOf(0, 2).text, QColor(0, 0, 128));
    EXPECT_EQ(form.Gui().ColoursOf(0, 2).background, QColor(Qt::white));
}

TEST_F(ControllerInformation, UnknownChangeWithoutADateStaysUncoloured)
{
    // An all-zero entry 615 leaves row 8 without a date, so its title gets no background (an
    // invalid QColor) and white text, and its date cell no text colour, while row 3's title keeps
    // its 0, 0, 255 background.
    controller->Add(615, Entry({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Connect();
    const TGuiInfoOSter::CellColours title = form.Gui().ColoursOf(8, 0);
    EXPECT_FALSE(title.background.isValid());
    EXPECT_EQ(title.text, QColor(Qt::white));
    EXPECT_FALSE(form.Gui().ColoursOf(8, 1).text.isValid());
    EXPECT_EQ(form.Gui().ColoursOf(3, 0).background, QColor(0, 0, 255));
}

TEST_F(ControllerInformation, SharesNeverShowARunningTimeAsZeroPercent)
{
    const struct {
        double petrol, gas;
        int petrolShare, gasShare;
    } cases[] = {{1, 100000, 1, 99}, {100000, 1, 99, 1}, {3600, 3600, 50, 50}, {0, 0, 0, 100}, {1, 3, 25, 75}};
    for (const auto& c : cases) {
        EXPECT_EQ(TFormInfoOSter::Shares(c.petrol, c.gas), (std::array<int, 2>{c.petrolShare, c.gasShare}))
            << c.petrol << " " << c.gas;
    }
    // Process after the two reports carries the same shares into the labels with a "[%]" suffix.
    form.SetVirtualZefo(controller);
    controller->At(600).Report(1.0);
    controller->At(601).Report(100000.0);
    form.Process();
    EXPECT_EQ(form.LabelPercentTimeBenz->text(), "1[%]");
    EXPECT_EQ(form.LabelPercentTimeGaz->text(), "99[%]");
}

TEST_F(ControllerInformation, ServiceTimeLabelsFollowTheServiceTimeAndStayEmptyAtZero)
{
    form.SetVirtualZefo(controller);
    // The second argument picks the label in reverse order: 1 lands in ServiceTime[2] and 3 in
    // ServiceTime[0].
    controller->At(604).Report(5, 1);
    controller->At(604).Report(0, 2);
    controller->At(604).Report(1, 3);
    form.Process();
    EXPECT_EQ(form.ServiceTime[0]->text(), "1");
    EXPECT_EQ(form.ServiceTime[1]->text(), "0");
    EXPECT_EQ(form.ServiceTime[2]->text(), "5");
    // A zero at position 1 or 3 blanks its label, while the zero at position 2 above showed "0".
    controller->At(604).Report(0, 1);
    controller->At(604).Report(0, 3);
    form.Process();
    EXPECT_EQ(form.ServiceTime[0]->text(), "");
    EXPECT_EQ(form.ServiceTime[2]->text(), "");
}

} // namespace

namespace {

TEST_F(ControllerInformation, HistoryColumnsTakeTheirSharesAndEveryRowIsShown)
{
    Connect();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)) << "a resize before it may be undone";
    QTableWidget& grid = *form.StringGrid1;
    // Shares of 46, 20 and 16 percent, each less its 2-pixel line; the last column takes the rest.
    const struct {
        int width;
        std::array<int, 3> columns;
    } cases[] = {{439, {199, 85, 68}}, {600, {274, 118, 94}}};
    for (const auto& c : cases) {
        grid.resize(c.width, grid.height());
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(grid.columnWidth(column), c.columns[static_cast<std::size_t>(column)]) << c.width;
        // The first three columns are checked right after the resize, the last only after events
        // are processed, once it has taken the rest of the header.
        QApplication::processEvents();
        EXPECT_GT(grid.columnWidth(3), 0) << c.width;
        EXPECT_EQ(grid.horizontalHeader()->length(), grid.viewport()->width()) << "the codes fill the rest";
    }

    // Laid out by its window, the grid shows all nine history rows.
    form.adjustSize();
    const int lastRow = TGuiInfoOSter::kHistoryRows - 1;
    // The last row must end inside the viewport after adjustSize, yet the vertical scroll bar must
    // not be switched off.
    EXPECT_LE(grid.rowViewportPosition(lastRow) + grid.rowHeight(lastRow), grid.viewport()->height());
    EXPECT_NE(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "a larger font must still reach every row";
}

} // namespace

namespace {

// The grid's rows are its design row height of 18 pixels scaled by how much
// wider than its design width of 439 it is laid out and by the screen's
// pixels per inch over 96: 18 at 439 and twice that at 878, on a 96 dpi
// screen.
TEST_F(ControllerInformation, HistoryRowsTakeTheDesignHeightScaledToTheGrid)
{
    Connect();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)) << "a resize before it may be undone";
    QTableWidget& grid = *form.StringGrid1;
    // On a 120 dpi screen dpiScale is 1.25, so rows are expected at int(22.5) = 22 pixels at width
    // 439 and int(45) = 45 at 878.
    const double dpiScale = grid.logicalDpiY() / 96.0;
    for (const auto& [width, designHeights] : {std::pair{439, 1}, std::pair{878, 2}}) {
        grid.resize(width, grid.height());
        const int expected = static_cast<int>(18 * designHeights * dpiScale);
        for (int row = 0; row < TGuiInfoOSter::kHistoryRows; ++row)
            EXPECT_EQ(grid.rowHeight(row), expected) << width << " row " << row;
        EXPECT_EQ(grid.horizontalHeader()->height(), expected) << "the header row as high as the others";
    }

    // Laid out by its window, the grid ends under its last row.
    form.adjustSize();
    const int lastRow = TGuiInfoOSter::kHistoryRows - 1;
    // Unlike the test above, the viewport must end exactly at the last row's bottom.
    EXPECT_EQ(grid.rowViewportPosition(lastRow) + grid.rowHeight(lastRow), grid.viewport()->height());
}

// A line runs between the history rows, none between their columns: the
// first connection's and the first change's titles, both white on navy, stay
// apart.
TEST_F(ControllerInformation, HorizontalLinesSeparateTheHistoryRowsAndNoneTheirColumns)
{
    Connect();
    form.show();
    form.adjustSize();
    QTableWidget& grid = *form.StringGrid1;
    // Grabbing the viewport captures the cells as painted, grid lines included.
    const QImage drawn = grid.viewport()->grab().toImage();
    const QColor navy(0, 0, 128);
    // Inside a cell, clear of its centred text: near its top left corner.
    const auto insideOf = [&grid](int row, int column) {
        return QPoint(grid.columnViewportPosition(column) + 2, grid.rowViewportPosition(row) + 2);
    };
    // Picks the last pixel row above row + 1, where a line between the rows is drawn, at the
    // middle of the column.
    const auto lineUnder = [&grid](int row, int column) {
        return QPoint(grid.columnViewportPosition(column) + grid.columnWidth(column) / 2,
                      grid.rowViewportPosition(row + 1) - 1);
    };
    ASSERT_EQ(drawn.pixelColor(insideOf(0, 0)), navy);
    ASSERT_EQ(drawn.pixelColor(insideOf(1, 0)), navy);
    const QColor line = drawn.pixelColor(lineUnder(0, 0));
    EXPECT_NE(line, navy) << "the two navy titles are apart";
    EXPECT_NE(line, QColor(Qt::white));
    for (int row = 0; row < TGuiInfoOSter::kHistoryRows - 1; ++row)
        for (int column = 0; column < TGuiInfoOSter::kColumns; ++column)
            EXPECT_EQ(drawn.pixelColor(lineUnder(row, column)), line) << "under row " << row << " column " << column;
    // Between the date and the time of the first connection: white on white, no line.
    const int y = insideOf(0, 1).y();
    // The pixels on both sides of the boundary between columns 1 and 2 must be white, so no
    // vertical line is drawn there.
    const int boundary = grid.columnViewportPosition(2);
    EXPECT_EQ(drawn.pixelColor(boundary - 1, y), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(boundary, y), QColor(Qt::white));
}

// Until the first connection the running times since the last one show the
// form's 0 hours, 0 minutes and 0 seconds.
TEST_F(ControllerInformation, TimesSinceTheLastConnectionReadZeroBeforeTheFirstConnection)
{
    form.SetVirtualZefo(controller);
    form.Process();
    // Read after SetVirtualZefo and Process only, with no OnConnected.
    for (const auto* labels : {&form.PetrolSinceConnection, &form.GasSinceConnection})
        for (const TQMZefoLabelValue* label : *labels)
            EXPECT_EQ(label->text(), "0");
}

} // namespace
