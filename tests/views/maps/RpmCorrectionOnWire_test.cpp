// The RPM correction table against a simulated generation-7 controller over a
// pseudo-terminal, on a clock the test steps: a breakpoint typed over a row
// header and the lock menu reach the controller's tables.

#include "FrameKorekcjaOdObrotow.h"

#include "DefinitionOnWireTestSupport.h"
#include "EditableMapTestSupport.h"
#include "EditableMap_v2.h"
#include "ExceptionReport.h"
#include "Gen7Controller.h"
#include "ParameterNumbers.h"
#include "GuiKorekcjaOdObrotow.h"
#include "InputEvents.h"
#include "KontrolerZefo_v7.h"
#include "SteppedWireTestSupport.h"
#include "Zefo_v7.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

using zefo::maps::TFrameKorekcjaOdObrotow;

namespace {

constexpr unsigned kInjectionTimeTable = 705;
constexpr std::size_t kInjectionTimeTableSize = 256;
constexpr unsigned kRpmTable = 706;
constexpr std::size_t kRpmTableSize = 61;
constexpr unsigned kLocks = 1230;
constexpr std::uint8_t kInjectionTimeTableWrite = 0x48;
constexpr std::uint8_t kRpmTableWrite = 0x4B;
constexpr std::uint8_t kLocksWrite = 0x5F;

// Segment n of the RPM axis is kept as 13 n; from the factory a segment per
// 500 rpm.
std::uint8_t RpmSegmentByte(int segment) { return static_cast<std::uint8_t>(13 * segment); }

class RpmCorrectionOnWire : protected gentest::ClockHolder<zefo::ManualClock>,
                            public gentest::OnWire<TZefo_v7, zefo::Gen7Controller> {
protected:
    RpmCorrectionOnWire() : ClockHolder(50000u) {}

    void SetUp() override
    {
        gentest::OnWire<TZefo_v7, zefo::Gen7Controller>::SetUp();
        // Hardware type 3, which has the adaptation locks.
        controller_.SetSetting(zefo::par::InfoOBootloader_ModelSterownika, 3);
        controller_.SetSetting(zefo::par::InfoOBootloader_TypSterownika, 0);
        controller_.StartThread();
        zefo_.Packet({0xF0, 0x0C, 0x00}).Send(); // the settings image, the axis tables in it
        Settle();
        Kontroler().UpdateVersionDependentParameters();
        maptest::BuildGrid(map_);
        map_.SetReferencePoints(std::vector<double>(26, 1.0));
        frame_.SetMap(&map_);
        frame_.SetVirtualZefo({std::shared_ptr<void>(), &zefo_});
        frame_.resize(599, 393);
        ASSERT_TRUE(testinput::ShowActive(frame_));
        // The axes as read with the settings.
        Param(705).ForceUpdate();
        Param(706).ForceUpdate();
        Cycle();
    }
    TKontrolerZefo_v7& Kontroler() { return dynamic_cast<TKontrolerZefo_v7&>(*zefo_.GetKontroler()); }
    // One refresh of the program: the link, the definition, then the table.
    void Cycle()
    {
        RunOnce();
        frame_.Process();
    }
    void Settle() { ASSERT_TRUE(maptest::SettleOnSteppedClock(*clock_, zefo_, [this] { Cycle(); })); }
    std::size_t Writes(std::uint8_t command)
    {
        const auto requests = controller_.Simulator().Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [command](const auto& request) {
            return request.size() > 2 && request[1] == command;
        }));
    }
    std::vector<std::uint8_t> Table(unsigned number, std::size_t size)
    {
        std::vector<std::uint8_t> entries;
        for (std::size_t entry = 0; entry < size; ++entry)
            entries.push_back(controller_.Setting(number, entry));
        return entries;
    }
    QTableView* Grid() { return frame_.StringGrid(); }
    // Types a breakpoint over the header of `row` and sends it with Enter.
    void EnterRpmBreakpoint(int row, const QString& text) { EnterBreakpoint(0, row, text); }
    void EnterBreakpoint(int column, int row, const QString& text)
    {
        testinput::ClickCell(*Grid(), column, row);
        testinput::TypeText(*frame_.HeaderEditor(), text);
        testinput::TypeKey(*frame_.HeaderEditor(), Qt::Key_Return);
        Settle();
    }

    TEditableMap_v2 map_;
    TFrameKorekcjaOdObrotow frame_;
};

} // namespace

TEST_F(RpmCorrectionOnWire, ABreakpointEnteredOverARowHeaderReachesTheControllersTable)
{
    // One address-table entry per 100 rpm; 4000 rpm (row 5) lies between
    // 4500 (row 4) and 3500 (row 6).
    ASSERT_EQ(frame_.Gui().CellText(0, 5), QStringLiteral("4000"));
    ASSERT_EQ(controller_.Setting(kRpmTable, 40), RpmSegmentByte(8));
    EnterRpmBreakpoint(5, QStringLiteral("4450"));

    EXPECT_EQ(Writes(kRpmTableWrite), 1u);
    // Kept a step below 4500: the breakpoint moves to 4400.
    for (const auto& [entry, segment] : {std::pair{39, 7}, {40, 7}, {43, 7}, {44, 8}, {45, 9}})
        EXPECT_EQ(controller_.Setting(kRpmTable, static_cast<std::size_t>(entry)), RpmSegmentByte(segment)) << entry;
    Cycle();
    EXPECT_EQ(frame_.Gui().CellText(0, 5), QStringLiteral("4400"));
}

// A resize of the frame (its window dragged larger, say) closes an open
// editor and sends the entry as Enter does, kept a step inside its neighbours.
TEST_F(RpmCorrectionOnWire, ABreakpointEnteredThenAResizeOfTheFrameReachesTheControllersTableAsWithEnter)
{
    ASSERT_EQ(frame_.Gui().CellText(0, 5), QStringLiteral("4000"));
    ASSERT_TRUE(testinput::ShowActive(frame_));
    testinput::ClickCell(*Grid(), 0, 5);
    ASSERT_TRUE(frame_.HeaderEditor()->hasFocus());
    testinput::TypeText(*frame_.HeaderEditor(), QStringLiteral("4450"));
    const QSize larger = frame_.size() + QSize(100, 60);
    ASSERT_TRUE(testinput::ResizeWindow(frame_, larger));
    ASSERT_EQ(frame_.size(), larger);
    EXPECT_TRUE(frame_.HeaderEditor()->isHidden());
    Settle();

    EXPECT_EQ(Writes(kRpmTableWrite), 1u);
    for (const auto& [entry, segment] : {std::pair{39, 7}, {40, 7}, {43, 7}, {44, 8}, {45, 9}})
        EXPECT_EQ(controller_.Setting(kRpmTable, static_cast<std::size_t>(entry)), RpmSegmentByte(segment)) << entry;
    Cycle();
    EXPECT_EQ(frame_.Gui().CellText(0, 5), QStringLiteral("4400"));
}

// A text that is no number is reported, and Enter goes on with the
// breakpoint the header has: the axis goes out as it stands, as for an Enter
// on an unchanged value.
TEST_F(RpmCorrectionOnWire, ATextThatIsNoNumberIsReportedOnceAndTheAxisIsWrittenAsItStands)
{
    QStringList reports;
    const zefo::ExceptionReporter previous =
        zefo::SetExceptionReporter([&reports](const QString& text) { reports << text; });
    const QString rpm = frame_.Gui().CellText(0, 5);
    const QString time = frame_.Gui().CellText(3, 0);
    const std::vector<std::uint8_t> rpmTable = Table(kRpmTable, kRpmTableSize);
    const std::vector<std::uint8_t> timeTable = Table(kInjectionTimeTable, kInjectionTimeTableSize);

    EnterBreakpoint(0, 5, QStringLiteral(","));
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(frame_.Gui().CellText(0, 5), rpm);
    EXPECT_EQ(Writes(kRpmTableWrite), 1u);
    EnterBreakpoint(3, 0, QStringLiteral(","));
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(frame_.Gui().CellText(3, 0), time);
    EXPECT_EQ(Writes(kInjectionTimeTableWrite), 1u);
    Cycle();
    EXPECT_EQ(frame_.Gui().CellText(0, 5), rpm);
    EXPECT_EQ(frame_.Gui().CellText(3, 0), time);
    EXPECT_EQ(Table(kRpmTable, kRpmTableSize), rpmTable);
    EXPECT_EQ(Table(kInjectionTimeTable, kInjectionTimeTableSize), timeTable);
    EXPECT_TRUE(controller_.Simulator().TakeReports().empty());
    zefo::SetExceptionReporter(previous);
}

TEST_F(RpmCorrectionOnWire, LockingASelectionWritesTheWholeLockMapOnce)
{
    // Grid cells (3, 4) .. (4, 5): map cells 210, 211, 236 and 237.
    testinput::SelectCells(*Grid(), 3, 4, 4, 5);
    testinput::ClickCell(*Grid(), 10, 10, Qt::RightButton);
    ASSERT_TRUE(frame_.PopupMenu()->isVisible());
    testinput::ChooseFromMenu(*frame_.PopupMenu(),
                              *frame_.PopupMenu()->findChild<QAction*>(QStringLiteral("TurnOffAutoAdaptacje")));
    EXPECT_FALSE(frame_.PopupMenu()->isVisible());
    Settle();

    EXPECT_EQ(Writes(kLocksWrite), 1u);
    for (std::size_t byte = 0; byte < 43; ++byte) {
        std::uint8_t expected = 0;
        for (const std::size_t cell : {210u, 211u, 236u, 237u})
            if (cell / 8 == byte)
                expected = static_cast<std::uint8_t>(expected | (1u << (cell % 8)));
        EXPECT_EQ(controller_.Setting(kLocks, byte), expected) << byte;
    }
}

TEST_F(RpmCorrectionOnWire, ABindingAgainKeepsTheControllersAxesForTheNextBreakpoint)
{
    EnterRpmBreakpoint(5, QStringLiteral("4450"));
    ASSERT_EQ(controller_.Setting(kRpmTable, 40), RpmSegmentByte(7));

    // Bound again, as at a change of language: no table reports a change.
    frame_.SetVirtualZefo({std::shared_ptr<void>(), &zefo_});
    Cycle();
    EXPECT_EQ(frame_.Gui().CellText(0, 5), QStringLiteral("4400"));

    // 2000 rpm (row 9) moved to 2100: the whole axis is sent, 4400 with it.
    EnterRpmBreakpoint(9, QStringLiteral("2100"));
    EXPECT_EQ(Writes(kRpmTableWrite), 2u);
    for (const auto& [entry, segment] : {std::pair{20, 3}, {21, 4}, {40, 7}, {43, 7}, {44, 8}})
        EXPECT_EQ(controller_.Setting(kRpmTable, static_cast<std::size_t>(entry)), RpmSegmentByte(segment)) << entry;
}
