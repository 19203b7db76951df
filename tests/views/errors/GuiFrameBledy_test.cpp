/*
 * Tests the error page's logic against a stub definition. Each test reports error values on the
 * stub, then calls Refresh, which runs the logic's Process and then ends the stub's cycle. The
 * logic fills three trees (current errors, recorded errors and messages), the help text and the
 * tab colour. It raises OnListsChanged, whose calls the fixture counts in notifications. The
 * controls are handed over in the constructor, and the stub is attached only through Attach, so
 * each test chooses when the logic first sees it.
 */
#include "BrandTestSupport.h"
#include "ErrorStubs.h"
#include "GuiFrameBledy.h"
#include "InputEvents.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Registers the error parameters, the recorded-error list and the language texts, and lays the
// controls out on one page so that focus and keyboard tests can reach them.
class ErrorListTest : public ::testing::Test {
protected:
    ErrorListTest()
    {
        // The help key's text holds several lines separated by ';', and the "HelpForError" text's
        // %s takes the node's text; the help tests expect both.
        brand->AddLanguage("en",
            {{"Par1500_V1", "Injector error"}, {"Par1502_V1", "Voltage error"},
                {"Par1506_V1", "No petrol injector signal"}, {"HelpForError_0_17", "Check the wiring;Check the fuse"},
                {"HelpForError", "Help for: %s"}, {"Par1501_V1", "Injection time too long"},
                {"Par1511_V1", "Service due"}, {"48", "Emergency start limit reached"}, {"1111", "Petrol since error"},
                {"1113", "Gas since error"}});
        brand->SetLanguageFile("en");
        zefo->AddError(1500, "Par1500_V1", "HelpForError_0_17");
        // Injector flags: number - 1520 is the injector number shown in the group node, so 1523
        // and 1527 show as "3 7".
        for (unsigned number = 1521; number <= 1528; ++number)
            zefo->AddError(number);
        zefo->AddError(1502, "Par1502_V1");
        zefo->AddError(1506, "Par1506_V1");
        zefo->AddError(1501);
        zefo->AddError(1511);
        zefo->AddError(1512);
        records = &zefo->AddErrorList(80);
        // Each control must be set before Attach, because the logic writes into these controls as
        // soon as it processes.
        logic.SetControls(&current, &recorded, &help, &clear, &messages);
        auto* row = new QHBoxLayout(&page);
        for (QWidget* control : std::initializer_list<QWidget*>{&current, &recorded, &messages, &help, &clear})
            row->addWidget(control);
        page.resize(900, 300);
        logic.OnListsChanged.AddNotifyEvent(this, &ErrorListTest::CountNotification);
    }

    void Attach() { logic.SetVirtualZefo(zefo); }
    void CountNotification(TObject*) { ++notifications; }
    // Looks the parameter up by number; the dynamic_cast on a reference throws std::bad_cast if
    // the parameter is not a ReportedError.
    ReportedError& Error(unsigned number)
    {
        TAVirtualZefoScalarParam* scalar = nullptr;
        zefo->GetScalarParam(number, scalar);
        return dynamic_cast<ReportedError&>(*scalar);
    }
    // Process has to come before EndCycle so the logic sees this cycle's reports; a second Refresh
    // with no new report leaves the trees alone (see the first test).
    void Refresh()
    {
        logic.Process();
        zefo->EndCycle();
    }
    static QStringList Texts(const QTreeWidget& tree)
    {
        QStringList texts;
        for (int row = 0; row < tree.topLevelItemCount(); ++row)
            texts << tree.topLevelItem(row)->text(0);
        return texts;
    }

    ScopedTestBrand brand;
    std::shared_ptr<ErrorZefo> zefo = std::make_shared<ErrorZefo>();
    ReportedErrorList* records = nullptr;
    // The page's controls side by side, made before them so gone after them.
    QWidget page;
    QTreeWidget current;
    QTreeWidget recorded;
    QTreeWidget messages;
    QPlainTextEdit help;
    QPushButton clear;
    // Declared after the controls it holds pointers to, so it is destroyed before them.
    TGuiFrameBledy logic;
    int notifications = 0;
};

// Single errors come first even when reported later, and each flagged gas injector joins the one
// group node after its leading error's text.
TEST_F(ErrorListTest, FlaggedGasInjectorsShareOneNodeAfterTheSingleErrors)
{
    Attach();
    Error(1500).Report(1.0);
    Error(1523).Report(1.0);
    Error(1527).Report(1.0);
    Error(1502).Report(1.0);
    Refresh();

    EXPECT_EQ(Texts(current), (QStringList{"Voltage error", "Injector error 3 7"}));
    EXPECT_EQ(current.topLevelItem(1)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(notifications, 1);

    Refresh(); // nothing changed: no rebuild
    EXPECT_EQ(notifications, 1);
}

// Re-attaching between cases gives the logic a fresh start; a group node shows only when both its
// leading error and an injector flag are set.
TEST_F(ErrorListTest, AGroupNodeNeedsItsLeadingErrorAndAnInjectorFlag)
{
    struct Case {
        const char* name;
        double leading;
        bool injectorFlagged;
    };
    for (const Case& c : {Case{"leading error only", 1.0, false}, Case{"flag only", 0.0, true}}) {
        Attach();
        Error(1500).Report(c.leading);
        Error(1524).Report(c.injectorFlagged ? 1.0 : 0.0);
        Refresh();
        EXPECT_TRUE(Texts(current).isEmpty()) << c.name;
    }
    // Without petrol-injector flags (before generation 11) the petrol group never
    // shows.
    Attach();
    Error(1506).Report(1.0);
    Refresh();
    EXPECT_TRUE(Texts(current).isEmpty());
}

// Limit 1355 and count 1356: the limit message is listed once the count reaches the limit (2 below
// 3 shows nothing, 3 of 3 shows it), after the other messages and in olive.
TEST_F(ErrorListTest, MessagesNeedTheirTextAndTheEmergencyStartLimit)
{
    auto& limit = zefo->AddLimit(1355);
    auto& count = zefo->AddError(1356);
    Attach();
    Error(1511).Report(1.0);
    Error(1512).Report(1.0); // the language has no text for it
    limit.Report(3.0);
    count.Report(2.0);
    Refresh();
    EXPECT_EQ(Texts(messages), QStringList{"Service due"});

    count.Report(3.0);
    Refresh();
    EXPECT_EQ(Texts(messages), (QStringList{"Service due", "Emergency start limit reached"}));
    const int before = notifications;
    Refresh(); // while the limit is reached the list is rebuilt on every pass
    EXPECT_EQ(Texts(messages), (QStringList{"Service due", "Emergency start limit reached"}));
    EXPECT_EQ(notifications, before + 1);
    EXPECT_EQ(messages.topLevelItem(1)->foreground(0).color(), QColor(128, 128, 0));
}

// Disable code 0 with raw byte 0 decodes to a disabled limit, so even a count of 5 over a limit of
// 0 lists nothing.
TEST_F(ErrorListTest, ADisabledEmergencyStartLimitGivesNoMessage)
{
    auto& limit = zefo->AddLimit(1355);
    auto& count = zefo->AddError(1356);
    limit.SetDisableCode(0);
    limit.SetRawByte(0, 0);
    limit.DecodeRawData();
    ASSERT_FALSE(limit.IsParamEnabled());
    Attach();
    limit.Report(0.0);
    count.Report(5.0);
    Refresh();
    EXPECT_TRUE(Texts(messages).isEmpty());
}

// 1501 has a text but no help key, so selecting its message empties the help instead of keeping
// the previous one.
TEST_F(ErrorListTest, SelectingANodeShowsItsHelpUnlessTheHelpIsMissing)
{
    Attach();
    Error(1500).Report(1.0);
    Error(1522).Report(1.0);
    Error(1501).Report(1.0);
    Refresh();

    current.setCurrentItem(current.topLevelItem(0));
    EXPECT_EQ(help.toPlainText(), "Help for: Injector error 2\nCheck the wiring\nCheck the fuse");

    messages.setCurrentItem(messages.topLevelItem(0));
    EXPECT_EQ(help.toPlainText(), "");
}

TEST_F(ErrorListTest, EnteringATreeShowsTheHelpOfTheNodeSelectedInIt)
{
    Attach();
    Error(1500).Report(1.0);
    Error(1522).Report(1.0);
    // A record is code, label, text, help and injector flags; the help here is a single line, with
    // nothing to split.
    records->Report({{4, {}, "Low pressure", "Check the reducer", {}}});
    Refresh();
    current.setCurrentItem(current.topLevelItem(0));
    recorded.setCurrentItem(recorded.topLevelItem(0));
    ASSERT_EQ(help.toPlainText(), "Help for: Low pressure\nCheck the reducer");

    // The fitter tabs back from the recorded tree into the current one.
    ASSERT_TRUE(testinput::ShowActive(page));
    recorded.setFocus();
    // Back-tab from the recorded tree must land in the current tree and show the help of the node
    // already selected there, not of the one chosen last.
    testinput::TypeKey(recorded, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    ASSERT_TRUE(current.hasFocus());
    EXPECT_EQ(help.toPlainText(), "Help for: Injector error 2\nCheck the wiring\nCheck the fuse");
}

// Rebuilding a tree that has a selected node but not the focus leaves the
// help text shown: emptying a tree chooses no node.
TEST_F(ErrorListTest, RebuildingATreeWithoutTheFocusKeepsTheHelpText)
{
    Attach();
    Error(1500).Report(1.0);
    Error(1522).Report(1.0);
    Error(1501).Report(1.0);
    records->Report({{4, {}, "Low pressure", "Check the reducer", {}}});
    Refresh();
    const struct {
        const char* tree;
        QTreeWidget& shown;
        std::function<void()> rebuild;
    } cases[] = {
        {"current errors", current, [this] { Error(1502).Report(1.0); }},
        {"recorded errors", recorded, [this] { records->Report({{4, {}, "Low pressure", "Check the reducer", {}}, {7, {}, "Voltage", "", {}}}); }},
        {"messages", messages, [this] { Error(1511).Report(1.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        // A node selected in the tree at hand, then the help of one in another.
        c.shown.setCurrentItem(c.shown.topLevelItem(0));
        // The other tree is the recorded one unless the tree under test is the recorded one, so
        // the help shown always comes from another tree.
        QTreeWidget& other = &c.shown == &recorded ? current : recorded;
        // Clearing first makes selecting the last node a real change, so its help is shown even if
        // that node was already current.
        other.setCurrentItem(nullptr);
        other.setCurrentItem(other.topLevelItem(other.topLevelItemCount() - 1));
        const QString shown = help.toPlainText();
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_FALSE(c.shown.hasFocus());
        const int rebuilt = notifications;
        // Each rebuild adds an entry to the tree under test, which must raise a notification
        // without replacing the other tree's help.
        c.rebuild();
        Refresh();
        ASSERT_GT(notifications, rebuilt) << "the tree was rebuilt";
        EXPECT_EQ(help.toPlainText(), shown);
    }
}

// No colour with nothing listed, olive with messages only, red as soon as there is a current
// error, even while a message is also listed.
TEST_F(ErrorListTest, TheTabIsRedWithCurrentErrorsAndOliveWithMessagesOnly)
{
    Attach();
    EXPECT_FALSE(logic.TabColour().has_value());
    Error(1501).Report(1.0);
    Refresh();
    EXPECT_EQ(logic.TabColour(), QColor(128, 128, 0));
    Error(1502).Report(1.0);
    Refresh();
    EXPECT_EQ(logic.TabColour(), QColor(255, 0, 0));
}

TEST_F(ErrorListTest, RecordedErrorsListTheirLabelTextAndFlaggedInjectors)
{
    Attach();
    // Flag i set means injector i + 1, so {false, true, true} appends " 2 3"; the label is written
    // in front of the text as given.
    records->Report({{1, "", "Voltage", "", {}}, {0, "GI-001 ", "Injector", "Check the wiring", {false, true, true}},
        {5, "", "Pressure", "", {}}});
    Refresh();
    EXPECT_EQ(Texts(recorded), (QStringList{"Voltage", "GI-001 Injector 2 3", "Pressure"}));
    EXPECT_EQ(recorded.topLevelItem(1)->foreground(0).color(), QColor(128, 0, 0));
    // One report and one refresh are expected to raise three notifications.
    EXPECT_EQ(notifications, 3);
}

// The clear button clears only the current errors in the controller: the
// recorded errors stay listed, and the tab learns of the emptied lists.
TEST_F(ErrorListTest, ClearingEmptiesTheCurrentListsAndKeepsTheRecordedOnes)
{
    Attach();
    Error(1502).Report(1.0);
    Error(1511).Report(1.0);
    records->Report({{1, "", "Voltage", "", {}}});
    Refresh();
    const int before = notifications;

    ASSERT_TRUE(testinput::ShowActive(page));
    // The lists empty on the click itself, with no Refresh; 1502 is still reported, yet it returns
    // only once it is reported again.
    testinput::Click(clear);
    EXPECT_TRUE(Texts(current).isEmpty());
    EXPECT_TRUE(Texts(messages).isEmpty());
    EXPECT_EQ(Texts(recorded), QStringList{"Voltage"});
    EXPECT_GT(notifications, before);
    EXPECT_FALSE(logic.TabColour().has_value());

    Refresh(); // nothing changed: the lists stay empty
    EXPECT_TRUE(Texts(current).isEmpty());
    Error(1502).Report(1.0);
    Refresh();
    EXPECT_EQ(Texts(current), QStringList{"Voltage error"});
}

} // namespace

namespace {

// Generation 11 keeps a snapshot of the moment an error was recorded.
class FreezeFrameTest : public ErrorListTest {
protected:
    // Adds the snapshot's parameters, gives the logic a channel lookup that names only 1030, and
    // lists code 5 twice (rows 0 and 2) around code 0 (row 1).
    FreezeFrameTest()
    {
        for (unsigned number : {2990u, 2991u, 600u, 601u, 3600u, 3601u, 3030u, 3111u})
            zefo->AddError(number);
        logic.SetChannelLookup([](unsigned number) -> std::optional<std::pair<QString, QColor>> {
            if (number == 1030)
                return std::pair{QStringLiteral("RPM [x1000]"), QColor(Qt::darkCyan)};
            return std::nullopt;
        });
        Attach();
        records->Report({{5, "", "Pressure", "Check the sensor", {}}, {0, "", "Injector", "", {true}},
            {5, "", "Pressure", "Check the sensor", {}}});
        Refresh();
    }

    // 2990 is reported last, after the values it makes valid. Petrol: (7200 - 3600) / 72 = 50.0
    // km; gas now (100) is below gas at the error (500), which gives 0.0 km.
    void ReportFreezeFrame(double errorNumber)
    {
        Error(2991).Report(errorNumber);
        Error(3030).Report(2450.0);
        Error(600).Report(7200.0);
        Error(3600).Report(3600.0);
        Error(601).Report(100.0);
        Error(3601).Report(500.0);
        Error(2990).Report(1.0);
        Refresh();
    }
    static QStringList ChildTexts(const QTreeWidgetItem& parent)
    {
        QStringList texts;
        for (int row = 0; row < parent.childCount(); ++row)
            texts << parent.child(row)->text(0);
        return texts;
    }
};

TEST_F(FreezeFrameTest, TheLinesGoUnderTheLatestRecordOfTheError)
{
    ReportFreezeFrame(5);
    // The RPM channel's name reads thousands, and so does its value.
    const QStringList lines{"RPM [x1000] - 2.45", "1111 - 0", "Petrol since error 50.0 [km]", "Gas since error 0.0 [km]"};
    EXPECT_EQ(ChildTexts(*recorded.topLevelItem(2)), lines);
    // The snapshot goes only under the latest record of code 5, row 2, and never under row 0.
    EXPECT_EQ(recorded.topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(recorded.topLevelItem(2)->child(0)->foreground(0).color(), QColor(Qt::darkCyan));
    EXPECT_EQ(recorded.topLevelItem(2)->child(2)->foreground(0).color(), QColor(0, 0, 255));

    // A child line shows the help of its error.
    recorded.setCurrentItem(recorded.topLevelItem(2)->child(0));
    EXPECT_EQ(help.toPlainText(), "Help for: Pressure\nCheck the sensor");
}

// Lines already under a record do not shift where the next frame's lines go.
TEST_F(FreezeFrameTest, ASecondFrameFindsItsRecordAmongTheTopLevelNodes)
{
    ReportFreezeFrame(0);
    // Code 0's four lines under row 1 must not move code 5's lines off row 2.
    ReportFreezeFrame(5);
    EXPECT_EQ(recorded.topLevelItem(1)->childCount(), 4);
    EXPECT_EQ(recorded.topLevelItem(2)->childCount(), 4);
}

TEST_F(FreezeFrameTest, AnInvalidFrameOrAnUnknownErrorAddsNothing)
{
    Error(2991).Report(5.0);
    // With 2990 at 0 the frame is invalid; the later frame names code 9, which has no record, so
    // neither adds a line.
    Error(2990).Report(0.0);
    Refresh();
    ReportFreezeFrame(9);
    for (int row = 0; row < recorded.topLevelItemCount(); ++row)
        EXPECT_EQ(recorded.topLevelItem(row)->childCount(), 0);
}

} // namespace
