// The language menu over a program folder of its own: entries, version
// warnings, the fallback to English and the switch on a click.

#include "AppControllerTestSupport.h"

#include "GuiLanguageMenu.h"
#include "KontrolerZefo_v2.h"
#include "ParameterNumbers.h"
#include "QMZefoLangTranslator.h"
#include "SettingsFileIdentity.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>

namespace {

// Each test gets a program folder of its own with an empty Lang subfolder, plus a brand pattern
// for message 841 that puts its argument after "841:".
class LanguageMenuTest : public apptest::ApplicationFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programFolder.isValid());
        // LangFolder ends in a slash, so file names can be appended to it directly.
        ASSERT_TRUE(QDir().mkpath(LangFolder()));
        brand->patterns.insert(QStringLiteral("841"), QStringLiteral("841:%s"));
    }

    QString LangFolder() const { return programFolder.path() + QStringLiteral("/Lang/"); }

    void WriteLanguage(const QString& name, const QString& language, const QString& version = QStringLiteral("11.1"))
    {
        QFile file(LangFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Lines end in CR LF, and the text is written as Latin-1.
        QByteArray text = "Language=" + language.toLatin1() + "\r\n";
        if (!version.isNull())
            text += "FileVersion=" + version.toLatin1() + "\r\n";
        file.write(text);
    }

    // A menu for a program of version 11.1.0.1, attached once.
    TGuiLanguageMenu& Attached()
    {
        // Started() runs the controller's start while the menu is being built, so the language the
        // brand saved is already in the controller.
        menu = std::make_unique<TGuiLanguageMenu>(Started(), programFolder.path() + QLatin1Char('/'),
                                                  QStringLiteral("11.1.0.1"));
        // The entries are added to parent, whose actions() the tests read.
        menu->SetMenuItem(&parent);
        // Handing the placeholder to the menu is what lists the files, checks their versions and
        // may switch the language, as the later SetVirtualZefo calls show.
        menu->SetVirtualZefo(application->GetVirtualZefo());
        return *menu;
    }

    // Captions and Checked read the menu's own Entries rather than parent, so they follow the
    // menu's list after each rebuild.
    QStringList Captions() const
    {
        QStringList captions;
        for (const QPointer<QAction>& entry : menu->Entries())
            captions << entry->text();
        return captions;
    }
    QStringList Checked() const
    {
        QStringList checked;
        for (const QPointer<QAction>& entry : menu->Entries())
            if (entry->isChecked())
                checked << entry->text();
        return checked;
    }

    QTemporaryDir programFolder;
    QMenu parent;
    std::unique_ptr<TGuiLanguageMenu> menu;
};

} // namespace

TEST(LanguageMenuVersion, LanguageFilesCarryTheProgramsMajorAndMinor)
{
    const struct {
        const char* program;
        const char* expected;
    } cases[] = {{"11.1.0.1", "11.1"}, {"11.1.0", "11"}, {"11.1", ""}, {"11", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TGuiLanguageMenu::ExpectedLanguageFileVersion(QString::fromLatin1(c.program)),
                  QString::fromLatin1(c.expected))
            << c.program;
}

TEST(LanguageMenuVersion, EveryShippedFileMatchesTheProgram)
{
    // Checks every .lng file in the source language folder against the version of the program
    // being run.
    const QString expected = TGuiLanguageMenu::ExpectedLanguageFileVersion(zefo::ApplicationServices::GetFileVersion());
    ASSERT_FALSE(expected.isEmpty()) << "the program's file version has four parts";
    const QDir folder(QStringLiteral(ZEFO_LANG_DIR));
    const QStringList files = folder.entryList({QStringLiteral("*.lng")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        TQMZefoLangTranslator translator;
        translator.SetLanguageFileName(folder.filePath(file));
        // The value is trimmed because a FileVersion may carry spaces, like the " 11.1 " written
        // in the menu tests.
        EXPECT_EQ(translator.Translate(QStringLiteral("FileVersion")).trimmed(), expected) << file.toStdString();
    }
}

TEST_F(LanguageMenuTest, ListsTheFirstTwentyFilesByNameAndNamesOnlyTheirMismatchedVersions)
{
    // The files are written from L24 down to L00, so the order of the listing comes from the names
    // and not from the order of creation.
    for (int i = 24; i >= 0; --i) {
        // Two digits with a leading zero make name order equal number order, from L00 to L24.
        const QString name = QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
        // Files past the twentieth are not examined, their version neither.
        WriteLanguage(name + QStringLiteral(".lng"), name, i >= 20 ? QStringLiteral("1.0") : QStringLiteral(" 11.1 "));
    }
    // After trimming, 11.10 is still not 11.1, and L01 has no version at all; both count as
    // mismatches.
    WriteLanguage(QStringLiteral("L00.lng"), QStringLiteral("L00"), QStringLiteral("11.10"));
    WriteLanguage(QStringLiteral("L01.lng"), QStringLiteral("L01"), QString());
    // The current language text for "Language" is L03, so the entry captioned L03 gets the tick.
    brand->patterns.insert(QStringLiteral("Language"), QStringLiteral("L03"));

    TGuiLanguageMenu& languageMenu = Attached();

    // Twenty-five files exist, but only the first twenty by name are listed.
    ASSERT_EQ(languageMenu.LanguagePaths().size(), 20);
    EXPECT_EQ(parent.actions().size(), 20);
    EXPECT_EQ(Captions().first(), QStringLiteral("L00"));
    EXPECT_EQ(Captions().last(), QStringLiteral("L19"));
    EXPECT_EQ(languageMenu.LanguagePaths()[7], LangFolder() + QStringLiteral("L07.lng"));
    // A single box names the mismatched files in name order, each one followed by ", ", including
    // the last.
    EXPECT_EQ(presenter->Texts(), QStringList{QStringLiteral("841: L00.lng, L01.lng, ")});
    EXPECT_EQ(Checked(), QStringList{QStringLiteral("L03")});

    // The same files again are not named again; a new mismatch is.
    languageMenu.SetVirtualZefo(application->GetVirtualZefo());
    EXPECT_EQ(presenter->Texts().size(), 1);
    // 11.1.0 does not equal 11.1 either, so L02 joins the list and the new box names all three
    // files.
    WriteLanguage(QStringLiteral("L02.lng"), QStringLiteral("L02"), QStringLiteral("11.1.0"));
    languageMenu.SetVirtualZefo(application->GetVirtualZefo());
    EXPECT_EQ(presenter->Texts().last(), QStringLiteral("841: L00.lng, L01.lng, L02.lng, "));
}

// A language file is one whose name ends in ".lng", in any case; other files
// in the folder, language texts or not, are no language.
TEST_F(LanguageMenuTest, ListsOnlyFilesEndingInLngWhateverTheCase)
{
    const QString matching = QStringLiteral(" 11.1 ");
    // Only A, B and C qualify: E.lng.bak ends in .bak, Flng has no dot, and D and G have other
    // endings or none.
    for (const char* file : {"A.lng", "B.LNG", "C.Lng", "D.txt", "E.lng.bak", "Flng", "G"})
        WriteLanguage(QString::fromLatin1(file), QString::fromLatin1(file).left(1), matching);
    brand->patterns.insert(QStringLiteral("Language"), QStringLiteral("A"));

    Attached();
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // The three listed files carry a version that matches once trimmed, so no box is shown.
    EXPECT_TRUE(presenter->Texts().isEmpty()) << presenter->Texts().join(" | ").toStdString();
}

TEST_F(LanguageMenuTest, AnUnlistedLanguageGivesWayToEnglishOnlyWhereEnglishExists)
{
    WriteLanguage(QStringLiteral("Polish.lng"), QStringLiteral("Polski"));
    // The saved language names english.lng, which is not in the folder, where only Polish is
    // listed.
    brand->savedLanguage = LangFolder() + QStringLiteral("english.lng");
    Attached();
    // With no English file to turn to, the saved name stays as it is even though it is not listed.
    EXPECT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("english.lng"));

    WriteLanguage(QStringLiteral("English.lng"), QStringLiteral("English"));
    menu->SetVirtualZefo(application->GetVirtualZefo());
    // Once English.lng exists, the menu switches to that name as it appears in the folder.
    EXPECT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("English.lng"));
    // The brand is told the new file, and no box is shown for the switch.
    EXPECT_EQ(brand->languageFile, LangFolder() + QStringLiteral("English.lng"));
    EXPECT_TRUE(presenter->boxes.empty());
}

TEST_F(LanguageMenuTest, AControllerOfHardwareTypeFiveIsServedInPolishOrNotAtAll)
{
    WriteLanguage(QStringLiteral("English.lng"), QStringLiteral("English"));
    WriteLanguage(QStringLiteral("Polish.lng"), QStringLiteral("Polski"));
    brand->savedLanguage = LangFolder() + QStringLiteral("English.lng");
    TGuiLanguageMenu& languageMenu = Attached();
    ASSERT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("English.lng"));

    // The identity of hardware type 5: a controller of model 8, type 0.
    const std::shared_ptr<TZefo_v2> zefo = application->GetVirtualZefo();
    auto* const model = zefo->FindParameter<TVirtualZefoScalarParam>(zefo::par::InfoOBootloader_ModelSterownika);
    auto* const type = zefo->FindParameter<TVirtualZefoScalarParam>(zefo::par::InfoOBootloader_TypSterownika);
    ASSERT_TRUE(model && type);
    // Setting the first raw byte of each of the two parameters is enough for the controller to
    // derive type 5.
    model->SetRawByte(0, 8);
    type->SetRawByte(0, 0);
    ASSERT_EQ(zefo->GetKontrolerZefo()->GetHardwareType(), 5);

    // For type 5 the menu offers only Polski and switches the language to it, while the connection
    // stays up.
    languageMenu.SetVirtualZefo(zefo);
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Polski")});
    EXPECT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("Polish.lng"));
    EXPECT_NE(application->GetState(), TKontrolerAplikacji::kDisconnect);

    // Without Polish: no entry, the connection ends and English applies.
    ASSERT_TRUE(QFile::remove(LangFolder() + QStringLiteral("Polish.lng")));
    // With no Polish file nothing can be offered, so the menu ends the connection and the language
    // goes back to English.
    languageMenu.SetVirtualZefo(zefo);
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_EQ(application->GetState(), TKontrolerAplikacji::kDisconnect);
    EXPECT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("English.lng"));

    // While the controller awaits its first settings neither rule acts.
    WriteLanguage(QStringLiteral("Polish.lng"), QStringLiteral("Polski"));
    zefo->GetKontrolerZefo()->SetAwaitingFirstSettings(true);
    languageMenu.SetVirtualZefo(zefo);
    // Both files are listed again, and the language stays English even though the type is 5.
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("English"), QStringLiteral("Polski")}));
    EXPECT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("English.lng"));
}

TEST_F(LanguageMenuTest, AFileOfHardwareTypeFiveShownWithoutAControllerLeavesTheLanguageAlone)
{
    WriteLanguage(QStringLiteral("English.lng"), QStringLiteral("English"));
    WriteLanguage(QStringLiteral("Polish.lng"), QStringLiteral("Polski"));
    brand->savedLanguage = LangFolder() + QStringLiteral("English.lng");
    TGuiLanguageMenu& languageMenu = Attached();

    // The definition stands for the file's controller: model 8, type 0.
    const std::shared_ptr<TZefo_v2> zefo = application->GetVirtualZefo();
    // The identity comes from a settings file rather than from the controller's parameters, and
    // TakeFileIdentity alone yields type 5.
    zefo::file::SettingsFileIdentity identity;
    identity.generation = 11;
    identity.firmware.generation = 11;
    identity.firmware.model = 8;
    identity.firmware.type = 0;
    identity.firmware.board = 4;
    identity.firmware.cylinderVariant = 4;
    zefo->GetKontrolerZefo()->TakeFileIdentity(identity);
    ASSERT_EQ(zefo->GetKontrolerZefo()->GetHardwareType(), 5);

    // A type 5 taken only from a file changes neither the list, nor the language, nor the
    // connection.
    languageMenu.SetVirtualZefo(zefo);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("English"), QStringLiteral("Polski")}));
    EXPECT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("English.lng"));
    EXPECT_NE(application->GetState(), TKontrolerAplikacji::kDisconnect);
}

TEST_F(LanguageMenuTest, AClickSwitchesTheLanguageAndItsEntryOutlivesTheRebuild)
{
    // The language name carries an accelerator mark, "&".
    WriteLanguage(QStringLiteral("English.lng"), QStringLiteral("&English"));
    WriteLanguage(QStringLiteral("Polish.lng"), QStringLiteral("Polski"));
    brand->patterns.insert(QStringLiteral("Language"), QStringLiteral("English"));
    TGuiLanguageMenu& languageMenu = Attached();
    // The accelerator mark does not keep the current language from its tick.
    EXPECT_EQ(Checked(), QStringList{QStringLiteral("&English")});

    // The brand's Language now reads Polski, as the Polish file would after the switch; clearing
    // attached lets the assertion below show that the click attached a new placeholder.
    brand->patterns.insert(QStringLiteral("Language"), QStringLiteral("Polski"));
    brand->attached.reset();
    // The entries follow file-name order, English.lng and then Polish.lng, so index 1 is Polski.
    const QPointer<QAction> clicked = languageMenu.Entries()[1];
    const int refreshesBefore = brand->viewRefreshes;
    // trigger runs the click's handler at once, before the checks that follow.
    clicked->trigger();
    ASSERT_TRUE(brand->attached);
    // What the brand's attach does for this menu.
    languageMenu.SetVirtualZefo(brand->attached);

    EXPECT_EQ(application->GetLanguageFileName(), LangFolder() + QStringLiteral("Polish.lng"));
    EXPECT_EQ(brand->languageFile, LangFolder() + QStringLiteral("Polish.lng"));
    // The switch causes exactly one view refresh.
    EXPECT_EQ(brand->viewRefreshes, refreshesBefore + 1);
    EXPECT_EQ(Checked(), QStringList{QStringLiteral("Polski")});
    EXPECT_TRUE(application->IsProcessTimerEnabled());
    // The old entry is gone from the menu but alive until the event loop runs.
    ASSERT_FALSE(clicked.isNull());
    EXPECT_FALSE(parent.actions().contains(clicked.data()));
    // Only delivering the posted DeferredDelete events destroys the old entry, so the rebuild
    // scheduled its deletion rather than deleting it at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}
