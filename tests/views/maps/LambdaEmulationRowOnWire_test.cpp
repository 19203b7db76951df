// The RPM correction map of a generation-11 controller against the simulated
// controller over a pseudo-terminal, edited as the fitter edits it: with the
// mouse and the keys on the map chart's 3D correction view and on the RPM
// correction table, both over the one editor, in one window. Where the board
// emulates the lambda probe, the first row's place holds the emulation's
// settings (0x70 in each of its 26 bytes here): no edit reaches them, neither
// on the controller nor in the map's writes (0xF0 0x3E carries the whole map),
// and both views show that row grey. On another board the row is an
// ordinary row of corrections.

#include "3DViewChanger.h"
#include "Borrowed.h"
#include "ControllerIdentity.h"
#include "CorrectionMapEditor.h"
#include "DefinitionOnWireTestSupport.h"
#include "DialogBox.h"
#include "EditableMap_v2.h"
#include "FrameKorekcjaOdObrotow.h"
#include "FrameWykresMap.h"
#include "Gen11Controller.h"
#include "GuiKorekcjaOdObrotow.h"
#include "GuiWykresMap.h"
#include "InputEvents.h"
#include "MapChart.h"
#include "MapKeyCatcher.h"
#include "MapSeries.h"
#include "QMZefoBitBtn.h"
#include "RecordingPresenter.h"
#include "SteppedWireTestSupport.h"
#include "TColor.h"
#include "WireRequests.h"
#include "Zefo_v11.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

using zefo::maps::TCorrectionMapEditor;
using zefo::maps::TFrameKorekcjaOdObrotow;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned kMap = 1210;
constexpr std::size_t kRowBytes = 26;
constexpr std::uint8_t kHeld = 0x70;
constexpr std::uint8_t kMapWrite = 0x3E;
constexpr std::uint8_t kBoardWithoutEmulation = 4;

// On board 2 the controller's settings image is the variant's, one byte
// shorter, and the board emulates the probe.
template <bool lambdaBoard>
struct Board {
    using Controller = std::conditional_t<lambdaBoard, zefo::Gen11VariantController, zefo::Gen11Controller>;
    static constexpr bool kEmulatesTheProbe = lambdaBoard;
};

template <typename B>
class LambdaRowOnWire : protected gentest::ClockHolder<zefo::ManualClock>,
                        public gentest::OnWire<TZefo_v11, typename B::Controller> {
protected:
    LambdaRowOnWire() : gentest::ClockHolder<zefo::ManualClock>(50000u) {}

    void SetUp() override
    {
        this->zefo_.SetVariantFlag(B::kEmulatesTheProbe);
        gentest::OnWire<TZefo_v11, typename B::Controller>::SetUp();
        zefo::ControllerIdentity identity = zefo::IdentityOf(11, zefo::SimulatedHardware::Velmor);
        if (!B::kEmulatesTheProbe)
            identity.board = kBoardWithoutEmulation;
        this->controller_.SetIdentity(identity);
        for (std::size_t i = 0; i < kRowBytes; ++i)
            this->controller_.SetSetting(kMap, kHeld, i);
        this->controller_.StartThread();
        DialogBox = std::make_shared<TDialogBox>(presenter_);

        auto* const layout = new QHBoxLayout(&window_);
        // Made first, so gone first: the table lets go of the map chart's
        // correction map while the chart still holds it.
        table_ = new TFrameKorekcjaOdObrotow(&window_);
        chart_ = new TFrameWykresMap(&window_);
        layout->addWidget(chart_, 1);
        layout->addWidget(table_, 1);
        window_.resize(1366, 600);
        ASSERT_TRUE(testinput::ShowActive(window_));

        // The views take the controller once it is recognised, as the
        // program hands it over.
        TVZTransmissionCombinedPacket_v2& read = *this->zefo_.FindPacket(zefo::request::AllSettings);
        read.Send();
        ASSERT_NO_FATAL_FAILURE(Settle());
        ASSERT_TRUE(read.WasSuccessful());
        chart_->SetVirtualZefo(testsupport::Borrowed<TAVirtualZefo>(this->zefo_));
        table_->SetMap(Gui().GetCorrectionMap());
        table_->SetVirtualZefo(testsupport::Borrowed<TAVirtualZefo>(this->zefo_));
        attached_ = true;
        // As the application does after an attach: every parameter reports
        // itself once.
        this->zefo_.Refresh();
        ASSERT_NO_FATAL_FAILURE(Settle());
        ASSERT_EQ(Row(), Bytes(kRowBytes, kHeld));
        table_->CheckBoxZmieniajSasiednie()->setChecked(true);
        // As the main window does when its map tab is chosen.
        Gui().ShowMapsView();
    }
    void TearDown() override
    {
        DialogBox.reset();
        gentest::OnWire<TZefo_v11, typename B::Controller>::TearDown();
    }
    ~LambdaRowOnWire() override { GuiWykresMap.reset(); }

    TGuiWykresMap& Gui() { return *GuiWykresMap; }
    TEditableMap_v2& Map() { return *Gui().GetCorrectionMap(); }
    // One refresh of the program: the link, the definition, the map chart,
    // the table, then the events they posted.
    void Cycle()
    {
        this->zefo_.GetQueue().Poll();
        this->zefo_.GetSecondQueue().Poll();
        this->zefo_.Process();
        if (attached_) {
            chart_->Process();
            table_->Process();
        }
        QCoreApplication::processEvents();
    }
    void Settle()
    {
        ASSERT_TRUE(maptest::SettleOnSteppedClock(*clock_, this->zefo_, [this] { Cycle(); }));
        for (int i = 0; i < 3; ++i)
            Cycle();
    }
    // A second and a bit: the map's write goes out and its echo comes back.
    void WaitForTheWrite()
    {
        ASSERT_TRUE(maptest::RunOnSteppedClock(*clock_, this->zefo_, 1100, [this] { Cycle(); }));
        ASSERT_NO_FATAL_FAILURE(Settle());
    }

    // The first row's place as the controller holds it.
    Bytes Row()
    {
        Bytes row;
        for (std::size_t i = 0; i < kRowBytes; ++i)
            row.push_back(this->controller_.Setting(kMap, i));
        return row;
    }
    std::uint8_t Cell(int column, int mapRow)
    {
        return this->controller_.Setting(kMap, static_cast<std::size_t>(column + TCorrectionMapEditor::kColumns * mapRow));
    }
    // The first row's place in every write of the map from request `from` on.
    std::vector<Bytes> RowsWritten(std::size_t from)
    {
        std::vector<Bytes> rows;
        const auto requests = this->controller_.Simulator().Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].size() > 2 + kRowBytes && requests[i][0] == 0xF0 && requests[i][1] == kMapWrite)
                rows.emplace_back(requests[i].begin() + 2, requests[i].begin() + 2 + kRowBytes);
        return rows;
    }
    // What the edit left of the first row: the controller's own bytes, in
    // the controller and in each write, on a board that emulates the probe.
    void ExpectTheRowKept(std::size_t from)
    {
        const std::vector<Bytes> written = RowsWritten(from);
        ASSERT_FALSE(written.empty()) << "the edit was never written";
        for (const Bytes& row : written)
            EXPECT_EQ(row, Bytes(kRowBytes, kHeld));
        EXPECT_EQ(Row(), Bytes(kRowBytes, kHeld));
    }

    // Keys pressed `times` over on `focused`, which must hold the keyboard focus.
    static void Keys(QWidget& focused, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            testinput::TypeKey(focused, key, {}, modifiers);
    }

    QTableView& Grid() { return *table_->StringGrid(); }
    QPoint GridCell(int column, int row) { return Grid().visualRect(Grid().model()->index(row, column)).center(); }

    // The 3D correction view, as the 2D/3D button and the view's button show it.
    void ShowCorrectionView()
    {
        // The chart turns from 2D to 3D in steps of its own timer, each
        // step a repaint of the whole chart: on a loaded machine that takes
        // far longer than the turn's second.
        constexpr int patienceMs = 60000;
        ASSERT_TRUE(QTest::qWaitFor([this] { return chart_->Button3DView->isEnabled(); }, patienceMs));
        testinput::Click(*chart_->Button3DView);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Gui().viewChanger->Is3D() && chart_->Button3DView->isEnabled(); },
                                    patienceMs));
        testinput::Click(*chart_->ButtonShowMapa);
        Settle();
        ASSERT_TRUE(Gui().viewChanger->IsCorrectionMapActive());
    }
    // The middle of the surface's quad between columns c, c + 1 and map
    // rows r, r + 1, on the chart.
    QPointF Quad(int c, int r)
    {
        const TSurfaceSeries& surface = *Gui().Wykres3DMapaKorekcji;
        const auto at = [&](int column, int row) {
            return chart_->ChartMap->ValueToScreen(surface, column + TCorrectionMapEditor::kColumns * row);
        };
        return (at(c, r) + at(c + 1, r) + at(c, r + 1) + at(c + 1, r + 1)) / 4;
    }
    // Every cell of the 3D view selected with the keys, after a click on
    // the surface.
    void SelectEverySurfaceCell()
    {
        testinput::Click(*chart_->ChartMap, Quad(12, 6));
        Keys(*chart_->KlawiaturaWykresuMapa3D_2, Qt::Key_Left, Qt::NoModifier, TCorrectionMapEditor::kColumns);
        Keys(*chart_->KlawiaturaWykresuMapa3D_2, Qt::Key_Up, Qt::NoModifier, TCorrectionMapEditor::kRows);
        Keys(*chart_->KlawiaturaWykresuMapa3D_2, Qt::Key_Right, Qt::ShiftModifier, TCorrectionMapEditor::kColumns);
        Keys(*chart_->KlawiaturaWykresuMapa3D_2, Qt::Key_Down, Qt::ShiftModifier, TCorrectionMapEditor::kRows);
    }

    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t) { return zefo::mb::IdYes; });
    QWidget window_;
    TFrameWykresMap* chart_ = nullptr;
    TFrameKorekcjaOdObrotow* table_ = nullptr;
    bool attached_ = false;
};

using LambdaRowOnTheEmulatingBoard = LambdaRowOnWire<Board<true>>;
using LambdaRowOnAnotherBoard = LambdaRowOnWire<Board<false>>;

} // namespace

// The table's lowest row is grid row 13; grid row 12 is map row 1. One cell
// of it raised with "Change neighbouring cells" ticked feathers the change two
// rows down, into the first row's place, where the board keeps the settings.
TEST_F(LambdaRowOnTheEmulatingBoard, AFeatheredRaiseInTheTableStopsShortOfTheRow)
{
    const std::uint8_t before = Cell(9, 1);
    const std::size_t from = this->RequestCount();
    testinput::Click(*Grid().viewport(), GridCell(10, 12));
    Keys(Grid(), Qt::Key_Up, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite());
    EXPECT_GT(Cell(9, 1), before) << "the raise reached the controller";
    ExpectTheRowKept(from);
}

// Ctrl+A selects every cell the fitter can edit, Ctrl+Up raises them all.
TEST_F(LambdaRowOnTheEmulatingBoard, EveryCellOfTheTableRaisedLeavesTheRow)
{
    const std::uint8_t before = Cell(0, 1);
    const std::size_t from = this->RequestCount();
    testinput::Click(*Grid().viewport(), GridCell(3, 3));
    Keys(Grid(), Qt::Key_A, Qt::ControlModifier);
    Keys(Grid(), Qt::Key_Up, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite());
    EXPECT_GT(Cell(0, 1), before);
    ExpectTheRowKept(from);
}

// A click on the grey row leaves the selection where it was, a drag into it
// stops at the row above; neither Ctrl+Up nor Delete then reaches the row.
TEST_F(LambdaRowOnTheEmulatingBoard, AClickOrADragIntoTheGreyRowSelectsNoneOfIt)
{
    const std::size_t from = this->RequestCount();
    testinput::Click(*Grid().viewport(), GridCell(5, 4));
    testinput::Click(*Grid().viewport(), GridCell(7, 13));
    EXPECT_EQ(Grid().selectionModel()->selectedIndexes(), QModelIndexList{Grid().model()->index(4, 5)});
    Keys(Grid(), Qt::Key_Up, Qt::ControlModifier);
    Keys(Grid(), Qt::Key_Delete);

    testinput::Drag(*Grid().viewport(), GridCell(8, 11), GridCell(9, 13));
    for (const QModelIndex& selected : Grid().selectionModel()->selectedIndexes())
        EXPECT_LE(selected.row(), 12);
    Keys(Grid(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    Keys(Grid(), Qt::Key_Down);
    EXPECT_LE(Grid().currentIndex().row(), 12) << "the arrows stay among the cells that can be edited";
    Keys(Grid(), Qt::Key_Delete);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite());
    ExpectTheRowKept(from);
}

// A block pasted over the row above reaches into the grey row with its
// second line, which lands nowhere.
TEST_F(LambdaRowOnTheEmulatingBoard, APasteReachingIntoTheGreyRowLeavesIt)
{
    const std::size_t from = this->RequestCount();
    testinput::Click(*Grid().viewport(), GridCell(3, 12));
    QGuiApplication::clipboard()->setText(QStringLiteral("5\t6\r\n7\t8\r\n"));
    Keys(Grid(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite());
    EXPECT_EQ(Cell(2, 1), 134) << "5 % is raw 134";
    EXPECT_EQ(Cell(3, 1), 136) << "6 % is raw 136";
    ExpectTheRowKept(from);
}

// The table's clear button and the 3D view's clear the controller's map
// after "486" is answered Yes: every cell but the row's goes to 0 %.
TEST_F(LambdaRowOnTheEmulatingBoard, ClearingTheMapLeavesTheRow)
{
    ASSERT_NO_FATAL_FAILURE(ShowCorrectionView());
    for (QAbstractButton* clear : {static_cast<QAbstractButton*>(table_->findChild<QPushButton*>(QStringLiteral("ButtonKasujMape"))),
                                   static_cast<QAbstractButton*>(chart_->ButtonKasujMapeOdObrotow)}) {
        SCOPED_TRACE(clear->objectName().toStdString());
        ASSERT_TRUE(clear->isVisible());
        testinput::Click(*Grid().viewport(), GridCell(2, 2));
        Keys(Grid(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_NO_FATAL_FAILURE(WaitForTheWrite());
        ASSERT_NE(Cell(1, 11), 128);

        const std::size_t from = this->RequestCount();
        presenter_->boxes.clear();
        testinput::Click(*clear);
        ASSERT_NO_FATAL_FAILURE(Settle());
        ASSERT_EQ(presenter_->boxes.size(), 1u);
        EXPECT_EQ(Cell(1, 11), 128) << "0 % is raw 128";
        ExpectTheRowKept(from);
    }
}

// In the 3D view the keys select every cell that holds a correction and
// raise them; the row keeps its bytes and is drawn grey, flat on the
// multiplier line: the quads of its band (between map rows 0 and 1) take
// the table's grey, those above the correction colours.
TEST_F(LambdaRowOnTheEmulatingBoard, The3DViewRaisesEveryCorrectionAndDrawsTheRowGrey)
{
    ASSERT_NO_FATAL_FAILURE(ShowCorrectionView());
    const std::size_t from = this->RequestCount();
    SelectEverySurfaceCell();
    EXPECT_TRUE(chart_->KlawiaturaWykresuMapa3D_2->hasFocus());
    for (const TEditableMapPoint* point : Map().GetSelectedPoints())
        EXPECT_GE(point->GetRow(), 1);
    EXPECT_EQ(Map().GetSelectedPoints().size(), static_cast<std::size_t>(TCorrectionMapEditor::kPoints - kRowBytes));
    Keys(*chart_->KlawiaturaWykresuMapa3D_2, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite());
    ExpectTheRowKept(from);

    Gui().RedrawCorrectionSurface();
    const TSurfaceSeries& surface = *Gui().Wykres3DMapaKorekcji;
    const zefo::TColor grey = zefo::FromQColor(zefo::ToQColor(zefo::clBtnFace));
    const zefo::TColor raised = Gui().correctionPalette.at(TCorrectionMapEditor::kHalfLevels + 3); // +10 %
    for (int column = 0; column + 1 < TCorrectionMapEditor::kColumns; ++column) {
        EXPECT_EQ(surface.GetValueColor(column + TCorrectionMapEditor::kColumns), grey) << "band of row 0, " << column;
        EXPECT_EQ(surface.GetValueColor(column + 2 * TCorrectionMapEditor::kColumns), raised) << "band of row 1, " << column;
        // The row stands on its column's reference, where a cell of 0 % would.
        const int above = column + TCorrectionMapEditor::kColumns;
        EXPECT_NEAR(Map().GetCorrectedY(above), Map().GetCorrectedY(column) * (1.0 + Map().GetPointY(above) * 0.01), 1e-9)
            << "flat on the line, " << column;
    }
}

// The mouse readout over the grey band (the quads between map rows 0 and 1),
// with the pointer moved as the fitter moves it: a point of the first row
// holds no correction, so, as the table leaves its cell blank, the readout
// names only its place; a point of the row above names its correction. The
// simulated controller's axes put column c at c ms and row r at 500 x r rpm;
// its second row holds raw 128, 0.045 %.
TEST_F(LambdaRowOnTheEmulatingBoard, TheMouseReadoutNamesNoCorrectionOverTheGreyRow)
{
    ASSERT_NO_FATAL_FAILURE(ShowCorrectionView());
    struct PointerAway {
        ~PointerAway() { QCursor::setPos(5000, 5000); }
    } away;
    // The pointer inside the quad between map rows `quadRow` and
    // `quadRow` + 1 at column 4, nearer to the point (4, row) than to the
    // quad's other corners. The grey band is the quad row 0: over it no
    // correction is named, whichever corner is nearest.
    const struct {
        int quadRow;
        int row;
        QString readout;
    } cases[] = {
        {0, 0, QStringLiteral("4.0[ms] 0[rpm]")},
        {0, 1, QStringLiteral("4.0[ms] 500[rpm]")},
        {1, 1, QStringLiteral("4.0[ms] 500[rpm] 0[%]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "quad row " << c.quadRow << ", point row " << c.row);
        const QPointF corner = chart_->ChartMap->ValueToScreen(*Gui().Wykres3DMapaKorekcji,
                                                               4 + TCorrectionMapEditor::kColumns * c.row);
        const QPointF pointer = corner + (Quad(4, c.quadRow) - corner) * 0.3;
        QCursor::setPos(chart_->ChartMap->mapToGlobal(pointer.toPoint()));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            Cycle();
            return Gui().mouseReadoutText == c.readout;
        })) << "the readout reads " << Gui().mouseReadoutText.toStdString();
    }
}

// On a board without the emulation the first row is a row like the others:
// Ctrl+A takes it in and Ctrl+Up raises it.
TEST_F(LambdaRowOnAnotherBoard, TheFirstRowIsEditedAsAnyOther)
{
    testinput::Click(*Grid().viewport(), GridCell(3, 3));
    Keys(Grid(), Qt::Key_A, Qt::ControlModifier);
    Keys(Grid(), Qt::Key_Up, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite());
    EXPECT_EQ(Row(), Bytes(kRowBytes, kHeld + 1));
    for (const Bytes& row : RowsWritten(0))
        EXPECT_EQ(row, Bytes(kRowBytes, kHeld + 1));
}
