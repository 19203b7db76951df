// The RPM correction table's editing on a generation-7 controller without a
// port, through mouse and key events: axis breakpoints typed over their
// headers, the adaptation-lock menu and the deviation shown while Home is
// held.

#include "FrameKorekcjaOdObrotow.h"

#include "CorrectionGridHeadingCheck.h"
#include "EditableMapTestSupport.h"
#include "EditableMap_v2.h"
#include "GuiKorekcjaOdObrotow.h"
#include "InputEvents.h"
#include "KontrolerZefo_v7.h"
#include "PortlessGen2TestSupport.h"
#include "RpmCorrectionGridView.h"
#include "VirtualZefoTransmissionQueue.h"
#include "Zefo_v7.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using zefo::maps::TFrameKorekcjaOdObrotow;

namespace {

class PortlessV7 : public TZefo_v7 {
public:
    PortlessV7() : TZefo_v7(nullptr, {}) {}
};

// Ascending breakpoints: 2500, 3000 and 3500 rpm in grid rows 6, 5 and 4;
// 1.0, 2.5 and 3.0 ms in grid columns 2, 3 and 4.
const std::vector<double> kRpmAxis{0, 300, 600, 900, 1200, 1600, 2000, 2500, 3000, 3500, 4500, 5200, 6000};
const std::vector<double> kTimeAxis{0,  1,  2.5, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                    13, 14, 15,  16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

class RpmCorrectionEditing : public ::testing::Test {
protected:
    RpmCorrectionEditing()
    {
        zefo_->Setup(nullptr);
        zefo_->GetQueue().LockAsSuccess(); // writes only build their frames
        TInfoOFirmware record;
        record.model = 3; // hardware type 3 has the adaptation locks
        Kontroler().SetFirmwareInfo(record);
        Kontroler().UpdateVersionDependentParameters();
        maptest::BuildGrid(map_);
        map_.SetReferencePoints(std::vector<double>(26, 1.0));
        frame_.SetMap(&map_);
        frame_.SetVirtualZefo(zefo_);
        SetAxes();
        frame_.resize(599, 393);
        EXPECT_TRUE(testinput::ShowActive(frame_));
    }
    TKontrolerZefo_v7& Kontroler() { return dynamic_cast<TKontrolerZefo_v7&>(*zefo_->GetKontrolerZefo()); }
    TVirtualZefoScalarParam& Param(unsigned number) { return gentest::ParameterOf<TVirtualZefoScalarParam>(*zefo_, number); }
    // The controller reports these parameters as changed at the next refresh.
    void Report(std::initializer_list<unsigned> numbers)
    {
        for (const unsigned number : numbers)
            Param(number).ForceUpdate();
        frame_.Process();
        for (const unsigned number : numbers)
            Param(number).LatchChangeFlags();
    }
    void SetAxes()
    {
        Kontroler().SetRpmAxisTable(kRpmAxis);
        Kontroler().SetInjectionTimeAxisTable(kTimeAxis);
        Report({705, 706});
    }
    QTableView* Grid() { return frame_.StringGrid(); }
    void Click(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        testinput::ClickCell(*Grid(), column, row, button);
    }
    void Press(QWidget* widget, int key) { testinput::TypeKey(*widget, key); }
    // An entry of the open lock menu clicked.
    void ChooseFromMenu(const char* name)
    {
        QMenu& menu = *frame_.PopupMenu();
        auto* entry = menu.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr) << name;
        testinput::ChooseFromMenu(menu, *entry);
    }
    void Type(const QString& text) { testinput::TypeText(*frame_.HeaderEditor(), text); }
    bool EditorOpen() { return !frame_.HeaderEditor()->isHidden(); }
    void SelectCells(int left, int top, int right, int bottom)
    {
        Grid()->selectionModel()->select(
            QItemSelection(Grid()->model()->index(top, left), Grid()->model()->index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    }
    QColor DrawnAt(int column, int row)
    {
        const QImage image = Grid()->viewport()->grab().toImage();
        return image.pixelColor(Grid()->visualRect(Grid()->model()->index(row, column)).topLeft() + QPoint(1, 1));
    }

    TEditableMap_v2 map_;
    std::shared_ptr<PortlessV7> zefo_ = std::make_shared<PortlessV7>();
    TFrameKorekcjaOdObrotow frame_;
};

} // namespace

namespace {

// A breakpoint typed over a heading, what goes to the controller and what
// the heading then shows.
struct BreakpointCase {
    int column;
    int row;
    QString typed;
    double sent;
    QString shown;
};

} // namespace

TEST_F(RpmCorrectionEditing, EnterSendsTheTypedBreakpointKeptAStepInsideItsNeighbours)
{
    const BreakpointCase cases[] = {
        {0, 5, "3450", 3400, "3400"}, // between 3500 above and 2500 below
        {0, 5, "2000", 2600, "2600"},
        {3, 0, "2", 2.0, "2,0"}, // between 1.0 and 3.0 ms
        {3, 0, ",5", 1.1, "1,1"},
        {3, 0, "2,", 2.0, "2,0"},
        {0, 5, "", 3000, "3000"}, // nothing typed keeps the breakpoint
    };
    for (const BreakpointCase& c : cases) {
        SetAxes();
        Click(c.column, c.row);
        ASSERT_TRUE(EditorOpen()) << c.typed.toStdString();
        EXPECT_EQ(frame_.HeaderEditor()->text(), c.column == 0 ? QStringLiteral("3000") : QStringLiteral("2,5"));
        EXPECT_TRUE(frame_.HeaderEditor()->hasSelectedText()) << "typing replaces the header's text";
        if (c.typed.isEmpty())
            Press(frame_.HeaderEditor(), Qt::Key_Backspace);
        Type(c.typed);
        Press(frame_.HeaderEditor(), Qt::Key_Return);
        EXPECT_FALSE(EditorOpen());
        const std::vector<double> sent = c.column == 0 ? Kontroler().GetRpmAxis() : Kontroler().GetInjectionTimeAxis();
        const std::size_t i = c.column == 0 ? 13u - static_cast<std::size_t>(c.row) : static_cast<std::size_t>(c.column - 1);
        EXPECT_NEAR(sent[i], c.sent, 1e-9) << c.typed.toStdString();
        EXPECT_EQ(frame_.Gui().CellText(c.column, c.row), c.shown) << c.typed.toStdString();
    }
}

// A grid has no type-ahead: characters typed into it, the first ones of the
// texts of the column's other cells and of the row headings among them,
// leave the selected cell where it is and the map as it was.
TEST_F(RpmCorrectionEditing, TypingIntoTheGridMovesNothing)
{
    const auto values = [this] {
        std::vector<double> y;
        for (std::int32_t i = 0; i < map_.GetColumnCount() * map_.GetRowCount(); ++i)
            y.push_back(map_.GetPointY(i));
        return y;
    };
    const std::vector<double> before = values();
    Click(5, 5); // the keys go to the grid
    for (const int column : {0, 3}) {
        Grid()->setCurrentIndex(Grid()->model()->index(5, column));
        SelectCells(column, 5, column, 5);
        const QModelIndex current = Grid()->currentIndex();
        const QModelIndexList selected = Grid()->selectionModel()->selectedIndexes();
        for (int row = 1; row <= 13; ++row) {
            const QString text = Grid()->model()->index(row, column).data().toString();
            if (!text.isEmpty())
                testinput::TypeKey(*Grid(), text.front().toUpper().unicode(), text.left(1));
            EXPECT_EQ(Grid()->currentIndex(), current) << "after " << text.left(1).toStdString();
            EXPECT_EQ(Grid()->selectionModel()->selectedIndexes(), selected);
        }
    }
    EXPECT_EQ(values(), before);
}

TEST_F(RpmCorrectionEditing, OnlyDigitsAndOneCommaCanBeTyped)
{
    Click(3, 0);
    ASSERT_TRUE(EditorOpen());
    Type(QStringLiteral("1a-2,5,x"));
    EXPECT_EQ(frame_.HeaderEditor()->text(), QStringLiteral("12,5"));
}

TEST_F(RpmCorrectionEditing, TheFirstAndLastBreakpointsAndTheCellsOpenNoEditor)
{
    for (const auto& [column, row] : {std::pair{1, 0}, std::pair{26, 0}, std::pair{0, 1}, std::pair{0, 13},
                                      std::pair{0, 0}, std::pair{5, 5}}) {
        Click(column, row);
        EXPECT_FALSE(EditorOpen()) << column << ", " << row;
    }
}

TEST_F(RpmCorrectionEditing, LeavingTheEditorSendsNothing)
{
    const auto rpmSent = Kontroler().GetRpmAxis();
    const auto timeSent = Kontroler().GetInjectionTimeAxis();

    Click(0, 5);
    Type(QStringLiteral("3100"));
    Click(5, 5); // into the grid
    EXPECT_FALSE(EditorOpen());

    Click(3, 0);
    Type(QStringLiteral("9"));
    frame_.CheckBoxWyswietlWartosci()->setFocus(); // to another control
    EXPECT_FALSE(EditorOpen());

    EXPECT_EQ(Kontroler().GetRpmAxis(), rpmSent);
    EXPECT_EQ(Kontroler().GetInjectionTimeAxis(), timeSent);
    EXPECT_EQ(frame_.Gui().CellText(0, 5), QStringLiteral("3000")) << "the header shows what the controller has";
    EXPECT_EQ(frame_.Gui().CellText(3, 0), QStringLiteral("2,5"));
}

// The frame resized with an editor open (its window dragged larger, say):
// the entry goes out as with Enter, kept a step inside its neighbours.
TEST_F(RpmCorrectionEditing, AResizeOfTheFrameSendsTheTypedBreakpointAsEnterDoes)
{
    const BreakpointCase cases[] = {
        {0, 5, "3450", 3400, "3400"}, // between 3500 above and 2500 below
        {3, 0, "2", 2.0, "2,0"},      // between 1.0 and 3.0 ms
    };
    ASSERT_TRUE(testinput::ShowActive(frame_));
    QSize size = frame_.size();
    for (const BreakpointCase& c : cases) {
        SetAxes();
        testinput::ClickCell(*Grid(), c.column, c.row);
        ASSERT_TRUE(frame_.HeaderEditor()->hasFocus()) << c.typed.toStdString();
        testinput::TypeText(*frame_.HeaderEditor(), c.typed);
        size += QSize(40, 20);
        ASSERT_TRUE(testinput::ResizeWindow(frame_, size));
        ASSERT_EQ(frame_.size(), size);
        EXPECT_FALSE(EditorOpen());
        const std::vector<double> sent = c.column == 0 ? Kontroler().GetRpmAxis() : Kontroler().GetInjectionTimeAxis();
        const std::size_t i = c.column == 0 ? 13u - static_cast<std::size_t>(c.row) : static_cast<std::size_t>(c.column - 1);
        EXPECT_NEAR(sent[i], c.sent, 1e-9) << c.typed.toStdString();
        EXPECT_EQ(frame_.Gui().CellText(c.column, c.row), c.shown) << c.typed.toStdString();
    }
}

TEST_F(RpmCorrectionEditing, TheLockMenuLocksTheSelectedCellsAndWritesTheWholeLockMap)
{
    TVirtualZefoScalarParam& locks = Param(1230);
    locks.SetValueAt(0, 1); // an earlier lock: map cell (0, 0), grid cell (1, 13)
    Report({1230});
    SelectCells(3, 4, 4, 5); // map columns 2..3, rows 8..9

    Click(10, 10, Qt::RightButton);
    ASSERT_TRUE(frame_.PopupMenu()->isVisible()) << "a right click opens the menu";
    EXPECT_EQ(Grid()->selectionModel()->selectedIndexes().size(), 4) << "the right click keeps the selection";
    ChooseFromMenu("TurnOffAutoAdaptacje");
    EXPECT_FALSE(frame_.PopupMenu()->isVisible());

    for (int i = 0; i < 338; ++i) {
        const bool locked = i == 0 || ((i / 26 == 8 || i / 26 == 9) && (i % 26 == 2 || i % 26 == 3));
        EXPECT_EQ(locks.GetValueAt(static_cast<unsigned>(i)), locked ? 1 : 0) << i;
    }
    EXPECT_TRUE(frame_.Gui().IsLocked(3, 4));
    EXPECT_FALSE(frame_.Gui().IsLocked(5, 4));
    std::vector<int> selected;
    for (TEditableMapPoint* point : map_.GetSelectedPoints())
        selected.push_back(point->GetIndex());
    EXPECT_EQ(selected, (std::vector<int>{210, 211, 236, 237})) << "the map's selection is the locked cells";

    SelectCells(3, 4, 3, 4);
    Click(10, 10, Qt::RightButton);
    ChooseFromMenu("TurnOnAutoAdaptacje");
    EXPECT_EQ(locks.GetValueAt(236), 0);
    EXPECT_EQ(locks.GetValueAt(237), 1);
}

TEST_F(RpmCorrectionEditing, WithoutTheLockMapARightClickOpensNoMenu)
{
    TInfoOFirmware record;
    record.model = 2; // hardware type 1, without the locks
    Kontroler().SetFirmwareInfo(record);
    Kontroler().UpdateVersionDependentParameters();
    frame_.SetVirtualZefo(zefo_);
    SelectCells(3, 4, 3, 4);
    Click(10, 10, Qt::RightButton);
    EXPECT_FALSE(frame_.PopupMenu()->isVisible());
}

TEST_F(RpmCorrectionEditing, HoldingHomeShowsTheDeviationInTheWorkingPointsCell)
{
    frame_.CheckBoxWyswietlWartosci()->setChecked(false); // the deviation shows all the same
    const auto engine = [this](double time, double rpm) {
        Param(1010).SetValue(time);
        Param(1030).SetValue(rpm);
        Report({1010, 1030});
    };
    // Home counts wherever the keyboard focus is in the window.
    const auto home = [this](QEvent::Type type) {
        if (type == QEvent::KeyPress)
            testinput::PressKeyInWindow(frame_, Qt::Key_Home);
        else
            testinput::ReleaseKeyInWindow(frame_, Qt::Key_Home);
    };
    Param(1310).SetValue(1); // on gas
    engine(5.0, 3000);       // column of 5 ms, row of 3000 rpm
    const int column = frame_.Gui().MarkerColumn();
    const int row = frame_.Gui().MarkerRow();
    ASSERT_EQ(DrawnAt(column, row), QColor(0, 0, 255));

    home(QEvent::KeyPress);
    ASSERT_TRUE(frame_.HomeKeyDown());
    EXPECT_EQ(DrawnAt(column, row), QColor(250, 250, 250)) << "no valid deviation yet: the middle of the scale";
    EXPECT_EQ(Grid()->model()->index(row, column).data().toString(), QString()) << "and no text";

    struct Case {
        double deviation;
        QString text;
        QColor colour;
    };
    for (const Case& c : {Case{4, "4", QColor(250, 200, 200)}, Case{-100, "-99", QColor(0, 180, 0)}}) {
        Param(807).SetValue(c.deviation);
        Param(808).SetValue(1);
        engine(5.0, 3001);
        EXPECT_EQ(Grid()->model()->index(row, column).data().toString(), c.text);
        EXPECT_EQ(DrawnAt(column, row), c.colour) << c.deviation;
    }
    Param(1310).SetValue(0); // on petrol the deviation is 0
    engine(5.0, 3002);
    EXPECT_EQ(Grid()->model()->index(row, column).data().toString(), QStringLiteral("0"));

    home(QEvent::KeyRelease);
    EXPECT_EQ(DrawnAt(column, row), QColor(0, 0, 255));
}

TEST_F(RpmCorrectionEditing, AnotherControllerKeepsNothingOfTheLastOneAndOpensNoEditorBeforeItsAxesCome)
{
    Param(1230).SetValueAt(0, 1);
    Report({1230});
    ASSERT_TRUE(frame_.Gui().IsLocked(1, 13));
    ASSERT_EQ(frame_.Gui().CellText(0, 6), QStringLiteral("2500"));

    auto other = std::make_shared<PortlessV7>();
    other->Setup(nullptr);
    frame_.SetVirtualZefo(other);
    EXPECT_EQ(frame_.Gui().CellText(0, 6), QStringLiteral("3500")) << "the default speeds";
    EXPECT_EQ(frame_.Gui().CellText(3, 0), QString()) << "no injection times before the controller reports them";
    EXPECT_FALSE(frame_.Gui().IsLocked(1, 13));
    Click(0, 6);
    EXPECT_FALSE(EditorOpen()) << "a breakpoint would be sent with an axis this controller never reported";
}

// The breakpoints as "0,0" to "25,0" stay readable at every width the table
// gets: from narrower than the map tab leaves it in an 800x600 window in
// Russian, with the side tabs in three columns (about 540 px; 570 to 580 in
// Polish and English), to wider than a full-HD window gives it.
TEST_F(RpmCorrectionEditing, TheAxisHeadingsStayApartAndInsideTheGridAtEveryWidth)
{
    for (int width = 400; width <= 1700; width += 3) {
        frame_.resize(width, 372);
        const QStringList faults = maptest::HeadingFaults(*Grid());
        ASSERT_TRUE(faults.isEmpty()) << width << " px: " << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Where a heading is wider than its column, it runs into the unlabelled
// columns beside it, painted whole across them, and they show nothing else.
// The grid fits its cell font to its cells, so the widths at which a heading's
// letters reach past its column depend on the font it is painted in: the test
// draws each heading whole on its own, in that font, to see where its letters
// fall, and takes the widest frame at which several of them reach past both
// sides of their columns.
TEST_F(RpmCorrectionEditing, AHeadingWiderThanItsColumnIsPaintedWholeOverItsUnlabelledNeighbours)
{
    const auto& headed = dynamic_cast<const zefo::maps::TCorrectionGridView&>(*Grid());
    const auto& delegate = dynamic_cast<const zefo::maps::TRpmCorrectionDelegate&>(*Grid()->itemDelegate());
    const auto cellOf = [&](int column) { return Grid()->visualRect(Grid()->model()->index(0, column)); };
    // The pixel columns of the heading row (the image's first `rows` rows)
    // holding dark pixels of text.
    const auto inkedColumns = [&](const QImage& image, int rows, int darkest) {
        std::vector<bool> inked(static_cast<std::size_t>(image.width()), false);
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < rows && !inked[static_cast<std::size_t>(x)]; ++y)
                inked[static_cast<std::size_t>(x)] = image.pixelColor(x, y).lightness() < darkest;
        }
        return inked;
    };
    // A heading painted whole, centred over its column, in the grid's font:
    // the heading row of the grid with nothing else in it.
    const auto wholeHeading = [&](int column) {
        const QRect cell = cellOf(column);
        QImage image(Grid()->viewport()->width(), cell.bottom() + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(delegate.HeadingFont());
        painter.setPen(Qt::black);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextDontClip, frame_.Gui().CellText(column, 0));
        return image;
    };
    // The pixel columns left and right of its column where the whole heading
    // is plainly dark.
    constexpr int kPlainlyDark = 64;
    constexpr int kDark = 96;
    const auto overhang = [&](int column) {
        const QRect cell = cellOf(column);
        const std::vector<bool> inked = inkedColumns(wholeHeading(column), cell.bottom() + 1, kPlainlyDark);
        std::vector<int> outside;
        for (int x = 0; x < static_cast<int>(inked.size()); ++x) {
            if (inked[static_cast<std::size_t>(x)] && (x < cell.left() || x > cell.right()))
                outside.push_back(x);
        }
        return outside;
    };
    const auto spills = [&](int column) {
        const QRect cell = cellOf(column);
        if (QFontMetrics(delegate.HeadingFont()).horizontalAdvance(frame_.Gui().CellText(column, 0)) <= cell.width())
            return false;
        const std::vector<int> outside = overhang(column);
        return std::any_of(outside.begin(), outside.end(), [&](int x) { return x < cell.left(); })
            && std::any_of(outside.begin(), outside.end(), [&](int x) { return x > cell.right(); });
    };
    const auto spilling = [&] {
        int count = 0;
        for (int column = 1; column <= zefo::maps::TGuiKorekcjaOdObrotow::kColumns; ++column)
            count += headed.ShowsColumnHeading(column) && spills(column) ? 1 : 0;
        return count;
    };
    int frameWidth = 1000;
    for (frame_.resize(frameWidth, 372); spilling() <= 5 && frameWidth > 300; frame_.resize(frameWidth, 372))
        --frameWidth;
    ASSERT_GT(spilling(), 5) << "no frame width gives headings wider than their columns";

    const QImage image = Grid()->viewport()->grab().toImage();
    const std::vector<bool> inked = inkedColumns(image, cellOf(1).bottom() + 1, kDark);
    const QFontMetrics metrics(delegate.HeadingFont());
    int unlabelled = 0;
    int lastEnd = cellOf(1).left();
    for (int column = 1; column <= zefo::maps::TGuiKorekcjaOdObrotow::kColumns; ++column) {
        const QRect cell = cellOf(column);
        if (!headed.ShowsColumnHeading(column)) {
            ++unlabelled;
            continue;
        }
        const QString text = frame_.Gui().CellText(column, 0);
        const int width = metrics.horizontalAdvance(text);
        const int from = cell.left() + (cell.width() - width) / 2;
        for (int x = lastEnd + 1; x < from - 1; ++x)
            EXPECT_FALSE(inked[static_cast<std::size_t>(x)])
                << "nothing but the headings is written in the row, before " << text.toStdString();
        lastEnd = from + width;
        for (const int x : overhang(column))
            EXPECT_TRUE(inked[static_cast<std::size_t>(x)])
                << text.toStdString() << " reaches " << x << " beside its column " << cell.left() << " to "
                << cell.right() << " at " << frameWidth << " px";
    }
    EXPECT_GT(unlabelled, 5) << frameWidth << " px";
}

