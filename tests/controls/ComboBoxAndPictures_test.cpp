/*
 * Tests the drop-down box, command button and picture controls of generation-2 forms. Static
 * helpers of the drop-down box (list width, contrast colour) are checked on their own. The other
 * tests add controls to the Gen2Form fixture, bind them and Connect. They then either feed
 * controller data with ReceiveByte or ReceiveBit followed by Cycle, or act through input events
 * after ShowForm. They check what the control shows, which events it raises and how many writes
 * reach the parameter. The injector-type tests share one table of names and values sorted by hand.
 */
#include "Gen2FormFixture.h"
#include "Gen2ParameterNumbers.h"

#include "QMZefoBitBtn.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoImage.h"
#include "QMZefoImageSetSwitch.h"
#include "QMZefoImageSwitch.h"
#include "InputEvents.h"

#include <QAbstractItemView>
#include <QColor>
#include <QImage>
#include <QPainter>

using gen2form::Colour;
using gen2form::ColourOf;
using gen2form::Gen2Form;
using gen2form::Picture;

namespace {
using gen2form::kCylinders;
using gen2form::kSwitchOffTime;
using gen2form::kOpenTime;
constexpr unsigned kReducerSensor = 161;   // literal names, keeps its value for unknown codes
constexpr unsigned kInjectorType = 112;    // literal names, codes 0..11 are the values
using gen2form::kSynchronous;
using gen2form::kCalibrationStart;
using gen2form::kNotInGeneration2;
} // namespace

TEST(ComboBoxDropDown, WidthFollowsTheWidestTextPlusRoomForTheScrollBar)
{
    // Item text widths, dropDownCount, and the list width expected for them. An empty list is
    // expected to need no width.
    struct Case {
        std::vector<int> widths;
        int dropDownCount;
        int expected;
    };
    const Case cases[] = {
        {{100, 105}, 8, 110}, // 105 is not wider than 110
        {{100, 115}, 8, 125},
        {{}, 8, 0},
        {std::vector<int>(30, 50), 20, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQMZefoComboBox_2wer::DropDownWidth(c.widths, c.dropDownCount), c.expected);
}

TEST(ComboBoxDrawing, ASelectedItemIsWrittenInTheContrastOfItsColour)
{
    // Navy is expected to give white, which the drawing test below relies on when it searches for
    // white pixels.
    EXPECT_EQ(TQMZefoComboBox_2wer::ContrastColor(QColor(0, 0, 128)), QColor(255, 255, 255));
    EXPECT_EQ(TQMZefoComboBox_2wer::ContrastColor(QColor(200, 100, 0)), QColor(0, 255, 255));
    EXPECT_EQ(TQMZefoComboBox_2wer::ContrastColor(QColor(129, 128, 255)), QColor(0, 255, 0));
}

TEST_F(Gen2Form, ComboBoxListsTheValueNamesOnceAndKeepsThemWhenUnbound)
{
    auto* box = Add<TQMZefoComboBox_2wer>();
    int refreshes = 0;
    // Counts vzOnValuesRefresh calls to see when the item list is rebuilt.
    box->vzOnValuesRefresh = [&](QObject*) { ++refreshes; };
    box->SetParameterNumber(kCylinders);
    Connect();
    // Initialize after Connect: the list must still hold four items, not a doubled list.
    source->Initialize();
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(3), "4 cylinders");
    // Item 3 carries value 4.0 and points back to its box and to the box's handler.
    const TQMZefoComboBoxValue* item = box->GetItemValue(3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Value, 4.0);
    EXPECT_EQ(item->ComboBox, box);
    EXPECT_EQ(item->Handler, box->GetHandler());
    // Only a floor of three refreshes is checked; the exact number is left open.
    EXPECT_GE(refreshes, 3);

    // Binding to a parameter without names leaves the box unbound with its list.
    refreshes = 0;
    box->SetParameterNumber(kSwitchOffTime);
    EXPECT_EQ(box->GetHandler(), nullptr);
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(refreshes, 1) << "also when unbound";
    // New data on the old parameter no longer reach the unbound box, so no further refresh
    // follows.
    ReceiveByte(kSwitchOffTime, 9);
    Cycle();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(Gen2Form, ComboBoxKeepsItsSelectionForAValueWithoutName)
{
    auto* box = Add<TQMZefoComboBox_2wer>();
    box->SetParameterNumber(kReducerSensor);
    Connect();
    ReceiveByte(kReducerSensor, 2);
    Cycle();
    EXPECT_EQ(box->currentText(), "CT-1K7");
    ReceiveByte(kReducerSensor, 99); // an unknown code keeps the kind shown last
    Cycle();
    // The parameter itself also keeps 2.0, not only the box's text.
    EXPECT_EQ(Value(kReducerSensor), 2.0);
    EXPECT_EQ(box->currentText(), "CT-1K7");
    // SetValue on the box sets 3, which after a cycle selects CT-4K5.
    box->SetValue(3.0);
    Cycle();
    EXPECT_EQ(box->currentText(), "CT-4K5");
}

TEST_F(Gen2Form, ComboBoxOwnerDrawHeightAndDrawing)
{
    auto* box = Add<TQMZefoComboBox_2wer>();
    box->SetParameterNumber(kCylinders);
    Connect();
    // In OwnerDrawFixed the box derives the item height itself: SetItemHeight is ignored, and a
    // larger font on one item makes the height that font's height plus 2.
    box->SetStyle(TQMZefoComboBox_2wer::EStyle::OwnerDrawFixed);
    const int plain = box->GetItemHt();
    box->SetItemHeight(100); // ignored in the fixed style
    EXPECT_EQ(box->GetItemHt(), plain);
    QFont big = box->font();
    big.setPointSize(big.pointSize() * 3);
    box->GetItemValue(1)->Font = big;
    EXPECT_EQ(box->GetItemHt(), QFontMetrics(big).height() + 2);

    box->GetItemValue(0)->FontColor = QColor(0, 0, 128);
    // Black canvas, so a white pixel can only come from the selected item's text.
    QImage canvas(200, 30, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    int drawn = -1;
    box->vzOnDrawItem = [&](TQMZefoComboBox_2wer* control, int index, const QRect&, QStyle::State) {
        EXPECT_EQ(control, box);
        drawn = index;
    };
    {
        // The painter is scoped so that it ends before the canvas pixels are read.
        QPainter painter(&canvas);
        box->ComboBoxDrawItem(painter, 0, canvas.rect(), QStyle::State_Selected);
    }
    EXPECT_EQ(drawn, 0);
    bool white = false;
    // Stops at the first white pixel found.
    for (int x = 0; x < canvas.width() && !white; ++x) {
        for (int y = 0; y < canvas.height() && !white; ++y)
            white = canvas.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_TRUE(white) << "a navy item is written in white when selected";

    // The open list draws and sizes its items the box's own way.
    box->showPopup();
    QStyleOptionViewItem option;
    option.initFrom(box->view());
    const QModelIndex second = box->model()->index(1, 0);
    EXPECT_EQ(box->view()->itemDelegate()->sizeHint(option, second).height(), box->GetItemHt());
    box->hidePopup();
}

// An item of the open list is picked with the left button alone, as in the
// program's other lists: a right or middle click on a name picks nothing,
// offers nothing and writes nothing, and leaves the list open.
TEST_F(Gen2Form, ComboBoxListPicksANameWithTheLeftButtonOnly)
{
    auto* box = Add<TQMZefoComboBox_2wer>();
    box->SetParameterNumber(kCylinders);
    Connect();
    // Byte 1 selects index 1; the clicks below aim at index 3.
    ReceiveByte(kCylinders, 1); // 2 cylinders
    Cycle();
    ASSERT_EQ(box->currentIndex(), 1);
    int offers = 0;
    box->vzOnValueSet = [&offers](bool&, double&) { ++offers; };
    const int& writes = CountWrites(kCylinders);
    // ClickListItem goes through the window system, so the form must be shown and active.
    ASSERT_TRUE(testinput::ShowActive(form));

    // Right and middle clicks in turn. Each one leaves the list open, so hidePopup closes it
    // before the next round.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        testinput::ClickListItem(*box, 3, button); // "4 cylinders"
        EXPECT_TRUE(box->view()->isVisible()) << button;
        EXPECT_EQ(box->currentIndex(), 1) << button;
        EXPECT_EQ(offers, 0) << button;
        EXPECT_EQ(writes, 0) << button;
        box->hidePopup();
    }
    EXPECT_EQ(Value(kCylinders), 2.0);

    // The left click picks the item, closes the list, offers once and writes 4.
    testinput::ClickListItem(*box, 3, Qt::LeftButton);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Value(kCylinders), 4.0);
}

namespace {

// The generation-2 injector types, 3, 8 and 9 under the brand's names, in the
// alphabetical order of their names whatever the case ("MagicJet" before
// "MATRIX"), worked out by hand.
const std::vector<std::pair<QString, double>> kSortedInjectorTypes = {
    {"> 15 [Ohm]", 0},
    {"BRC", 6},
    {"KEIHIN", 7},
    {"KOLTEC", 2},
    {"MagicJet", 11},
    {"MATRIX", 1},
    {"Nolar / VALTEK TYPE 30/37 (1 Ohm)", 8},
    {"Nolar / VALTEK TYPE 30/37 (2 Ohm)", 9},
    {"Nolar / VALTEK TYPE 30/37 (3 Ohm)", 3},
    {"PlaniJet", 10},
    {"REG", 4},
    {"ZAVOLI", 5},
};

void ExpectSortedInjectorTypes(const TQMZefoComboBox_2wer& box)
{
    // ASSERT on the count first keeps the indexed loop in range. In a void helper a failed ASSERT
    // returns from the helper only.
    ASSERT_EQ(box.count(), static_cast<int>(kSortedInjectorTypes.size()));
    for (int i = 0; i < box.count(); ++i) {
        const auto& [text, value] = kSortedInjectorTypes[static_cast<std::size_t>(i)];
        EXPECT_EQ(box.itemText(i), text) << i;
        // Checked before GetItemValue is dereferenced.
        ASSERT_NE(box.GetItemValue(i), nullptr) << i;
        EXPECT_EQ(box.GetItemValue(i)->Value, value) << text.toStdString();
        EXPECT_EQ(box.GetItemValue(i)->Text, text);
    }
}

} // namespace

// A sorted box lists the names alphabetically and each item keeps its value:
// the parameter's value selects its own name and a pick writes the picked
// name's value; a rebuild sorts again and holds each name once.
TEST_F(Gen2Form, SortedComboBoxListsNamesAlphabeticallyAndEachKeepsItsValue)
{
    auto* box = Add<TQMZefoComboBox_2wer>();
    // Sorting is on before binding, so the list is built already sorted.
    box->SetSorted(true);
    box->SetParameterNumber(kInjectorType);
    Connect();
    ExpectSortedInjectorTypes(*box);

    // Value 3 selects the (3 Ohm) name, which sorts to index 8.
    ReceiveByte(kInjectorType, 3);
    Cycle();
    EXPECT_EQ(box->currentText(), "Nolar / VALTEK TYPE 30/37 (3 Ohm)");
    // Index 4 in sorted order is MagicJet, so the pick must write its value 11, not 4.
    box->setCurrentIndex(4);
    box->OnSelectEvent();
    EXPECT_EQ(Value(kInjectorType), 11.0) << "MagicJet";

    // Initialize rebuilds the list; the helper's count check catches any name listed twice.
    source->Initialize();
    ExpectSortedInjectorTypes(*box);
}

// Sorting a filled box orders the items it holds and keeps the one it shows.
TEST_F(Gen2Form, SortingAFilledComboBoxKeepsItsSelection)
{
    auto* box = Add<TQMZefoComboBox_2wer>();
    box->SetParameterNumber(kInjectorType);
    Connect();
    // Unsorted, the codes are listed in order, so value 11 sits at index 11.
    ReceiveByte(kInjectorType, 11);
    Cycle();
    ASSERT_EQ(box->currentIndex(), 11);
    box->SetSorted(true);
    ExpectSortedInjectorTypes(*box);
    // After sorting, MagicJet is at index 4 of the table, so the selection followed its item.
    EXPECT_EQ(box->currentIndex(), 4);
    EXPECT_EQ(box->currentText(), "MagicJet");
}

// In the owner-draw styles the closed box writes its current item through the
// box's own drawing, in the item's colour, and tells the form through
// vzOnDrawItem that it drew its field; a plain box leaves it to the style.
TEST_F(Gen2Form, ClosedOwnerDrawnComboBoxDrawsItsItemInTheItemsColour)
{
    auto* box = Add<TQMZefoComboBox_2wer>();
    box->SetParameterNumber(kCylinders);
    Connect();
    ReceiveByte(kCylinders, 2);
    Cycle();
    ASSERT_EQ(box->currentIndex(), 2);
    // Green for item 2, so owner-drawn text can be told apart from the box's own text colour.
    box->GetItemValue(2)->FontColor = QColor(0, 128, 0);
    std::vector<std::pair<int, QStyle::State>> drawn;
    box->vzOnDrawItem = [&](TQMZefoComboBox_2wer*, int index, const QRect&, QStyle::State state) {
        drawn.emplace_back(index, state);
    };
    // Gives the box a size before grab renders it.
    box->resize(box->sizeHint());
    // Counts pixels whose green channel beats both red and blue by more than 60.
    const auto greenPixels = [](const QImage& image) {
        int green = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                green += colour.green() > colour.red() + 60 && colour.green() > colour.blue() + 60 ? 1 : 0;
            }
        return green;
    };

    EXPECT_EQ(greenPixels(box->grab().toImage()), 0) << "the plain style writes in the box's colour";
    EXPECT_TRUE(drawn.empty());

    // One grab after the switch is expected to raise exactly one draw event, for the current index
    // 2, flagged EditFieldState.
    box->SetStyle(TQMZefoComboBox_2wer::EStyle::OwnerDrawFixed);
    EXPECT_GT(greenPixels(box->grab().toImage()), 0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].first, 2);
    EXPECT_TRUE(drawn[0].second.testFlag(TQMZefoComboBox_2wer::EditFieldState));
    EXPECT_FALSE(drawn[0].second.testFlag(QStyle::State_Selected)) << "without the focus";
}

TEST_F(Gen2Form, CommandButtonRunsItsCommandOnlyWhenToldTo)
{
    auto* button = Add<TQMZefoBitBtn>();
    button->SetSendCommandNumber(kCalibrationStart);
    button->SetCaptionTranslate("ParCustom3_Yes");
    // A command outside generation 2 leaves this button without a handler.
    auto* unknown = Add<TQMZefoBitBtn>();
    unknown->SetSendCommandNumber(kNotInGeneration2);
    Connect();
    EXPECT_EQ(button->text(), "Yes");
    ASSERT_NE(button->GetHandler(), nullptr);
    EXPECT_EQ(unknown->GetHandler(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    testinput::Click(*unknown); // nothing to run

    // With SendCommandOnClick off a click must not start the command; once it is on, the next
    // click starts it.
    button->SetSendCommandOnClick(false);
    testinput::Click(*button);
    EXPECT_FALSE(button->GetHandler()->IsExecuting());
    button->SetSendCommandOnClick(true);
    testinput::Click(*button);
    EXPECT_TRUE(button->GetHandler()->IsExecuting());

    // A form's own click handler replaces the command.
    auto* replaced = Add<TQMZefoBitBtn>();
    replaced->SetSendCommandNumber(kCalibrationStart);
    int clicks = 0;
    replaced->OnClick = [&](QObject*) { ++clicks; };
    // After a cycle the new button's command must not be running yet, so the checks after the
    // click mean something.
    Cycle();
    ASSERT_FALSE(replaced->GetHandler()->IsExecuting());
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    testinput::Click(*replaced);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(replaced->GetHandler()->IsExecuting());
}

TEST_F(Gen2Form, ImagesWithRisingThresholdsMakeALevelDisplay)
{
    std::vector<TQMZefoImage*> level;
    // Four images on one parameter with thresholds 0.5 to 3.5; the number showing green shows the
    // value's level.
    for (double threshold : {0.5, 1.5, 2.5, 3.5}) {
        auto* image = Add<TQMZefoImage>();
        image->SetAbovePicture(Picture(Qt::green));
        image->SetBelowPicture(Picture(Qt::red));
        image->SetSwitchValue(threshold);
        image->SetParameterNumber(kOpenTime);
        level.push_back(image);
    }
    Connect();
    auto shown = [&] {
        QStringList colours;
        for (const TQMZefoImage* image : level)
            colours << ColourOf(image->GetPicture());
        return colours;
    };
    const QString up = Colour(Qt::green);
    const QString down = Colour(Qt::red);
    // Setting the value through one image sets the parameter, and after a cycle all four show it:
    // 2.0 is at or above 0.5 and 1.5 and below 2.5 and 3.5.
    level[0]->SetValue(2.0);
    Cycle();
    EXPECT_EQ(shown(), (QStringList{up, up, down, down}));
    level[0]->SetValue(1.5);
    Cycle();
    EXPECT_EQ(shown(), (QStringList{up, up, down, down})) << "the threshold itself counts as above";
}

TEST_F(Gen2Form, ImageSwitchTogglesBetweenItsTwoValues)
{
    auto* image = Add<TQMZefoImageSwitch>();
    image->SetValue1(1.0);
    image->SetValue2(0.0);
    image->SetValue1Picture(Picture(Qt::green));
    image->SetValue2Picture(Picture(Qt::red));
    // Bit 1 equals value 1, so the value-1 picture, green, is expected.
    image->SetParameterNumber(kSynchronous);
    int clicks = 0;
    image->OnClickVZ = [&](QObject*) { ++clicks; };
    Connect();
    ReceiveBit(kSynchronous, 1);
    Cycle();
    EXPECT_EQ(ColourOf(image->GetPicture()), Colour(Qt::green));
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    // The click switches from value 1 to value 2, so 0 is written, and OnClickVZ runs once.
    testinput::Click(*image);
    EXPECT_EQ(Value(kSynchronous), 0.0);
    EXPECT_EQ(ColourOf(image->GetPicture()), Colour(Qt::green)) << "the picture follows the parameter's report";
    // The picture turns red only after the cycle reports 0.
    Cycle();
    EXPECT_EQ(ColourOf(image->GetPicture()), Colour(Qt::red));
    EXPECT_EQ(clicks, 1);

    // A value that is neither: the click offers value 1.
    image->SetValue1(5.0);
    image->SetValue2(6.0);
    double offered = 0.0;
    image->vzOnValueSet = [&](bool& allow, double& value) {
        offered = value;
        allow = false;
    };
    // The parameter is 0, which matches neither 5 nor 6, so value 1 (5) is offered, and the veto
    // keeps it from being written.
    testinput::Click(*image);
    EXPECT_EQ(offered, 5.0);
}

TEST_F(Gen2Form, ImageSetSwitchKeepsAValueChangedByItsEventAndMayOnlyReport)
{
    auto* image = Add<TQMZefoImageSetSwitch>();
    image->SetPictureWhenEqualValue(Picture(Qt::green));
    image->SetPictureWhenNotEqualValue(Picture(Qt::red));
    // Green only while the parameter equals 4; its value at this point is not 4, so red.
    image->SetValue(4.0);
    image->SetParameterNumber(kCylinders);
    Connect();
    const int& writes = CountWrites(kCylinders);
    EXPECT_EQ(ColourOf(image->GetPicture()), Colour(Qt::red));

    // With SetValueOnClick off, a click raises both events and writes nothing, yet the control
    // keeps the 3 that vzOnValueSet set as its value.
    image->SetValueOnClick(false);
    int events = 0;
    image->OnClickVZ = [&](QObject*) { ++events; };
    image->vzOnValueSet = [&](bool&, double& value) {
        ++events;
        value = 3.0;
    };
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    testinput::Click(*image);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(image->GetValue(), 3.0);

    // Back on and with no event, a click writes the control's value, now 3. After a cycle the
    // parameter equals it, so green.
    image->SetValueOnClick(true);
    image->vzOnValueSet = nullptr;
    testinput::Click(*image);
    EXPECT_EQ(Value(kCylinders), 3.0);
    Cycle();
    EXPECT_EQ(ColourOf(image->GetPicture()), Colour(Qt::green));

    // Unbound with a source: the not-equal picture.
    image->SetParameterNumber(kNotInGeneration2);
    EXPECT_EQ(ColourOf(image->GetPicture()), Colour(Qt::red));
}
