// A fitter replays a drive in the oscilloscope and picks another language
// from the menu meanwhile: what the connected program shows then.

#include "WholeProgram.h"

#include "FormMain.h"
#include "FormOscyloskopSearch.h"
#include "QMZefoBitBtn.h"
#include "FrameOscyloskop.h"
#include "FrameWskazniki.h"
#include "FrameWskaznikiCzasuWtr.h"
#include "GuiOscyloskop.h"
#include "InputEvents.h"
#include "KontrolerAplikacji.h"
#include "OscilloscopeChart.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabelValue.h"
#include "VirtualZefoInterfaces.h"
#include "ValueUnits.h"
#include "Zefo_v2.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The injection-time frame's column captions and hints as shown; every value
// of a column has its caption's hint, or the hint shows as missing.
struct InjectionTimeTexts {
    // Member-wise equality over these six texts lets one EXPECT_EQ report any difference; the two
    // column hints are derived from captions and values together by TextsOf, not read from one
    // widget.
    QString group, petrol, gas, petrolHint, gasHint, petrolBoxHint;

    // The defaulted comparison checks the strings in declaration order and is what EXPECT_EQ uses
    // to compare a case's expected texts with those read from the frame.
    bool operator==(const InjectionTimeTexts&) const = default;
};

// Prints one text per line after a leading newline, so gtest's failure message shows expected and
// actual side by side text by text instead of as one run.
std::ostream& operator<<(std::ostream& out, const InjectionTimeTexts& texts)
{
    return out << "\n"
               << QStringList{texts.group, texts.petrol, texts.gas, texts.petrolHint, texts.gasHint, texts.petrolBoxHint}
                      .join(QLatin1Char('\n'))
                      .toStdString();
}

// Returns a value-initialized struct, with all six strings empty, when any of the three named
// children is absent, so a missing widget fails the comparison instead of being dereferenced as
// null.
InjectionTimeTexts TextsOf(const TFrameWskaznikiCzasuWtr& frame)
{
    const auto* petrol = frame.findChild<QLabel*>(QStringLiteral("LabelB0"));
    const auto* gas = frame.findChild<QLabel*>(QStringLiteral("LabelG0"));
    const auto* petrolBox = frame.findChild<QWidget*>(QStringLiteral("CheckBoxBenz1"));
    if (petrol == nullptr || gas == nullptr || petrolBox == nullptr)
        return {};
    // Gives the caption's tooltip only when every value widget's tooltip equals it, otherwise a
    // placeholder; std::all_of is true on an empty range, so a column with no values reports the
    // caption's hint. Example: caption hint "A", values "A", "A", "B" give the placeholder.
    const auto columnHint = [](const QLabel& caption, const auto& values) {
        const bool shared = std::all_of(values.begin(), values.end(),
                                        [&caption](const QWidget* value) { return value->toolTip() == caption.toolTip(); });
        return shared ? caption.toolTip() : QStringLiteral("(a value hint differs)");
    };
    // The brace order must follow the member order: group title, petrol and gas captions, their
    // column hints, then the check box's tooltip.
    return {frame.GroupBoxPanelWtr->title(), petrol->text(), gas->text(), columnHint(*petrol, frame.LabelValueBenz),
            columnHint(*gas, frame.LabelValueGaz), petrolBox->toolTip()};
}

// The indicator column's group titles, value captions and a hint of each
// kind as shown.
struct ColumnTexts {
    // Group box titles first, then value captions, then three tooltips, in the order TextsOf fills
    // them and operator<< prints them.
    QString pressure, temperature, voltage, speed, load, injectors;
    QString map, gasPressure, reducer, gasTemperature, supply, lambda2, lambda1, rpm;
    QString mapHint, rpmHint, injectorHint;

    bool operator==(const ColumnTexts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ColumnTexts& texts)
{
    return out << "\n"
               << QStringList{texts.pressure, texts.temperature, texts.voltage, texts.speed, texts.load,
                              texts.injectors, texts.map, texts.gasPressure, texts.reducer, texts.gasTemperature,
                              texts.supply, texts.lambda2, texts.lambda1, texts.rpm, texts.mapHint, texts.rpmHint,
                              texts.injectorHint}
                      .join(QLatin1Char('\n'))
                      .toStdString();
}

ColumnTexts TextsOf(const TFrameWskazniki& frame)
{
    // Each lookup yields a "(no name)" placeholder for an absent child instead of failing, so a
    // renamed or missing widget shows by name in the mismatch.
    const auto title = [&frame](const char* name) {
        const auto* box = frame.findChild<QGroupBox*>(QString::fromLatin1(name));
        return box ? box->title() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    };
    const auto caption = [&frame](const char* name) {
        const auto* label = frame.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    };
    const auto hint = [&frame](const char* name) {
        const auto* widget = frame.findChild<QWidget*>(QString::fromLatin1(name));
        return widget ? widget->toolTip() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    };
    // The initializer order must match the member order; the last three entries read tooltips from
    // the MAP and RPM captions and from the widget named QMZefoImageSwitchWtr1.
    return {title("QMZefoGroupBox1"), title("QMZefoGroupBox2"), title("QMZefoGroupBox3"), title("QMZefoGroupBox4"),
            title("GaugeOwner"), title("GroupBoxAktyWtr"), caption("LabelCisnienieMAP"),
            caption("LabelCisnienieGazu"), caption("LabelTemperaturaReduktora"), caption("LabelTemperaturaGaz"),
            caption("LabelNapiecieZasilanie"), caption("LabelNapiecieLambda2"), caption("LabelNapiecieLambda1"),
            caption("LabelRPM"), hint("LabelCisnienieMAP"), hint("LabelRPM"), hint("QMZefoImageSwitchWtr1")};
}

// What the column's value labels show, each beside the value its parameter
// has in `zefo`.
struct ShownValue {
    const char* label;
    // Stays -1.0 when the label is not found.
    double shown;
    // Stays -2.0 when the parameter is not found, so a missing label and a missing parameter never
    // compare equal.
    double parameter;
};

std::vector<ShownValue> ValuesOf(const TFrameWskazniki& frame, TAVirtualZefo& zefo)
{
    // Each label name is paired with the number GetScalarParam is asked for; this order fixes the
    // order of the result, and the tests index the result by position and read the RPM entry
    // through back().
    const std::pair<const char*, unsigned> labels[] = {
        {"LabelValueCisnienieMAP", 1051},       {"LabelValueCisnienieGazu", 1050}, {"LabelValueTemperaturaReduktora", 1110},
        {"LabelValueTemperaturaGaz", 1111},     {"LabelValueNapiecieZasilanie", 1080},
        {"LabelValueNapiecieLambda1", 1040},    {"LabelValueRPM", 1030},
    };
    std::vector<ShownValue> values;
    for (const auto& [name, number] : labels) {
        const auto* label = frame.findChild<TQMZefoLabelValue*>(QString::fromLatin1(name));
        TAVirtualZefoScalarParam* parameter = nullptr;
        // Success comes from the return value and parameter is filled by reference; it is read
        // only when found.
        const bool found = zefo.GetScalarParam(number, parameter);
        values.push_back({name, label ? label->GetShownValue() : -1.0, found ? parameter->GetValue() : -2.0});
    }
    return values;
}

// The built program's language files, and beside them a USA one: the
// English texts under a language name of their own. Choosing it turns the
// program's units imperial.
class ProgramFolderWithUsa {
public:
    // Copies each *.lng file of the built program's Lang folder into the temporary folder's Lang,
    // then writes USA.lng from English.lng with its language line renamed; ready_ reflects opening
    // both files and writing USA.lng.
    ProgramFolderWithUsa()
    {
        const QDir built(QStringLiteral(ZEFO_PROGRAM_DIR "/Lang"));
        QDir(folder_.path()).mkdir(QStringLiteral("Lang"));
        for (const QString& name : built.entryList({QStringLiteral("*.lng")}, QDir::Files))
            QFile::copy(built.filePath(name), Lang(name));
        QFile english(built.filePath(QStringLiteral("English.lng")));
        QFile usa(Lang(QStringLiteral("USA.lng")));
        // The renaming matches only a line ending in CRLF, and any write of more than zero bytes
        // counts as ready.
        ready_ = english.open(QIODevice::ReadOnly) && usa.open(QIODevice::WriteOnly)
                 && usa.write(english.readAll().replace("Language=English\r\n", "Language=USA\r\n")) > 0;
    }

    bool Ready() const { return ready_; }
    QString Path() const { return folder_.path(); }

private:
    // Paths under the temporary folder's Lang subfolder, which the constructor creates before
    // copying into it.
    QString Lang(const QString& name) const { return folder_.filePath(QStringLiteral("Lang/") + name); }

    // QTemporaryDir deletes the folder with its files when destroyed, which is why the fixture
    // must keep usaFolder alive while the program runs.
    QTemporaryDir folder_;
    bool ready_ = false;
};

// The program connected to a generation-7 controller, in English, replaying
// the drive it has recorded since the connection as Eject does.
class ReplayLanguageSwitch : public ::testing::Test {
protected:
    // The USA test turns the GUI units imperial through a static setting of TValueUnits; resetting
    // them here keeps later tests metric.
    ~ReplayLanguageSwitch() override { TValueUnits::SetGuiUnitSystemMetric(); }

    // Builds the program from the given folder, finds the indicator frame, saves the
    // oscilloscope's recording to a file and opens it, which starts the replay. ASSERT_* in a void
    // helper only returns from it, so tests call it inside ASSERT_NO_FATAL_FAILURE.
    void StartReplaying(const QString& programFolder)
    {
        program.emplace(whole::InEnglish(7, programFolder));
        ASSERT_TRUE(program->Failure().isEmpty()) << program->Failure().toStdString();
        gauges = program->MainWindow().findChild<TFrameWskazniki*>();
        ASSERT_NE(gauges, nullptr);
        const QString drive = drives.filePath(QStringLiteral("drive.osc"));
        // The && stops before OpenFile when saving fails.
        ASSERT_TRUE(View().Recording.SaveToFile(drive) && View().OpenFile(drive));
    }
    TGuiOscyloskop& View() const { return program->MainWindow().FrameOscyloskop->Gui(); }

    QTemporaryDir drives;
    // Outlives the program that reads its language files.
    std::optional<ProgramFolderWithUsa> usaFolder;
    // Members are destroyed in reverse order, so program is destroyed before usaFolder and drives.
    std::optional<whole::WholeProgram> program;
    // Points into program's main window; valid only while program holds a value.
    TFrameWskazniki* gauges = nullptr;
};

} // namespace

TEST_F(ReplayLanguageSwitch, TheInjectionTimeCaptionsAndHintsFollowTheLanguageAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartReplaying(QStringLiteral(ZEFO_PROGRAM_DIR)));
    TGuiOscyloskop& view = View();
    TFrameWskaznikiCzasuWtr* const frame = &gauges->CzasyWtrysku();
    // Checked before any switch so that the checks inside the loop show the frame stayed on the
    // playback rather than came back to it.
    ASSERT_TRUE(frame->IsBoundToPlayback());

    struct Case {
        const char* language;
        InjectionTimeTexts texts;
    };
    // The expected texts are UTF-8 literals; fromUtf8 keeps their Polish and Cyrillic letters.
    const auto utf8 = [](const char* text) { return QString::fromUtf8(text); };
    const Case cases[] = {
        {"Polish",
         {utf8("Czas wtrysku"), utf8("benzyny"), utf8("gazu"), utf8("Czas wtrysku benzyny [ms]; kliknij, aby wybrać kolor"),
          utf8("Czas wtrysku gazu [ms]; kliknij, aby wybrać kolor"),
          utf8("Pokaż ten czas wtrysku benzyny na oscyloskopie (cylinder 1: trzeci stan ukrywa całą kolumnę)")}},
        {"Russian",
         {utf8("Время впрыска"), utf8("бензина"), utf8("газа"), utf8("Время впрыска бензина [мс]; щёлкните, чтобы выбрать цвет"),
          utf8("Время впрыска газа [мс]; щёлкните, чтобы выбрать цвет"),
          utf8("Показать это время впрыска бензина на осциллографе (цилиндр 1: третье состояние скрывает весь "
               "столбец)")}},
    };
    // Cases run in sequence on one program, so Russian is switched to from Polish, not from
    // English.
    for (const Case& c : cases) {
        ASSERT_TRUE(program->SwitchLanguage(QString::fromLatin1(c.language))) << c.language;
        ASSERT_TRUE(view.IsPlayback()) << c.language;
        EXPECT_EQ(TextsOf(*frame), c.texts) << c.language;
        // The values shown are still the replayed ones.
        EXPECT_TRUE(frame->IsBoundToPlayback()) << c.language;
        // Compares raw pointers: the frame's source must be the very controller the view replays.
        EXPECT_EQ(frame->QMVirtualZefoSource1->GetVirtualZefo(), view.PlaybackVirtualZefo.get()) << c.language;
    }
}

TEST_F(ReplayLanguageSwitch, TheIndicatorColumnsCaptionsFollowTheLanguageAtOnceOverTheReplayedValues)
{
    ASSERT_NO_FATAL_FAILURE(StartReplaying(QStringLiteral(ZEFO_PROGRAM_DIR)));
    TGuiOscyloskop& view = View();
    ASSERT_TRUE(view.IsPlayback());
    // The column takes the playback at a refresh of the views.
    for (int tick = 0; tick < 100 && !gauges->IsBoundToPlayback(); ++tick) {
        KontrolerAplikacji->Process();
        whole::WholeProgram::Pump(20);
    }
    ASSERT_TRUE(gauges->IsBoundToPlayback());
    TAVirtualZefo& replaying = *view.PlaybackVirtualZefo;
    ASSERT_EQ(gauges->BoundController(), &replaying);
    // The cursor on a sample where the engine ran, so that the values tell.
    view.GoToSample(view.UnsavedSamples / 2);
    // Taken once before any switch; each language's values are compared with it entry by entry.
    const std::vector<ShownValue> replayed = ValuesOf(*gauges, replaying);
    for (const ShownValue& value : replayed)
        EXPECT_EQ(value.shown, value.parameter) << value.label;
    // back() is the RPM entry, the last in ValuesOf's table.
    ASSERT_NE(replayed.back().shown, 0.0) << "the engine ran at the cursor";

    struct Case {
        const char* language;
        ColumnTexts texts;
    };
    const auto utf8 = [](const char* text) { return QString::fromUtf8(text); };
    // The recording's own definition has no lambda emulation: the second probe's caption is its plain one.
    const Case cases[] = {
        {"English",
         {utf8("Pressure"), utf8("Temperature"), utf8("Voltage"), utf8("Engine speed"), utf8("Engine load"),
          utf8("Active gas injectors"), utf8("MAP"), utf8("gas"), utf8("reducer"), utf8("gas"), utf8("supply"),
          utf8("lambda 2"), utf8("lambda 1"), utf8("RPM"), utf8("Intake manifold pressure (MAP) [bar]"),
          utf8("Engine speed [rpm]"), utf8("Click to switch the gas injector of this cylinder on or off")}},
        {"Polish",
         {utf8("Ciśnienie"), utf8("Temperatura"), utf8("Napięcie"), utf8("Obroty silnika"), utf8("Obciążenie silnika"),
          utf8("Aktywne wtryski"), utf8("MAP"), utf8("gazu"), utf8("reduktora"), utf8("gazu"), utf8("zasilania"),
          utf8("lambda 2"), utf8("lambda 1"), utf8("Obroty"), utf8("Ciśnienie w kolektorze dolotowym (MAP) [bar]"),
          utf8("Prędkość obrotowa silnika [obr/min]"),
          utf8("Kliknij, aby włączyć lub wyłączyć wtryskiwacz gazu tego cylindra")}},
        {"Russian",
         {utf8("Давление"), utf8("Температура"), utf8("Напряжение"), utf8("Обороты двигателя"),
          utf8("Нагрузка двигателя"), utf8("Активные форсунки"), utf8("MAP"), utf8("газа"), utf8("редуктора"),
          utf8("газа"), utf8("питания"), utf8("лямбда 2"), utf8("лямбда 1"), utf8("Обороты"),
          utf8("Давление во впускном коллекторе (MAP) [бар]"), utf8("Частота вращения двигателя [об/мин]"),
          utf8("Щёлкните, чтобы включить или выключить газовую форсунку этого цилиндра")}},
    };
    for (const Case& c : cases) {
        // English is the starting language, so its case is checked without a switch.
        if (std::string_view(c.language) != "English") {
            ASSERT_TRUE(program->SwitchLanguage(QString::fromLatin1(c.language))) << c.language;
        }
        ASSERT_TRUE(view.IsPlayback()) << c.language;
        EXPECT_EQ(TextsOf(*gauges), c.texts) << c.language;
        // Still bound to the recording, the values shown still the replayed ones at the cursor.
        EXPECT_TRUE(gauges->IsBoundToPlayback()) << c.language;
        EXPECT_EQ(gauges->BoundController(), view.PlaybackVirtualZefo.get()) << c.language;
        // Same table and order as replayed, so both vectors have the same size and index i names
        // the same label.
        const std::vector<ShownValue> shown = ValuesOf(*gauges, replaying);
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].shown, replayed[i].shown) << c.language << " " << shown[i].label;
    }
}

// The replayed drive was drawn, and is read back under the cursor, in the
// units it was opened in. Imperial units end the replay, also when the
// fitter keeps the drive recorded since the connection (the cautious answer
// to whether it may be discarded); the gauges go back to the live controller.
TEST_F(ReplayLanguageSwitch, OtherUnitsEndTheReplayWhenTheUnsavedDriveIsKept)
{
    // The folder must exist before the program starts so that it finds USA.lng; the assertion
    // stops the test if it could not be written.
    ASSERT_TRUE(usaFolder.emplace().Ready());
    ASSERT_NO_FATAL_FAILURE(StartReplaying(usaFolder->Path()));
    TGuiOscyloskop& view = View();
    // Kept to show after the unit change that the drive was not discarded: the count may grow but
    // not shrink.
    const int unsaved = view.UnsavedSamples;
    ASSERT_GT(unsaved, 0);
    // Polish keeps metric units, so the replay must go on; this separates a change of language
    // from a change of units.
    ASSERT_TRUE(program->SwitchLanguage(QStringLiteral("Polish")));
    ASSERT_TRUE(view.IsPlayback()) << "the units did not change";
    ASSERT_TRUE(gauges->IsBoundToPlayback());

    ASSERT_TRUE(program->SwitchLanguage(QStringLiteral("USA")));
    ASSERT_EQ(TValueUnits::GetGuiUnitSystem(), TValueUnits::Imperial);
    EXPECT_FALSE(view.IsPlayback());
    EXPECT_EQ(view.PlaybackVirtualZefo, nullptr);
    EXPECT_GE(view.UnsavedSamples, unsaved) << "the drive is kept";
    const std::shared_ptr<TZefo_v2> live = KontrolerAplikacji->GetVirtualZefo();
    // Compares the shared pointers themselves: the view must hold the application's live
    // controller again.
    EXPECT_EQ(view.VirtualZefo, live);
    EXPECT_FALSE(gauges->IsBoundToPlayback());
    EXPECT_EQ(gauges->BoundController(), live.get());
    EXPECT_FALSE(gauges->CzasyWtrysku().IsBoundToPlayback());
    EXPECT_EQ(gauges->CzasyWtrysku().QMVirtualZefoSource1->GetVirtualZefo(), live.get());
}

// The search form open over the replayed drive follows the language at once:
// its conditions caption as well as its title, modes and results heading.
TEST_F(ReplayLanguageSwitch, TheOpenSearchFormsTextsFollowTheLanguageAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartReplaying(QStringLiteral(ZEFO_PROGRAM_DIR)));
    TFrameOscyloskop& oscilloscope = *program->MainWindow().FrameOscyloskop;
    // The magnifier is pressed on the oscilloscope the fitter sees, its
    // buttons brought up by a click on the chart.
    TFormMain& window = program->MainWindow();
    // The page is selected, the window shown active and, if the magnifier is hidden, the chart
    // clicked to bring it up, before the magnifier is clicked.
    ASSERT_TRUE(window.SelectPage(window.PageControl1, window.Tab(TFormMain::ETab::AutoKalibracja)));
    ASSERT_TRUE(testinput::ShowActive(window));
    if (oscilloscope.ButtonLupka->isHidden())
        testinput::Click(*oscilloscope.ChartOscyloskop);
    testinput::Click(*oscilloscope.ButtonLupka);
    TFormOscyloskopSearch& form = oscilloscope.SearchForm();
    ASSERT_TRUE(form.isVisible());
    // Reads the texts afresh at each call; the unnamed findChild takes the first QLabel child
    // found as the conditions caption, and the results heading is the grid model's first
    // horizontal header.
    const auto textsOf = [&form] {
        const auto* conditions = form.findChild<QLabel*>();
        return QStringList{form.windowTitle(), conditions ? conditions->text() : QStringLiteral("(no caption)"),
                           form.RadioButtonAND->text(), form.RadioButtonOR->text(),
                           form.StringGridWynik->model()->headerData(0, Qt::Horizontal).toString()};
    };
    const auto utf8 = [](const char* text) { return QString::fromUtf8(text); };
    struct Case {
        const char* language;
        QStringList texts;
    };
    const Case cases[] = {
        {"English",
         {utf8("Search the recording"), utf8("Conditions"), utf8("All conditions hold (AND)"),
          utf8("Any condition holds (OR)"), utf8("Found")}},
        {"Polish",
         {utf8("Wyszukiwanie w nagraniu"), utf8("Warunki"), utf8("Spełnione wszystkie warunki (AND)"),
          utf8("Spełniony dowolny warunek (OR)"), utf8("Znalezione")}},
        {"Russian",
         {utf8("Поиск в записи"), utf8("Условия"), utf8("Выполнены все условия (AND)"), utf8("Выполнено любое условие (OR)"),
          utf8("Найдено")}},
    };
    for (const Case& c : cases) {
        if (std::string_view(c.language) != "English") {
            // English is the starting language, so it is checked without a switch, then Polish and
            // Russian in turn.
            ASSERT_TRUE(program->SwitchLanguage(QString::fromLatin1(c.language))) << c.language;
        }
        ASSERT_TRUE(View().IsPlayback()) << c.language;
        EXPECT_EQ(textsOf(), c.texts) << c.language;
    }
}
