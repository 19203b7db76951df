// A fitter replays a drive in the oscilloscope and picks another language
// from the menu meanwhile: what the connected program shows then.

#include "WholeProgram.h"

#include "FormMain.h"
#include "FrameOscyloskop.h"
#include "FrameWskazniki.h"
#include "FrameWskaznikiCzasuWtr.h"
#include "GuiOscyloskop.h"
#include "KontrolerAplikacji.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabelValue.h"
#include "ValueUnits.h"
#include "Zefo_v2.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

whole::ProgramSetup Generation7InEnglish(const QString& programFolder)
{
    whole::ProgramSetup setup;
    setup.generation = 7;
    setup.language = QStringLiteral("English");
    setup.programFolder = programFolder;
    return setup;
}

// The injection-time frame's column captions and hints as shown; every value
// of a column has its caption's hint, or the hint shows as missing.
struct InjectionTimeTexts {
    QString group, petrol, gas, petrolHint, gasHint, petrolBoxHint;

    bool operator==(const InjectionTimeTexts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const InjectionTimeTexts& texts)
{
    return out << "\n"
               << QStringList{texts.group, texts.petrol, texts.gas, texts.petrolHint, texts.gasHint, texts.petrolBoxHint}
                      .join(QLatin1Char('\n'))
                      .toStdString();
}

InjectionTimeTexts TextsOf(const TFrameWskaznikiCzasuWtr& frame)
{
    const auto* petrol = frame.findChild<QLabel*>(QStringLiteral("LabelB0"));
    const auto* gas = frame.findChild<QLabel*>(QStringLiteral("LabelG0"));
    const auto* petrolBox = frame.findChild<QWidget*>(QStringLiteral("CheckBoxBenz1"));
    if (petrol == nullptr || gas == nullptr || petrolBox == nullptr)
        return {};
    const auto columnHint = [](const QLabel& caption, const auto& values) {
        const bool shared = std::all_of(values.begin(), values.end(),
                                        [&caption](const QWidget* value) { return value->toolTip() == caption.toolTip(); });
        return shared ? caption.toolTip() : QStringLiteral("(a value hint differs)");
    };
    return {frame.GroupBoxPanelWtr->title(), petrol->text(), gas->text(), columnHint(*petrol, frame.LabelValueBenz),
            columnHint(*gas, frame.LabelValueGaz), petrolBox->toolTip()};
}

// The built program's language files, and beside them a USA one: the
// English texts under a language name of their own. Choosing it turns the
// program's units imperial.
class ProgramFolderWithUsa {
public:
    ProgramFolderWithUsa()
    {
        const QDir built(QStringLiteral(ZEFO_PROGRAM_DIR "/Lang"));
        QDir(folder_.path()).mkdir(QStringLiteral("Lang"));
        for (const QString& name : built.entryList({QStringLiteral("*.lng")}, QDir::Files))
            QFile::copy(built.filePath(name), Lang(name));
        QFile english(built.filePath(QStringLiteral("English.lng")));
        QFile usa(Lang(QStringLiteral("USA.lng")));
        ready_ = english.open(QIODevice::ReadOnly) && usa.open(QIODevice::WriteOnly)
                 && usa.write(english.readAll().replace("Language=English\r\n", "Language=USA\r\n")) > 0;
    }

    bool Ready() const { return ready_; }
    QString Path() const { return folder_.path(); }

private:
    QString Lang(const QString& name) const { return folder_.filePath(QStringLiteral("Lang/") + name); }

    QTemporaryDir folder_;
    bool ready_ = false;
};

// The program connected to a generation-7 controller, in English, replaying
// the drive it has recorded since the connection as Eject does.
class ReplayLanguageSwitch : public ::testing::Test {
protected:
    ~ReplayLanguageSwitch() override { TValueUnits::SetGuiUnitSystemMetric(); }

    void StartReplaying(const QString& programFolder)
    {
        program.emplace(Generation7InEnglish(programFolder));
        ASSERT_TRUE(program->Failure().isEmpty()) << program->Failure().toStdString();
        gauges = program->MainWindow().findChild<TFrameWskazniki*>();
        ASSERT_NE(gauges, nullptr);
        const QString drive = drives.filePath(QStringLiteral("drive.osc"));
        ASSERT_TRUE(View().Recording.SaveToFile(drive) && View().OpenFile(drive));
    }
    TGuiOscyloskop& View() const { return program->MainWindow().FrameOscyloskop->Gui(); }

    QTemporaryDir drives;
    // Outlives the program that reads its language files.
    std::optional<ProgramFolderWithUsa> usaFolder;
    std::optional<whole::WholeProgram> program;
    TFrameWskazniki* gauges = nullptr;
};

} // namespace

TEST_F(ReplayLanguageSwitch, TheInjectionTimeCaptionsAndHintsFollowTheLanguageAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartReplaying(QStringLiteral(ZEFO_PROGRAM_DIR)));
    TGuiOscyloskop& view = View();
    TFrameWskaznikiCzasuWtr* const frame = &gauges->CzasyWtrysku();
    ASSERT_TRUE(frame->IsBoundToPlayback());

    struct Case {
        const char* language;
        InjectionTimeTexts texts;
    };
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
    for (const Case& c : cases) {
        ASSERT_TRUE(program->SwitchLanguage(QString::fromLatin1(c.language))) << c.language;
        ASSERT_TRUE(view.IsPlayback()) << c.language;
        EXPECT_EQ(TextsOf(*frame), c.texts) << c.language;
        // The values shown are still the replayed ones.
        EXPECT_TRUE(frame->IsBoundToPlayback()) << c.language;
        EXPECT_EQ(frame->QMVirtualZefoSource1->GetVirtualZefo(), view.PlaybackVirtualZefo.get()) << c.language;
    }
}

// The replayed drive was drawn, and is read back under the cursor, in the
// units it was opened in. Imperial units end the replay, also when the
// fitter keeps the drive recorded since the connection (the cautious answer
// to whether it may be discarded); the gauges go back to the live controller.
TEST_F(ReplayLanguageSwitch, OtherUnitsEndTheReplayWhenTheUnsavedDriveIsKept)
{
    ASSERT_TRUE(usaFolder.emplace().Ready());
    ASSERT_NO_FATAL_FAILURE(StartReplaying(usaFolder->Path()));
    TGuiOscyloskop& view = View();
    const int unsaved = view.UnsavedSamples;
    ASSERT_GT(unsaved, 0);
    ASSERT_TRUE(program->SwitchLanguage(QStringLiteral("Polish")));
    ASSERT_TRUE(view.IsPlayback()) << "the units did not change";
    ASSERT_TRUE(gauges->IsBoundToPlayback());

    ASSERT_TRUE(program->SwitchLanguage(QStringLiteral("USA")));
    ASSERT_EQ(TValueUnits::GetGuiUnitSystem(), TValueUnits::Imperial);
    EXPECT_FALSE(view.IsPlayback());
    EXPECT_EQ(view.PlaybackVirtualZefo, nullptr);
    EXPECT_GE(view.UnsavedSamples, unsaved) << "the drive is kept";
    const std::shared_ptr<TZefo_v2> live = KontrolerAplikacji->GetVirtualZefo();
    EXPECT_EQ(view.VirtualZefo, live);
    EXPECT_FALSE(gauges->IsBoundToPlayback());
    EXPECT_EQ(gauges->BoundController(), live.get());
    EXPECT_FALSE(gauges->CzasyWtrysku().IsBoundToPlayback());
    EXPECT_EQ(gauges->CzasyWtrysku().QMVirtualZefoSource1->GetVirtualZefo(), live.get());
}
