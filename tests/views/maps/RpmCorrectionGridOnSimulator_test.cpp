// The RPM correction table of generations 4, 7 and 11 against their simulated
// controllers over a pseudo-terminal, on a clock the test steps, fed by the
// map chart's correction-map editor as in the program: the axes a controller
// holds from the factory, cells that show after an edit what the controller
// holds, and the working point's cell following the engine.

#include "Borrowed.h"
#include "FrameKorekcjaOdObrotow.h"

#include "CorrectionGridModel.h"
#include "ControllerIdentity.h"
#include "CorrectionMapEditor.h"
#include "DefinitionOnWireTestSupport.h"
#include "DialogBox.h"
#include "Gen11Controller.h"
#include "Gen4Controller.h"
#include "Gen7Controller.h"
#include "GuiKorekcjaOdObrotow.h"
#include "InputEvents.h"
#include "RecordingPresenter.h"
#include "SteppedWireTestSupport.h"
#include "WireRequests.h"
#include "Zefo_v11.h"
#include "Zefo_v4.h"
#include "Zefo_v7.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QImage>
#include <QStringList>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using zefo::maps::TCorrectionMapEditor;
using zefo::maps::TFrameKorekcjaOdObrotow;
using zefo::maps::TGuiKorekcjaOdObrotow;

namespace {

template <typename Z, typename C, int number>
struct Generation {
    using Definition = Z;
    using Controller = C;
    static constexpr int kNumber = number;
};

// Generation 11 on the board the simulator program gives the brand's model:
// the variant, whose settings the program reads one byte shorter.
class Zefo_v11Variant : public TZefo_v11 {
public:
    template <typename Port>
    Zefo_v11Variant(Port port, const QString& languageFile) : TZefo_v11(std::move(port), languageFile)
    {
        SetVariantFlag(true);
    }
};

using testsupport::Borrowed;

template <typename G>
class RpmGridOnSimulator : protected gentest::ClockHolder<zefo::ManualClock>,
                           public gentest::OnWire<typename G::Definition, typename G::Controller> {
protected:
    using Definition = typename G::Definition;

    RpmGridOnSimulator() : gentest::ClockHolder<zefo::ManualClock>(50000u) {}

    void SetUp() override
    {
        gentest::OnWire<Definition, typename G::Controller>::SetUp();
        // The brand's model, as the simulator program plays it.
        this->controller_.SetIdentity(zefo::IdentityOf(G::kNumber, zefo::SimulatedHardware::Velmor));
        this->controller_.StartThread();
        frame_.SetMap(&editor_.Map());
        frame_.resize(599, 393);
        ASSERT_TRUE(testinput::ShowActive(frame_));
        ASSERT_NO_FATAL_FAILURE(Attach(this->zefo_));
    }

    // The views take a connected controller, which then reads its settings
    // while the program refreshes.
    void Attach(Definition& zefo)
    {
        current_ = &zefo;
        editor_.Bind(zefo);
        frame_.SetVirtualZefo(Borrowed(zefo));
        TVZTransmissionCombinedPacket_v2& read = *zefo.FindPacket(zefo::request::AllSettings);
        read.Send();
        Settle();
        ASSERT_TRUE(read.WasSuccessful());
    }
    // The program connected anew: a definition of its own on the same line
    // reads what the controller holds.
    void Reconnect()
    {
        this->zefo_.Disconnect();
        reconnectedPort_ = std::make_shared<TCommPort_RS232>();
        reconnectedPort_->SetPortName(this->controller_.PortName());
        reconnectedPort_->SetBaud(57600);
        ASSERT_TRUE(reconnectedPort_->Open());
        reconnected_ = std::make_unique<Definition>(reconnectedPort_, QString());
        reconnected_->Setup(nullptr);
        reconnected_->Connect();
        ASSERT_NO_FATAL_FAILURE(Attach(*reconnected_));
    }
    // One refresh of the program: the link, the definition, the map chart's
    // editor, then the table.
    void Cycle()
    {
        current_->GetQueue().Poll();
        current_->GetSecondQueue().Poll();
        current_->Process();
        editor_.PollTimer();
        editor_.Refresh();
        frame_.Process();
    }
    void Run(std::uint32_t ms)
    {
        ASSERT_TRUE(maptest::RunOnSteppedClock(*clock_, *current_, ms, [this] { Cycle(); }));
    }
    void Settle()
    {
        ASSERT_TRUE(maptest::SettleOnSteppedClock(*clock_, *current_, [this] { Cycle(); }));
        for (int i = 0; i < 3; ++i)
            Cycle();
    }

    QString Shown(int column, int row) const
    {
        return frame_.StringGrid()->model()->index(row, column).data(Qt::DisplayRole).toString();
    }
    QStringList ShownCells() const
    {
        QStringList cells;
        for (int row = 1; row <= TGuiKorekcjaOdObrotow::kRows; ++row)
            for (int column = 1; column <= TGuiKorekcjaOdObrotow::kColumns; ++column)
                cells << Shown(column, row);
        return cells;
    }
    // The data cells the table marks as the working point.
    std::vector<std::pair<int, int>> MarkedCells() const
    {
        std::vector<std::pair<int, int>> marked;
        const QAbstractItemModel* const model = frame_.StringGrid()->model();
        for (int row = 1; row <= TGuiKorekcjaOdObrotow::kRows; ++row)
            for (int column = 1; column <= TGuiKorekcjaOdObrotow::kColumns; ++column)
                if (model->index(row, column).data(zefo::maps::TCorrectionGridModel::MarkerRole).toBool())
                    marked.emplace_back(column, row);
        return marked;
    }
    // The colour at the middle of grid cell (column, row), as drawn.
    QColor DrawnCentre(int column, int row) const
    {
        QTableView* const grid = frame_.StringGrid();
        const QImage image = grid->viewport()->grab().toImage();
        return image.pixelColor(grid->visualRect(grid->model()->index(row, column)).center());
    }
    void PressOnGrid(int key, Qt::KeyboardModifiers modifiers)
    {
        testinput::TypeKey(*frame_.StringGrid(), key, {}, modifiers);
    }
    // Types a breakpoint over a header and sends it with Enter.
    void EnterBreakpoint(int column, int row, const QString& text)
    {
        testinput::ClickCell(*frame_.StringGrid(), column, row);
        testinput::TypeText(*frame_.HeaderEditor(), text);
        testinput::TypeKey(*frame_.HeaderEditor(), Qt::Key_Return);
    }
    void SelectOnGrid(int left, int top, int right, int bottom)
    {
        testinput::SelectCells(*frame_.StringGrid(), left, top, right, bottom);
    }

    // Declared before the views, which hold on to it.
    std::shared_ptr<TCommPort_RS232> reconnectedPort_;
    std::unique_ptr<Definition> reconnected_;
    Definition* current_ = nullptr;
    TCorrectionMapEditor editor_;
    TFrameKorekcjaOdObrotow frame_;
};

using RpmCorrectionGenerations = ::testing::Types<Generation<TZefo_v4, zefo::Gen4Controller, 4>,
                                     Generation<TZefo_v7, zefo::Gen7Controller, 7>,
                                     Generation<Zefo_v11Variant, zefo::Gen11VariantController, 11>>;
TYPED_TEST_SUITE(RpmGridOnSimulator, RpmCorrectionGenerations);

} // namespace

// From the factory a controller's address tables put a breakpoint every
// 500 rpm and every millisecond.
TYPED_TEST(RpmGridOnSimulator, TheAxesAreTheControllersFactoryBreakpoints)
{
    for (int row = 1; row <= TGuiKorekcjaOdObrotow::kRows; ++row)
        EXPECT_EQ(this->Shown(0, row).toStdString(), std::to_string((TGuiKorekcjaOdObrotow::kRows - row) * 500))
            << "row " << row;
    std::vector<double> milliseconds;
    for (int ms = 0; ms <= 25; ++ms)
        milliseconds.push_back(ms);
    EXPECT_EQ(this->frame_.Gui().InjectionTimeAxis(), milliseconds);
    EXPECT_EQ(this->editor_.Axes().rows, this->frame_.Gui().RpmAxis()) << "the map chart stands on the same rows";
}

// The controller keeps a correction in steps of 0.78125 %, so a feathered
// raise lands between the steps; once written, the table shows the steps the
// controller keeps, and a new connection reads the same.
TYPED_TEST(RpmGridOnSimulator, AfterAFeatheredEditEveryCellShowsWhatANewConnectionReads)
{
    const QStringList before = this->ShownCells();
    this->frame_.CheckBoxZmieniajSasiednie()->setChecked(true);
    this->frame_.StringGrid()->setFocus();
    this->SelectOnGrid(10, 5, 11, 6);
    for (int press = 0; press < 11; ++press)
        this->PressOnGrid(Qt::Key_Up, Qt::ControlModifier);
    this->SelectOnGrid(14, 8, 14, 8);
    this->PressOnGrid(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    for (int press = 0; press < 3; ++press)
        this->PressOnGrid(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_NE(this->ShownCells(), before) << "the keys changed nothing";
    this->Run(1100);
    this->Settle();
    const QStringList edited = this->ShownCells();

    ASSERT_NO_FATAL_FAILURE(this->Reconnect());
    const QStringList read = this->ShownCells();
    for (int i = 0; i < read.size(); ++i)
        EXPECT_EQ(edited[i].toStdString(), read[i].toStdString())
            << "grid cell (" << i % TGuiKorekcjaOdObrotow::kColumns + 1 << ", " << i / TGuiKorekcjaOdObrotow::kColumns + 1
            << ")";
}

// The working point's cell is marked blue where the engine runs: cylinder 1's
// petrol time picks the column (a breakpoint every millisecond), the engine
// speed the row (every 500 rpm). The simulated engine's petrol time is
// 8 + 6/10 of its manifold pressure in 0.1 ms, the pressure 35 + 60/4000 of
// the speed above 800 rpm in kPa: 4.0 ms at 2100 rpm, 5.9 ms at 4200 rpm.
TYPED_TEST(RpmGridOnSimulator, TheWorkingPointIsMarkedWhereTheEngineRuns)
{
    this->frame_.CheckBoxWyswietlWartosci()->setChecked(false); // no text over the pixel looked at
    const struct {
        int rpm;
        int column;
        int row;
    } points[] = {
        {2100, 5, 9}, // 4 ms, 2000 rpm
        {4200, 6, 5}, // 5 ms, 4000 rpm
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.rpm);
        this->controller_.SetRpm(point.rpm);
        ASSERT_TRUE(this->current_->RequestLiveData());
        this->Settle();
        EXPECT_EQ(this->MarkedCells(), (std::vector<std::pair<int, int>>{{point.column, point.row}}));
        EXPECT_EQ(this->DrawnCentre(point.column, point.row).name().toStdString(), "#0000ff") << "pure blue";
    }
}

// Ctrl+C over a block that takes in the lowest engine speed's row copies a
// value from every cell of it, and Ctrl+V puts it back as it was. Where the
// row holds no corrections (generation 11 on the board with the lambda-probe
// emulation) it takes no selection: the block ends at the row above.
TYPED_TEST(RpmGridOnSimulator, ABlockWithTheBottomRowCopiesEveryValueAndPastesBack)
{
    auto presenter = std::make_shared<apptest::RecordingPresenter>(QString(), [](std::uint32_t) { return zefo::mb::IdOk; });
    DialogBox = std::make_shared<TDialogBox>(presenter);
    const bool uncorrectedRow = TypeParam::kNumber == 11;
    if (uncorrectedRow) {
        ASSERT_EQ(this->Shown(1, 13), QString()) << "the board read with the settings emulates the probe";
    }
    const QStringList before = this->ShownCells();
    this->frame_.StringGrid()->setFocus();
    this->SelectOnGrid(1, 12, 3, uncorrectedRow ? 12 : 13);
    this->PressOnGrid(Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), uncorrectedRow ? 1 : 2);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        for (const QString& field : fields) {
            bool number = false;
            field.toInt(&number);
            EXPECT_TRUE(number) << line.toStdString();
        }
    }
    this->PressOnGrid(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(presenter->boxes.empty()) << presenter->Texts().join(QLatin1Char('|')).toStdString();
    this->Run(1100);
    this->Settle();
    EXPECT_EQ(this->ShownCells(), before);
    DialogBox.reset();
}

// When the controller reports new axes, the cells come with them as the
// controller keeps them: an edit still waiting for its write is dropped, and
// what the write then sends is what the controller holds.
TYPED_TEST(RpmGridOnSimulator, NewAxesBringTheControllersCellsBackOverAnEditNotYetWritten)
{
    constexpr int kEditedCell = 9 + 26 * 8; // grid cell (10, 5)
    const std::uint8_t held = this->controller_.Setting(1210, kEditedCell);
    const QStringList before = this->ShownCells();
    this->frame_.StringGrid()->setFocus();
    this->SelectOnGrid(10, 5, 10, 5);
    this->PressOnGrid(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(this->ShownCells(), before);
    ASSERT_TRUE(this->editor_.WriteTimer().GetEnabled());

    // 4000 rpm (row 5) moved to 4400: the controller's RPM axis changes.
    this->EnterBreakpoint(0, 5, QStringLiteral("4400"));
    this->Settle();
    ASSERT_EQ(this->editor_.Axes().rows[8], 4400.0);
    EXPECT_EQ(this->ShownCells(), before);
    this->Run(2000);
    this->Settle();
    EXPECT_EQ(this->ShownCells(), before);
    EXPECT_EQ(this->controller_.Setting(1210, kEditedCell), held);
}
