// The trouble-code window as an attach and a language change leave it.

#include "DefinitionOnWireTestSupport.h"
#include "FormBledyOBD.h"
#include "FormRamkaZamrozona.h"
#include "InputEvents.h"
#include "KontrolerAplikacjiMarki.h"
#include "Zefo_v2.h"
#include "Zefo_v3.h"
#include "Zefo_v4.h"

#include "Gen4Controller.h"
#include "ObdAdapter.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Expected geometry after an attach for one grid width. The width also labels every failure
// message, so the two cases in the test can be told apart.
struct Layout {
    int gridWidth;
    int rowHeight;
    int narrowColumn;
    int textColumn;
    QPoint magnifier;
    QPoint questionMark;
    std::vector<QPoint> path;
};

// Checks both grids against one Layout, and both magnifiers and both question marks against their
// shared positions, because an attach lays out the two halves of the window alike. The path must
// match point for point, and the animation must rest at step 0.
void ExpectLayout(const TFormBledyOBD& form, const Layout& expected)
{
    for (QTableWidget* grid : {form.StringGridBledyZarejestrowane, form.StringGridBledyOczekujace}) {
        EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), expected.rowHeight) << expected.gridWidth;
        EXPECT_EQ(grid->columnWidth(0), expected.narrowColumn) << expected.gridWidth;
        EXPECT_EQ(grid->columnWidth(1), expected.narrowColumn) << expected.gridWidth;
        EXPECT_EQ(grid->columnWidth(2), expected.textColumn) << expected.gridWidth;
    }
    for (const QLabel* magnifier : {form.ImageLupkaBledyZarejestrowane, form.ImageLupkaBledyOczekujace})
        EXPECT_EQ(magnifier->pos(), expected.magnifier) << expected.gridWidth;
    for (const QLabel* questionMark : {form.ZnakZapytania1, form.ZnakZapytania2}) {
        EXPECT_EQ(questionMark->pos(), expected.questionMark) << expected.gridWidth;
        // isVisibleTo(parent) looks at the label's own visibility, not at whether the form is
        // shown. That lets this hold on a form that is never shown.
        EXPECT_FALSE(questionMark->isVisibleTo(questionMark->parentWidget()));
    }
    EXPECT_EQ(form.AnimationPath(), expected.path) << expected.gridWidth;
    EXPECT_EQ(form.AnimationStep(), 0);
}

} // namespace

// Worked case: 555 = 370 × 1.5. The magnifier at (160, 190) moves to (240, 285). The path point
// (163, 193) becomes (244.5, 289.5), which truncates to (244, 289).
TEST(FormBledyOBD, AnAttachScalesGridsAndPicturesByTheGridWidth)
{
    const Layout layouts[] = {
        {370, 27, 57, 249, {160, 190}, {160, 160}, {{160, 190}, {163, 193}, {166, 196}, {163, 199}, {157, 196}}},
        // s = 1.5: every coordinate is truncated after scaling.
        {555, 40, 86, 376, {240, 285}, {240, 240}, {{240, 285}, {244, 289}, {249, 294}, {244, 298}, {235, 294}}},
    };
    for (const Layout& layout : layouts) {
        // Each width gets a fresh form, so the first case leaves nothing behind for the second.
        TFormBledyOBD form;
        form.StringGridBledyZarejestrowane->setFixedWidth(layout.gridWidth);
        form.StringGridBledyOczekujace->setFixedWidth(layout.gridWidth);
        // A second attach lays out from scratch and does not lengthen the path.
        form.SetVirtualZefo(std::make_shared<TZefo_v4>(nullptr, QString()));
        form.SetVirtualZefo(std::make_shared<TZefo_v4>(nullptr, QString()));
        ExpectLayout(form, layout);
    }
}

// The form keeps a generation-4 view only while a generation-4 controller is attached. Attaching a
// generation-2 or generation-3 one afterwards clears it to null rather than keeping the old
// pointer.
TEST(FormBledyOBD, TheTextsComeFromTheirKeysAndTheGenerationFourViewFromTheController)
{
    TFormBledyOBD form;
    const auto generation2 = std::make_shared<TZefo_v2>(nullptr, QString());
    const auto generation3 = std::make_shared<TZefo_v3>(nullptr, QString());
    const auto generation4 = std::make_shared<TZefo_v4>(nullptr, QString());
    form.SetVirtualZefo(generation4);
    EXPECT_EQ(form.GetZefoV4(), generation4.get());
    for (const auto& older : {std::shared_ptr<TAVirtualZefo>(generation2), std::shared_ptr<TAVirtualZefo>(generation3)}) {
        form.SetVirtualZefo(older);
        EXPECT_EQ(form.GetZefoV4(), nullptr);
    }

    // Texts are compared with _LANG of their keys, so the test holds whatever language happens to
    // be loaded.
    EXPECT_EQ(form.windowTitle(), _LANG(QStringLiteral("1900")));
    EXPECT_EQ(form.Label1->text(), _LANG(QStringLiteral("1950")));
    EXPECT_EQ(form.Label2->text(), _LANG(QStringLiteral("1951")));
    for (QTableWidget* grid : {form.StringGridBledyZarejestrowane, form.StringGridBledyOczekujace}) {
        ASSERT_NE(grid->horizontalHeaderItem(1), nullptr);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), _LANG(QStringLiteral("1953")));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), _LANG(QStringLiteral("1954")));
        EXPECT_EQ(grid->rowCount(), TFormBledyOBD::kRows);
    }
    // The animation timer is set to 200 ms from construction but runs only while codes are being
    // read.
    EXPECT_FALSE(form.TimerAnimate->isActive());
    EXPECT_EQ(form.TimerAnimate->interval(), 200);
}

// Emitting timeout with a direct connection runs the slot at once, without an event loop.
TEST(FormBledyOBD, TheAnimationStepsBothMagnifiersAlongThePathAndWraps)
{
    TFormBledyOBD form;
    form.SetVirtualZefo(std::make_shared<TZefo_v4>(nullptr, QString()));
    const std::vector<QPoint> path = form.AnimationPath();
    for (int tick = 1; tick <= 6; ++tick) {
        QMetaObject::invokeMethod(form.TimerAnimate, "timeout", Qt::DirectConnection);
        // With five path points, tick % 5 means the first tick moves to path[1], the fifth wraps
        // back to path[0] and the sixth reaches path[1] again. Both magnifiers move together.
        const QPoint expected = path[static_cast<std::size_t>(tick % 5)];
        EXPECT_EQ(form.ImageLupkaBledyZarejestrowane->pos(), expected) << tick;
        EXPECT_EQ(form.ImageLupkaBledyOczekujace->pos(), expected) << tick;
    }
}

TEST(FormBledyOBD, ALanguageChangeReachesTheFreezeFrameWindowAndRebuildsTheCodeTexts)
{
    TFormBledyOBD form;
    // Entry 1 is P0001, since CodeToIndex gives 1 for it.
    EXPECT_EQ(form.CodeTexts().Entries()[1], QString()) << "empty until the first language change";

    // Without a freeze-frame window only the table changes.
    ASSERT_TRUE(FormRamkaZamrozona.isNull());
    // FormRamkaZamrozona is null here, so setting a language only loads the Polish table.
    form.SetLanguageFileName(QStringLiteral("/opt/program/Lang/Polish.lng"));
    const QString polish = form.CodeTexts().Entries()[1];

    TFormRamkaZamrozona freezeFrame;
    // The global points at the local window for this one call and is cleared straight after. That
    // way it never outlives the stack object.
    FormRamkaZamrozona = &freezeFrame;
    form.SetLanguageFileName(QStringLiteral("/opt/program/Lang/English.lng"));
    FormRamkaZamrozona = nullptr;
    // The freeze-frame window receives only the file name, stripped of its directory.
    EXPECT_EQ(freezeFrame.GetLanguageFile(), QStringLiteral("English.lng"));
    EXPECT_NE(form.CodeTexts().Entries()[1], polish);
    EXPECT_EQ(form.CodeTexts().TextOf(u"P0001"), QStringLiteral("Fuel volume regulator: control circuit open"));
    // U has base 30000, so U0100 gives 30000 + 100.
    EXPECT_EQ(TFormBledyOBD::CodeToIndex(u"U0100"), 30100);
}

namespace {

using CodeWindowOnWire = gentest::OnWire<TZefo_v4, zefo::Gen4Controller>;

// Reads one grid row as text. A cell with no item reads as an empty string, so an unfilled row
// compares equal to three empty strings.
QStringList Row(const QTableWidget& grid, int row)
{
    QStringList cells;
    for (int column = 0; column < TFormBledyOBD::kColumns; ++column)
        cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
    return cells;
}

TEST_F(CodeWindowOnWire, RefreshListsTheAdaptersCodesWithTheirTextsAndACodeWithoutIndexWithout)
{
    // The answer decodes in byte pairs: 0x01 0x71 gives P0171 and 0x0A 0x80 gives P0A80. P0A80 has
    // no index, so it gets no text. The zero pair adds no code.
    controller_.Adapter().SetAnswer(3, {0x01, 0x71, 0x0A, 0x80, 0x00, 0x00});
    // 0xC1 0x00 gives U0100, and it is expected in the second grid.
    controller_.Adapter().SetAnswer(7, {0xC1, 0x00});
    controller_.StartThread();
    TFormBledyOBD form;
    form.SetLanguageFileName(QStringLiteral("English.lng"));
    // The aliasing shared_ptr owns nothing, so the form never deletes the fixture's zefo_.
    form.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));

    ASSERT_TRUE(testinput::ShowActive(form));
    testinput::Click(*form.ButtonRefresh);
    // The timer runs from the click until reading ends. Afterwards the magnifier rests at the
    // path's first point again.
    EXPECT_TRUE(form.TimerAnimate->isActive());
    ASSERT_TRUE(RunUntil([&form] { return !form.IsReadingCodes(); }));
    EXPECT_FALSE(form.TimerAnimate->isActive());
    EXPECT_EQ(form.ImageLupkaBledyZarejestrowane->pos(), form.AnimationPath().front());

    const QTableWidget& stored = *form.StringGridBledyZarejestrowane;
    EXPECT_EQ(Row(stored, 0), (QStringList{"1", "P0171", "Mixture too lean, Bank 1"}));
    EXPECT_EQ(Row(stored, 1), (QStringList{"2", "P0A80", ""}));
    // Only two codes came back, so the third row stays blank.
    EXPECT_EQ(Row(stored, 2), (QStringList{"", "", ""}));
    EXPECT_EQ(Row(*form.StringGridBledyOczekujace, 0),
              (QStringList{"1", "U0100", "Lost communication with the engine control module A"}));
}

TEST_F(CodeWindowOnWire, AnAdapterErrorLeavesItsListEmptyAndTheOtherListShown)
{
    // The request for 7 fails every time. The other list is still read and shown, with P0172 in
    // its second row, while the failing list stays blank and the animation still stops.
    controller_.Adapter().InjectFault(7, zefo::ObdAdapter::Fault::Error81, zefo::ObdAdapter::kAlways);
    controller_.StartThread();
    TFormBledyOBD form;
    form.SetLanguageFileName(QStringLiteral("English.lng"));
    form.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo_));

    ASSERT_TRUE(testinput::ShowActive(form));
    testinput::Click(*form.ButtonRefresh);
    ASSERT_TRUE(RunUntil([&form] { return !form.IsReadingCodes(); }));
    EXPECT_EQ(Row(*form.StringGridBledyZarejestrowane, 1)[1], QStringLiteral("P0172"));
    EXPECT_EQ(Row(*form.StringGridBledyOczekujace, 0), (QStringList{"", "", ""}));
    EXPECT_FALSE(form.TimerAnimate->isActive());
}

} // namespace
