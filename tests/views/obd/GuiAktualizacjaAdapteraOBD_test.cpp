// The OBD adapter update window: the search for the adapter, the lists it
// shows, the notice of a needed adapter update and the lost link.

#include "DefinitionOnWireTestSupport.h"
#include "FormAktualizacjaAdapteraOBD.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v4TestSupport.h"
#include "RecordingPresenter.h"

#include "DialogBox.h"
#include "Gen4Controller.h"
#include "ObdAdapter.h"
#include "Zefo_v3.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adapter images as a test lists them; archives are not read.
class ListedImages : public TAAdapterImageReader {
public:
    // One image as the reader reports it. Each getter below returns a field by index through At.
    struct Image {
        int model;
        QString identity;
        QDateTime date;
        QString version;
    };

    // The mask and the scanned folders are recorded, so a test can check what the window asked the
    // reader for.
    void SetMask(const QString& mask) override { this->mask = mask; }
    void ScanDirectory(const QString& folder) override { folders << folder; }
    // ProcessAll only counts its calls and succeeds. A search that fails therefore leaves
    // processed at 0.
    bool ProcessAll(TAVirtualZefo*) override
    {
        ++processed;
        return true;
    }
    int GetImageCount() const override { return static_cast<int>(images.size()); }
    int GetModelCode(int n) const override { return At(n).model; }
    QString GetIdentityText(int n) const override { return At(n).identity; }
    QDateTime GetImageDate(int n) const override { return At(n).date; }
    QString GetVersionText(int n) const override { return At(n).version; }
    std::vector<std::uint8_t> GetImage(int) const override { return {}; }

    std::vector<Image> images;
    QString mask;
    QStringList folders;
    int processed = 0;

protected:
    // The archive, list and sort steps do nothing, so images hold exactly what the test put there,
    // in that order.
    bool ParseArchive(TAVirtualZefo*) override { return false; }
    void BuildImageLists() override {}
    void SortImages() override {}

private:
    // vector::at throws std::out_of_range for any index the window asks for beyond images.
    const Image& At(int n) const { return images.at(static_cast<std::size_t>(n)); }
};

// The adapter's update mode as a test sets it; nothing goes on the line.
class ModeKontroler : public TKontrolerZefo_v4 {
public:
    // Every call is recorded in order and mirrored into active. A test can see when the window
    // turned the mode on and off, then set active and accepted itself.
    void SetAdapterUpdateMode(bool on) override
    {
        modeCalls.push_back(on);
        active = on;
    }
    bool IsAdapterUpdateModeActive() override { return active; }
    // The window reads accepted through this call once the mode has ended.
    bool IsAdapterUpdateModeRequested() override { return accepted; }

    std::vector<bool> modeCalls;
    bool active = false;
    bool accepted = false;
};
using ModeZefo = gen4test::ZefoForTests<TZefo_v4, ModeKontroler>;

// The aliasing constructor with an empty owner yields a pointer that deletes nothing. The object
// must outlive every use, which is why tests re-attach the fixture's controller before a local one
// goes out of scope.
std::shared_ptr<TAVirtualZefo> NotOwned(TAVirtualZefo& zefo)
{
    return std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo);
}

// Returns an empty string for a cell with no item.
QString Cell(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

class AdapterWindow : public ::testing::Test {
protected:
    AdapterWindow()
    {
        // Every box gets IdOk. The destructor drops the presenter, so it does not reach later
        // tests.
        DialogBox = std::make_shared<TDialogBox>(presenter_);
        auto reader = std::make_unique<ListedImages>();
        // The raw pointer stays valid after ownership moves into the form, for as long as form_
        // lives.
        reader_ = reader.get();
        form_.Gui().SetReader(std::move(reader));
        form_.Gui().SetFirmwareFolder(QStringLiteral("/opt/program/Firmware/"));
    }
    ~AdapterWindow() override { DialogBox.reset(); }

    ModeKontroler& K() { return *linked_.zefo->kontroler; }
    // Attaches the fixture's controller without handing over ownership.
    void Attach() { form_.SetVirtualZefo(NotOwned(*linked_.zefo)); }
    // The window opens and searches; the adapter's mode then ends as given.
    void SearchEndsWith(bool accepted)
    {
        form_.show();
        // An ASSERT here returns only from this void helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(form_.Gui().IsSearchRunning());
        // Clearing active ends the adapter mode; accepted decides whether the search counts as
        // answered.
        K().active = false;
        K().accepted = accepted;
        form_.Process();
    }

    std::shared_ptr<apptest::RecordingPresenter> presenter_ =
        std::make_shared<apptest::RecordingPresenter>(QStringLiteral("test"), [](std::uint32_t) { return zefo::mb::IdOk; });
    gen4test::Linked<ModeZefo> linked_;
    // Declared after linked_, form_ is destroyed first, so it never outlives the controller it
    // points at.
    TFormAktualizacjaAdapteraOBD form_;
    ListedImages* reader_ = nullptr;
};

TEST_F(AdapterWindow, TheSearchWaitsBehindThePanelAndAnAnswerShowsTheAdapterAndItsImages)
{
    reader_->images = {{1, QStringLiteral("1.2"), QDateTime(QDate(2024, 3, 1), QTime(10, 0)), QStringLiteral("3.8")},
                       {2, QStringLiteral("2.2"), QDateTime(QDate(2023, 5, 9), QTime(8, 30)), QStringLiteral("3.1")}};
    linked_.zefo->Receive(2100, {0});
    linked_.zefo->Receive(2112, {4});
    linked_.zefo->Receive(2110, {3});
    linked_.zefo->Receive(2111, {7});
    Attach();

    // Showing the window starts the search. The wait panel covers both groups, and the mode is
    // turned on exactly once.
    form_.show();
    EXPECT_TRUE(form_.PanelProszeCzekac->isVisible());
    EXPECT_FALSE(form_.GroupBox1->isVisible());
    EXPECT_FALSE(form_.GroupBox2->isVisible());
    EXPECT_EQ(K().modeCalls, std::vector<bool>{true});
    K().active = true;
    form_.Process();
    EXPECT_TRUE(form_.Gui().IsSearchRunning()) << "the adapter has not answered yet";

    // With the mode ended and accepted, the search stops and the mode is turned off. The panel
    // gives way to both groups, and no box is shown.
    K().active = false;
    K().accepted = true;
    form_.Process();
    EXPECT_FALSE(form_.Gui().IsSearchRunning());
    EXPECT_EQ(K().modeCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(form_.isVisible());
    EXPECT_FALSE(form_.PanelProszeCzekac->isVisible());
    EXPECT_TRUE(form_.GroupBox1->isVisible());
    EXPECT_TRUE(form_.GroupBox2->isVisible());
    EXPECT_TRUE(presenter_->boxes.empty());

    TAVirtualZefoParamWithString* names = nullptr;
    ASSERT_TRUE(linked_.zefo->GetParamWithString(2100, names));
    // The first row shows the name of parameter 2100's value in column 0 and an empty third
    // column, whose header is empty too.
    const QStringList adapterRow{names->GetCurrentValueName(), QStringLiteral("0.4"), QString(), QStringLiteral("3.7")};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(Cell(*form_.DrawGrid1, 0, column), adapterRow[column]) << column;
    EXPECT_EQ(form_.DrawGrid1->horizontalHeaderItem(2)->text(), QString());
    // At the design width the columns take their shares of it, the last the rest.
    for (QTableWidget* grid : {form_.DrawGrid1, form_.DrawGrid2}) {
        const int widths[] = {163, 74, 157, 189};
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(grid->columnWidth(column), widths[column]) << column;
        EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 18);
    }
    EXPECT_EQ(form_.DrawGrid2->horizontalHeaderItem(2)->text(), _LANG(QStringLiteral("1010_3")));

    // Two images give two rows in the order the reader lists them. Columns hold the model's name,
    // the identity, a date whose format is not pinned, and the version.
    ASSERT_EQ(form_.DrawGrid2->rowCount(), 2);
    EXPECT_EQ(Cell(*form_.DrawGrid2, 1, 0), names->GetValueName(2));
    EXPECT_EQ(Cell(*form_.DrawGrid2, 1, 1), QStringLiteral("2.2"));
    EXPECT_FALSE(Cell(*form_.DrawGrid2, 1, 2).isEmpty());
    EXPECT_EQ(Cell(*form_.DrawGrid2, 0, 3), QStringLiteral("3.8"));
    // The reader is given the "*.fpg" mask and only the firmware folder set in the fixture.
    EXPECT_EQ(reader_->mask, QStringLiteral("*.fpg"));
    EXPECT_EQ(reader_->folders, QStringList{QStringLiteral("/opt/program/Firmware/")});
    EXPECT_TRUE(form_.ButtonAktualizuj->isEnabled());
}

// With no images the list keeps one blank row and the update button stays off. Later, 120 images
// are cut to 99 rows.
TEST_F(AdapterWindow, TheImageListHoldsAtMostNinetyNineAndNoImageLeavesTheUpdateButtonOff)
{
    Attach();
    ASSERT_NO_FATAL_FAILURE(SearchEndsWith(true));
    EXPECT_EQ(form_.DrawGrid2->rowCount(), 1);
    EXPECT_EQ(Cell(*form_.DrawGrid2, 0, 1), QString());
    EXPECT_FALSE(form_.ButtonAktualizuj->isEnabled());

    reader_->images.assign(120, {1, QStringLiteral("1.1"), QDateTime(QDate(2024, 1, 1), QTime()), QStringLiteral("1.0")});
    // FillLists can run again after the search and refills the list from the reader.
    form_.Gui().FillLists();
    EXPECT_EQ(form_.DrawGrid2->rowCount(), 99);
    EXPECT_TRUE(form_.ButtonAktualizuj->isEnabled());
}

// A search with no answer shows the 1041 box, hides the window and processes no images.
TEST_F(AdapterWindow, NoAnswerSaysSoAndClosesTheWindowAndClosingItEndsTheSearchSilently)
{
    Attach();
    ASSERT_NO_FATAL_FAILURE(SearchEndsWith(false));
    EXPECT_EQ(presenter_->Texts(), QStringList{_LANG(QStringLiteral("1041"))});
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(reader_->processed, 0);

    // The fitter closes the window while the adapter is still searched for.
    form_.show();
    ASSERT_TRUE(form_.Gui().IsSearchRunning());
    // Closing the window during a search ends it and turns the mode off, without a second box.
    form_.close();
    EXPECT_FALSE(form_.Gui().IsSearchRunning());
    EXPECT_EQ(K().modeCalls.back(), false);
    EXPECT_EQ(presenter_->boxes.size(), 1U);
}

// Bit 684 going from 0 to 1 gives one notice and starts the notice timer. Further rises give no
// new box while the port stays open.
TEST_F(AdapterWindow, ANeededAdapterUpdateIsToldOnceWhileThePortStaysOpen)
{
    Attach();
    ASSERT_TRUE(linked_.zefo->IsPortOpen());
    linked_.zefo->ReceiveBit(684, 0);
    form_.Process();
    EXPECT_TRUE(presenter_->boxes.empty());

    linked_.zefo->ReceiveBit(684, 1);
    form_.Process();
    EXPECT_EQ(presenter_->Texts(), QStringList{_LANG(QStringLiteral("1905"))});
    EXPECT_TRUE(form_.Gui().UpdateNoticeTimer().GetEnabled());
    for (const std::uint8_t raw : {0, 1}) {
        linked_.zefo->ReceiveBit(684, raw);
        form_.Process();
    }
    EXPECT_EQ(presenter_->boxes.size(), 1U);

    // A closed port stops the notice for good.
    linked_.port->Close();
    // Once the port is closed the window stops and disables the timer, and later rises are
    // ignored.
    form_.Process();
    EXPECT_TRUE(form_.Gui().IsStopped());
    EXPECT_FALSE(form_.Gui().UpdateNoticeTimer().GetEnabled());
    linked_.zefo->ReceiveBit(684, 0);
    linked_.zefo->ReceiveBit(684, 1);
    form_.Process();
    EXPECT_EQ(presenter_->boxes.size(), 1U);

    // Another controller may tell its own need.
    gen4test::Linked<ModeZefo> other;
    // Switching to another controller lets that controller's rise give a new notice.
    form_.SetVirtualZefo(NotOwned(*other.zefo));
    other.zefo->ReceiveBit(684, 1);
    form_.Process();
    EXPECT_EQ(presenter_->boxes.size(), 2U);
    // The fixture's controller is re-attached before other is destroyed, since the form only holds
    // a non-owning pointer.
    Attach();
}

// A generation-3 controller gives no generation-4 view, so showing the window starts no search.
// Process then neither closes the window nor shows a box, and stops for lack of an open port.
TEST_F(AdapterWindow, AGenerationThreeControllerEndsNoSearchAndGetsNoNotice)
{
    const auto generation3 = std::make_shared<TZefo_v3>(nullptr, QString());
    generation3->Setup(nullptr);
    form_.SetVirtualZefo(generation3);
    EXPECT_EQ(form_.Gui().GetZefoV4(), nullptr);
    form_.show();
    EXPECT_FALSE(form_.Gui().IsSearchRunning()) << "only an adapter behind generation 4 or later is searched for";
    form_.Process();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.Gui().IsStopped()) << "no open port";
    EXPECT_TRUE(presenter_->boxes.empty());
}

TEST_F(AdapterWindow, ALostLinkClosesTheWindowOfTheControllerItFollows)
{
    Attach();
    form_.show();
    // A disconnect of the followed controller hides the window.
    linked_.zefo->GetKontrolerZefo()->DisconnectedEvent.Fire();
    EXPECT_FALSE(form_.isVisible());

    // Once another controller is followed, the first one's link is not its concern.
    gen4test::Linked<ModeZefo> other;
    form_.SetVirtualZefo(NotOwned(*other.zefo));
    form_.show();
    // After switching, the first controller's disconnect leaves the window shown; only the
    // followed one's closes it.
    linked_.zefo->GetKontrolerZefo()->DisconnectedEvent.Fire();
    EXPECT_TRUE(form_.isVisible());
    other.zefo->GetKontrolerZefo()->DisconnectedEvent.Fire();
    EXPECT_FALSE(form_.isVisible());
    Attach();
}

// The whole search against the simulated controller and its adapter.
using AdapterWindowOnWire = gentest::OnWire<TZefo_v4, zefo::Gen4Controller>;

TEST_F(AdapterWindowOnWire, TheAdaptersAnswerShowsItsVersion)
{
    controller_.Adapter().SetVersion(3, 7, 2);
    controller_.StartThread();
    Param(1300).SetRawBitValue(0, 1);
    Param(1300).DecodeRawData();

    TFormAktualizacjaAdapteraOBD form;
    form.SetVirtualZefo(NotOwned(zefo_));
    form.show();
    // Process is called on each pass of the condition, so the window advances while the wire runs.
    ASSERT_TRUE(RunUntil([&form] {
        form.Process();
        return !form.Gui().IsSearchRunning();
    }));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.GroupBox1->isVisible());
    // SetVersion(3, 7, 2) shows as 3.7, and the last number ends the text of column 1.
    EXPECT_EQ(Cell(*form.DrawGrid1, 0, 3), QStringLiteral("3.7"));
    EXPECT_TRUE(Cell(*form.DrawGrid1, 0, 1).endsWith(QStringLiteral(".2")));
    const std::vector<std::uint8_t> subs = controller_.Adapter().SubCommands();
    ASSERT_GE(subs.size(), 3U);
    // The first three sub-commands the adapter received, in order.
    EXPECT_EQ(std::vector<std::uint8_t>(subs.begin(), subs.begin() + 3), (std::vector<std::uint8_t>{64, 126, 125}));
}

} // namespace
