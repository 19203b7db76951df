/*
 * Tests TDialogBox. It fills placeholders registered with AddText, AddInt and AddFloat into a
 * message, picks a translated caption and an icon from the kind, and hands text, caption and style
 * to a presenter whose answer Show returns. ScriptedPresenter records each request instead of
 * opening a window, and a ScopedTestBrand supplies the caption texts. Further tests cover
 * IsShowing during nested or failing boxes, the answers given without a presenter, and the
 * replacements done by TDynamicAnsiString.
 */
#include "BrandTestSupport.h"
#include "DialogBox.h"

#include <QEventLoop>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <variant>
#include <vector>

using namespace zefo::mb;

namespace {

// Answers without a window: records what it was asked, then runs `during`
// (what happens while the box is open) and gives `answer`.
class ScriptedPresenter : public zefo::MessageBoxPresenter {
public:
    struct Call {
        QString text;
        QString caption;
        std::uint32_t style;
    };

    int Present(const QString& text, const QString& caption, std::uint32_t style) override
    {
        // Recording before running `during` lists an outer box ahead of any box shown from inside
        // it.
        calls.push_back({text, caption, style});
        if (during)
            during();
        return answer;
    }
    QString ApplicationTitle() const override { return QStringLiteral("Zefo Service"); }

    std::vector<Call> calls;
    std::function<void()> during;
    int answer = IdOk;
};

class DialogBoxTest : public ::testing::Test {
protected:
    DialogBoxTest()
    {
        // Keys 1400 to 1403 give the captions of kinds 0 to 3. They sit under the empty file name
        // because TestBrand's language file starts empty.
        brand->AddLanguage("", {{"1400", "Warning"}, {"1401", "Error"}, {"1402", "Information"}, {"1403", "Question"}});
    }

    // The returned reference points into calls and becomes invalid once the next Show adds a call,
    // so read it before showing again.
    const ScriptedPresenter::Call& ShowOne(std::uint8_t kind, const QString& message, std::uint32_t style = Ok)
    {
        box.Show(kind, message, style);
        return presenter->calls.back();
    }

    // Declared before box, so the brand controller exists when box is built and is removed only
    // after box is destroyed.
    ScopedTestBrand brand;
    std::shared_ptr<ScriptedPresenter> presenter = std::make_shared<ScriptedPresenter>();
    TDialogBox box{presenter};
};

// Sets the default locale for one test and puts the old one back.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    // Initialised before the constructor body calls setDefault, so it holds the default locale
    // from before the test.
    const QLocale previous_;
};

using Value = std::variant<QString, int, double>;
struct Registration {
    QString name;
    Value value;
};
struct FillCase {
    const char* what;
    std::vector<Registration> registrations;
    QString message;
    QString shown;
};

void Register(TDialogBox& box, const Registration& r)
{
    if (const auto* text = std::get_if<QString>(&r.value))
        box.AddText(r.name, *text);
    else if (const auto* integer = std::get_if<int>(&r.value))
        box.AddInt(r.name, *integer);
    else
        box.AddFloat(r.name, std::get<double>(r.value));
}

} // namespace

TEST_F(DialogBoxTest, FillsPlaceholdersOfEveryKind)
{
    // The C locale makes reals use a decimal point, as the expected texts do.
    const LocaleScope c(QLocale::c());
    const std::vector<FillCase> cases = {
        {"plain text unchanged, unknown placeholder dropped", {{"%x", QString("X")}}, "Nothing to fill", "Nothing to fill"},
        {"same name fills left to right", {{"%s", QString("A")}, {"%s", QString("B")}}, "x=%s y=%s", "x=A y=B"},
        {"integers", {{"%n", 42}, {"%m", -7}}, "%m..%n", "-7..42"},
        {"real with decimals", {{"%f", 2.5}}, "p=%f", "p=2.5"},
        {"real without decimals", {{"%f", 3.0}}, "p=%f", "p=3"},
        {"real cut to three decimals", {{"%f", 0.12345}}, "p=%f", "p=0.123"},
        {"real rounded half away from zero", {{"%f", 0.0625}}, "p=%f", "p=0.063"},
        {"real carried into the integer", {{"%f", 9.9996}}, "p=%f", "p=10"},
        {"tiny negative real is zero", {{"%f", -0.0004}}, "p=%f", "p=0"},
        {"negative real", {{"%f", -1234.5678}}, "p=%f", "p=-1234.568"},
        {"mixed kinds in order", {{"%1", QString("pump")}, {"%2", 3}, {"%3", 1.25}}, "%1 #%2: %3 bar", "pump #3: 1.25 bar"},
        {"empty name is never found", {{"", QString("X")}}, "abc", "abc"},
        {"backslash n breaks the line", {}, "one\\ntwo\\n", "one\ntwo\n"},
        {"line break after filling", {{"%s", QString("a\\nb")}}, "%s", "a\nb"},
    };
    for (const auto& c : cases) {
        // Show consumes the registrations of a case, so none carry over into the next case.
        for (const auto& r : c.registrations)
            Register(box, r);
        EXPECT_EQ(ShowOne(0, c.message).text, c.shown) << c.what;
    }
}

TEST_F(DialogBoxTest, RealsUseTheDecimalSeparatorOfTheLanguage)
{
    const LocaleScope polish(QLocale(QLocale::Polish, QLocale::Poland));
    // Both values use one name and fill the two placeholders left to right. The Polish locale
    // gives a comma and no group separator in 1234,5.
    box.AddFloat("%f", 2.5);
    box.AddFloat("%f", 1234.5);
    EXPECT_EQ(ShowOne(2, "%f / %f").text, "2,5 / 1234,5");
}

TEST_F(DialogBoxTest, KindPicksCaptionAndIconAndTheBoxStaysOnTop)
{
    struct KindCase {
        std::uint8_t kind;
        QString caption;
        std::uint32_t icon;
    };
    for (const auto& c : std::vector<KindCase>{{0, "Warning", IconWarning},
                                               {1, "Error", IconError},
                                               {2, "Information", IconInformation},
                                               {3, "Question", IconQuestion},
                                               {4, "Zefo Service", 0},
                                               {7, "", 0}}) {
        // Kind 4 takes the presenter's application title, and kind 7 gives an empty caption;
        // neither gets an icon. Each case expects TopMost added to the style passed in.
        const auto& call = ShowOne(c.kind, "m", YesNo | DefaultButton2);
        EXPECT_EQ(call.caption, c.caption) << int(c.kind);
        EXPECT_EQ(call.style, YesNo | DefaultButton2 | c.icon | TopMost) << int(c.kind);
    }
}

TEST_F(DialogBoxTest, ReturnsTheAnswerOfTheButtonPressed)
{
    for (const int answer : {IdYes, IdNo, IdCancel}) {
        presenter->answer = answer;
        EXPECT_EQ(box.Show(3, "Save?", YesNoCancel), answer);
    }
}

TEST_F(DialogBoxTest, ShowConsumesEveryRegistration)
{
    box.AddText("%s", "used");
    box.AddText("%t", "not in the text");
    // This Show also consumes %t, although its text has no %t, so the next text keeps both
    // placeholders.
    ShowOne(0, "%s");
    EXPECT_EQ(ShowOne(0, "%s %t").text, "%s %t");
}

TEST_F(DialogBoxTest, TimerRunningWhileTheBoxIsOpenSeesItShowingAndItsRegistrationWaits)
{
    bool showingInTimer = false;
    // The nested event loop runs like a modal box's own loop: the timer fires while Show is still
    // inside the presenter.
    presenter->during = [&] {
        QEventLoop modalLoop;
        QTimer::singleShot(0, &modalLoop, [&] {
            showingInTimer = box.IsShowing();
            box.AddInt("%d", 5);
            modalLoop.quit();
        });
        modalLoop.exec();
    };
    EXPECT_FALSE(box.IsShowing());
    // The value added from the timer arrives after the text was filled. The open box therefore
    // shows %d unchanged, and the value waits for the next Show.
    EXPECT_EQ(ShowOne(0, "first %d").text, "first %d");
    EXPECT_TRUE(showingInTimer);
    EXPECT_FALSE(box.IsShowing());

    presenter->during = nullptr;
    EXPECT_EQ(ShowOne(0, "second %d").text, "second 5");
}

TEST_F(DialogBoxTest, CountsNestedBoxesAndStaysRightWhenThePresenterFails)
{
    bool showingAfterInner = false;
    presenter->during = [&] {
        // Clearing `during` first keeps the inner Show from recursing; the throw comes only after
        // the inner box has returned.
        presenter->during = nullptr;
        box.Show(1, "inner", Ok);
        showingAfterInner = box.IsShowing();
        throw std::runtime_error("no display");
    };
    EXPECT_THROW(box.Show(0, "outer", Ok), std::runtime_error);
    // The outer box was still counted after the inner one closed, and the count drops back when
    // the exception leaves Show.
    EXPECT_TRUE(showingAfterInner);
    EXPECT_FALSE(box.IsShowing());
}

TEST(DialogBoxHeadless, AnswersCautiouslyWithoutAPresenter)
{
    TDialogBox box;
    // Without a presenter, Show gives Cancel whenever there is a Cancel button, No for Yes/No, and
    // OK when OK is the only button.
    EXPECT_EQ(box.Show(2, "Done", Ok), IdOk);
    EXPECT_EQ(box.Show(3, "Go on?", OkCancel), IdCancel);
    EXPECT_EQ(box.Show(3, "Write?", YesNo), IdNo);
    EXPECT_EQ(box.Show(3, "Save?", YesNoCancel), IdCancel);
}

TEST(DynamicAnsiString, EveryReplacementStartsFromThePattern)
{
    // Each Replace works on the pattern, not on the previous result, and replaces only the first
    // match; GetText returns the last result.
    TDynamicAnsiString s("%s of %s");
    EXPECT_EQ(s.ReplaceInt("%s", 5), "5 of %s");
    EXPECT_EQ(s.ReplaceInt("%s", 6), "6 of %s");
    EXPECT_EQ(s.GetText(), "6 of %s");

    // SetPattern makes the last result the new pattern, so the next replacement builds on it.
    s.SetPattern(s.GetText());
    EXPECT_EQ(s.ReplaceText("%s", "9"), "6 of 9");
    EXPECT_EQ(s.ReplaceText("%absent", "x"), "6 of %s");
}

TEST(DynamicAnsiString, RealsAreRoundedToWholeNumbers)
{
    // ReplaceFloat rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    TDynamicAnsiString s("t=%f");
    EXPECT_EQ(s.ReplaceFloat("%f", 2.4), "t=2");
    EXPECT_EQ(s.ReplaceFloat("%f", 2.5), "t=3");
    EXPECT_EQ(s.ReplaceFloat("%f", -2.5), "t=-3");
}

TEST(DynamicAnsiString, EmptyTextGivesAnEmptyCharacterString)
{
    const TDynamicAnsiString s;
    // Even with no text, GetCStr points at a terminating zero rather than being null.
    ASSERT_NE(s.GetCStr(), nullptr);
    EXPECT_EQ(*s.GetCStr(), QChar(0));
}
