/*
 * Exercises opening and saving settings files through the brand's dialogs and directly through the
 * services, with a scripted chooser standing in for the file dialogs and the presenter recording
 * every message box. The fixture builds a brand, hands it a chooser that answers with queued paths
 * and records each request, gives the services a definition and sets the test's Polish language
 * file. Tests then check the requests' suffix, filter and folder, the boxes shown with their
 * captions, and the services' attach and refresh counters. Several tests save a definition, cut or
 * patch the file on disk and open it into another definition to see what is refused, converted or
 * kept.
 */
#include "BrandControllerTestSupport.h"

#include "KontrolerZefo_v2.h"
#include "SimulatedRecognitionTestSupport.h"
#include "SettingsFileChooser.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "Zefo_v11.h"
#include "Zefo_v4.h"
#include "Zefo_v7.h"
#include "Zefo_v8.h"

#include <QFileInfo>

#include <functional>
#include <memory>

using brandtest::BrandFixture;
using brandtest::Services;
using zefo::mb::IdNo;
using zefo::mb::IdYes;

namespace {

// Answers the dialogs with prepared paths and remembers what it was asked.
class ScriptedChooser : public zefo::SettingsFileChooser {
public:
    // Both dialogs take from the same queue, so a test lists its paths in the order the open and
    // save calls happen, whichever dialog asks.
    QString ChooseOpen(const Request& request) override { return Take(request); }
    QString ChooseSave(const Request& request) override { return Take(request); }

    // Taken from the front; when the list is empty the answer is an empty string, which the brand
    // handles like a cancelled dialog: no attach and no box.
    QStringList paths;
    // Every request in call order, kept even when it was answered with nothing, so a test can
    // count the dialogs opened.
    std::vector<Request> requests;

private:
    QString Take(const Request& request)
    {
        // The request is recorded before the path is taken, so two cancelled dialogs still leave
        // two requests.
        requests.push_back(request);
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
};

} // namespace

// Each test starts with a brand that owns a scripted chooser and services holding a definition
// with the Polish test language.
class SettingsFiles : public BrandFixture {
protected:
    void SetUp() override
    {
        BrandFixture::SetUp();
        brand = &MakeBrand();
        auto owned = std::make_unique<ScriptedChooser>();
        // A raw pointer is kept because ownership moves to the brand on the next line; it stays
        // valid only while the brand lives.
        chooser = owned.get();
        brand->SetSettingsFileChooser(std::move(owned));
        services.zefo = MakeDefinition();
        services.SetLanguageFileName(Lang("Polish.lng"));
    }
    void TearDown() override
    {
        // Cleared before the base teardown runs, so the fixture holds no pointer to a brand that
        // is already gone.
        brand = nullptr;
        BrandFixture::TearDown();
    }

    TVirtualZefoScalarParam& Valve() const { return *services.zefo->FindParameter<TVirtualZefoScalarParam>(1310); }
    // The texts of the boxes shown, each with its caption.
    QStringList Shown() const
    {
        // Each entry reads "caption: text", for example "Blad: Zapis nieudany", so one comparison
        // checks both the caption and the text.
        QStringList shown;
        for (const auto& box : presenter->boxes)
            shown << box.caption + QStringLiteral(": ") + box.text;
        return shown;
    }

    Services services;
    brandtest::Brand* brand = nullptr;
    ScriptedChooser* chooser = nullptr;
};

TEST_F(SettingsFiles, SavedFileLoadsBackThroughTheDialogs)
{
    const QString path = TempPath(QStringLiteral("car.ust"));
    // The same path twice: the first answers the save dialog and the second the open dialog.
    chooser->paths = {path, path};
    brand->SaveSettingsFile();
    ASSERT_TRUE(QFileInfo::exists(path));
    // Request 0 is the save dialog, the first one called.
    EXPECT_EQ(chooser->requests.at(0).defaultSuffix, QStringLiteral("ust"));
    EXPECT_EQ(chooser->requests.at(0).filter, QStringLiteral("Zapis (*.ust)"));

    brand->OpenSettingsFile();
    EXPECT_TRUE(presenter->boxes.empty()) << Shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(services.attaches, 1);
    EXPECT_EQ(services.refreshes, 1);
    // Both dialogs start in the folder of the file chosen last.
    EXPECT_EQ(chooser->requests.at(1).folder, QFileInfo(path).absolutePath());
    // The test language file gives open and save different filter texts, which tells the two
    // requests apart.
    EXPECT_EQ(chooser->requests.at(1).filter, QStringLiteral("Pliki (*.ust)"));
}

TEST_F(SettingsFiles, CancelledDialogChangesNothing)
{
    // No paths are queued, so both dialogs come back empty.
    brand->OpenSettingsFile();
    brand->SaveSettingsFile();
    EXPECT_EQ(chooser->requests.size(), 2u);
    EXPECT_TRUE(presenter->boxes.empty());
    EXPECT_EQ(services.attaches, 0);
}

TEST_F(SettingsFiles, FailuresAreReportedWithTheirTexts)
{
    const QString missing = TempPath(QStringLiteral("missing.ust"));
    const QString foreign = TempPath(QStringLiteral("foreign.ust"));
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a settings file at all, just some text of a length");
    }
    const QString unwritable = TempPath(QStringLiteral("no/such/folder/car.ust"));
    // Queued in call order: the missing file and the foreign text go to the two opens, the path in
    // a folder that does not exist goes to the save.
    chooser->paths = {missing, foreign, unwritable};
    brand->OpenSettingsFile();
    brand->OpenSettingsFile();
    brand->SaveSettingsFile();
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Blad: Nie mozna odczytac ") + missing,
                                    QStringLiteral("Informacja: Nie ten plik"), QStringLiteral("Blad: Zapis nieudany")}));
    EXPECT_EQ(services.attaches, 0);
    // The failed save leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

TEST_F(SettingsFiles, NothingHappensWithoutADefinition)
{
    // With the definition gone, calls made directly on the services must neither write a file nor
    // show a box.
    services.zefo.reset();
    const QString path = TempPath(QStringLiteral("car.ust"));
    services.SaveSettingsFile(path);
    services.OpenSettingsFile(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(presenter->boxes.empty());
}

TEST_F(SettingsFiles, FactorySettingsOnlyAfterYes)
{
    // The scripted answers are used in order: No for the first question, Yes for the second.
    presenter->answers = {IdNo, IdYes};
    services.RestoreFactorySettings();
    // After No nothing is restored, so nothing is refreshed.
    EXPECT_EQ(services.refreshes, 0);
    services.RestoreFactorySettings();
    EXPECT_EQ(services.refreshes, 1);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Pytanie: Fabryczne?"), QStringLiteral("Pytanie: Fabryczne?")}));
    EXPECT_EQ(zefo::mb::DefaultAnswer(presenter->boxes[0].style), IdNo) << "Enter would restore them";
}

// A file of another controller model, read while a controller is connected,
// is converted for it only after a Yes, and the question opens on No: Enter
// there leaves the controller's settings as they are.
TEST_F(SettingsFiles, AnotherModelsFileIsConvertedOnlyAfterAYesThatIsNotTheDefault)
{
    const QString path = TempPath(QStringLiteral("type 1.ust"));
    {
        // The two identities differ only in their first field, which makes the saved file belong
        // to another model than the controller it is opened on.
        apptest::SimulatedRecognition type1{7, {}, zefo::ControllerIdentity{2, 0, 1, 4}};
        // Read whole before saving, so the file holds the controller's own settings.
        ASSERT_TRUE(type1.zefo && type1.zefo->ReadAllSettingsAndWait());
        type1.zefo->Refresh();
        // A separate services object saves the file, so the fixture's services only ever opens it.
        Services saving;
        saving.zefo = type1.zefo;
        ASSERT_TRUE(saving.SaveSettingsFile(path));
    }
    apptest::SimulatedRecognition type3{7, {}, zefo::ControllerIdentity{3, 0, 1, 4}};
    ASSERT_TRUE(type3.zefo && type3.zefo->ReadAllSettingsAndWait());
    services.zefo = type3.zefo;
    services.OpenSettingsFile(path);
    // Exactly one box, the conversion question, and no follow-up message.
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_TRUE(presenter->boxes[0].text.startsWith(QStringLiteral("Model "))) << presenter->boxes[0].text.toStdString();
    EXPECT_EQ(zefo::mb::DefaultAnswer(presenter->boxes[0].style), IdNo) << "Enter would overwrite the controller";
}

TEST(ProgramVersion, MajorAndMinorOrTheFallback)
{
    struct Case {
        const char* text;
        bool parsed;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"11.1.0.1", true, 11, 1}, {"0.1.0", true, 0, 1}, {"11", false, 0, 0}, {"", false, 0, 0}, {"a.b", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1, so a parse that fails to write its outputs would show.
        int major = -1;
        int minor = -1;
        // "11" has no minor part and fails, just like the empty string and letters; outputs are
        // checked only where parsing succeeds.
        EXPECT_EQ(Services::ParseProgramVersion(QString::fromLatin1(c.text), major, minor), c.parsed) << c.text;
        if (c.parsed) {
            EXPECT_EQ(major, c.major) << c.text;
            EXPECT_EQ(minor, c.minor) << c.text;
        }
    }
    Services services;
    int major = -1;
    int minor = -1;
    services.GetProgramVersion(major, minor);
    int expectedMajor = 0;
    int expectedMinor = 0;
    // The build's own file version must parse, otherwise there is no expectation to compare with.
    ASSERT_TRUE(Services::ParseProgramVersion(zefo::ApplicationServices::GetFileVersion(), expectedMajor, expectedMinor));
    EXPECT_EQ(major, expectedMajor);
    EXPECT_EQ(minor, expectedMinor);
}

TEST_F(SettingsFiles, LanguageWithoutADefinitionStillReachesTheBrand)
{
    services.zefo.reset();
    services.SetLanguageFileName(Lang("USA.lng"));
    EXPECT_EQ(services.GetLanguageFileName(), Lang("USA.lng"));
    // The language lookup answers from the file just set, although no definition received it.
    EXPECT_EQ(_LANG(QStringLiteral("1")), QStringLiteral("Yes US"));
}

// Offline a file is shown as the controller that saved it, also where the
// brand serves no such model. Only a file of a generation the program has
// no definition of is still loaded into the definition shown, which cannot
// become a model the brand does not serve: that is told once, without a
// loop.
TEST_F(SettingsFiles, OfflineAFileOfAModelTheBrandDoesNotServeOpensAsThatModel)
{
    const QString path = TempPath(QStringLiteral("foreign model.ust"));
    services.zefo = MakeDefinition();
    // Zeroing the first byte of parameters 30 to 32 saves a file that opens below with hardware
    // type 0.
    for (const unsigned number : {30u, 31u, 32u})
        services.zefo->FindParameter<TVirtualZefoHardParameter>(number)->SetRawByte(0, 0);
    services.zefo->Refresh();
    services.SaveSettingsFile(path);
    ASSERT_TRUE(QFileInfo::exists(path));

    // A fresh definition, so the loaded model comes only from the file.
    services.zefo = MakeDefinition();
    services.OpenSettingsFile(path);
    EXPECT_EQ(Shown(), QStringList{});
    EXPECT_EQ(services.attaches, 1);
    EXPECT_EQ(services.zefo->GetKontrolerZefo()->GetHardwareType(), 0);

    // Generation byte 1: no definition of its own.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The existing comment names this byte; the rest of the file is left as it was.
    ASSERT_TRUE(file.seek(62));
    ASSERT_EQ(file.write("\x01", 1), 1);
    file.close();
    // Kept so the test can check that the same definition object stays shown after the refused
    // change.
    const std::shared_ptr<TZefo_v2> shown = services.zefo = MakeDefinition();
    services.OpenSettingsFile(path);
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_TRUE(presenter->boxes[0].text.startsWith(QStringLiteral("Model "))) << presenter->boxes[0].text.toStdString();
    EXPECT_EQ(presenter->boxes[0].caption, QStringLiteral("Informacja"));
    // Still 1 from the first open, which means the patched file attached nothing.
    EXPECT_EQ(services.attaches, 1);
    EXPECT_EQ(services.zefo, shown);
}

// A file that ends inside any generation's blocks is refused before anything
// of it is applied, and the fitter is told so once, the same way for every
// generation.
TEST_F(SettingsFiles, AFileEndingInsideALaterGenerationsBlockIsToldAsNoSettingsFileOnce)
{
    // Each entry pairs a definition maker with the number of bytes cut off the end of its saved
    // file.
    const std::pair<std::function<std::shared_ptr<TZefo_v2>()>, int> makersAndCuts[] = {
        {[] { return std::shared_ptr<TZefo_v2>(std::make_shared<TZefo_v4>(nullptr, QString())); }, 1},
        // A generation-7 file may lack its last byte; two bytes short it ends
        // inside its block.
        {[] { return std::shared_ptr<TZefo_v2>(std::make_shared<TZefo_v7>(nullptr, QString())); }, 2},
        {[] { return std::shared_ptr<TZefo_v2>(std::make_shared<TZefo_v8>(nullptr, QString())); }, 1},
        {[] { return std::shared_ptr<TZefo_v2>(std::make_shared<TZefo_v11>(nullptr, QString())); }, 1},
    };
    for (const auto& [make, cut] : makersAndCuts) {
        services.zefo = make();
        services.zefo->Setup(nullptr);
        // Parameter 1 holds the definition's own generation, so a failure names the generation it
        // came from.
        SCOPED_TRACE(services.zefo->FindParameter<TVirtualZefoScalarParam>(1)->GetValue());
        const QString path = TempPath(QStringLiteral("cut.ust"));
        services.SaveSettingsFile(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - cut));
        file.close();

        // Cleared each round, so exactly one box is expected per generation.
        presenter->boxes.clear();
        services.OpenSettingsFile(path);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Informacja: Nie ten plik")});
        // The counter is never reset, so 0 means that none of the rounds attached its file.
        EXPECT_EQ(services.attaches, 0);
    }
}

// The generation-7 block's last byte, 815, may be missing: such a file loads
// without a word, into a controller of generation 7 or a later one, and 815
// keeps its value.
TEST_F(SettingsFiles, AGeneration7FileEndingBeforeItsLastByteLoadsWithoutAMessage)
{
    constexpr unsigned kAdaptationLedOff = 815;
    constexpr unsigned kPlainByteOfTheBlock = 1351;
    const auto led = [this] { return services.zefo->FindParameter<TVirtualZefoHardParameter>(kAdaptationLedOff); };
    const auto plainByte = [this] {
        return services.zefo->FindParameter<TVirtualZefoHardParameter>(kPlainByteOfTheBlock);
    };
    // The file is always written by generation 7 and read by generation 7, 8 or 11.
    const std::function<std::shared_ptr<TZefo_v2>()> readers[] = {
        [] { return std::shared_ptr<TZefo_v2>(std::make_shared<TZefo_v7>(nullptr, QString())); },
        [] { return std::shared_ptr<TZefo_v2>(std::make_shared<TZefo_v8>(nullptr, QString())); },
        [] { return std::shared_ptr<TZefo_v2>(std::make_shared<TZefo_v11>(nullptr, QString())); },
    };
    for (const auto& makeReader : readers) {
        services.zefo = std::make_shared<TZefo_v7>(nullptr, QString());
        services.zefo->Setup(nullptr);
        // The writer's bit 1 and byte 37 differ from the reader's defaults, so the check below
        // shows which of them came from the file.
        led()->SetRawBitValue(0, 1);
        plainByte()->SetRawByte(0, 37);
        services.zefo->Refresh();
        const QString path = TempPath(QStringLiteral("short.ust"));
        services.SaveSettingsFile(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // One byte off the end drops exactly the last byte of the block, 815.
        ASSERT_TRUE(file.resize(file.size() - 1));
        file.close();

        services.zefo = makeReader();
        services.zefo->Setup(nullptr);
        SCOPED_TRACE(services.zefo->FindParameter<TVirtualZefoScalarParam>(1)->GetValue());
        ASSERT_EQ(led()->GetRawBit(0), 0);
        presenter->boxes.clear();
        // Attaches accumulate across rounds, so the expected count is taken relative to this one.
        const int attaches = services.attaches;
        services.OpenSettingsFile(path);
        EXPECT_EQ(Shown(), QStringList{});
        EXPECT_EQ(services.attaches, attaches + 1);
        EXPECT_EQ(plainByte()->GetRawByte(0), 37) << "the file is loaded";
        // The reader keeps its own 0 instead of the writer's 1, because the byte that held it is
        // missing from the file.
        EXPECT_EQ(led()->GetRawBit(0), 0) << "815 kept";
    }
}

namespace {

// The shipped language files give the open and save dialogs the same filter text, naming the
// pattern once.
TEST_F(SettingsFiles, ShippedFilterTextsNameTheirPatternOnce)
{
    const std::pair<const char*, const char*> files[] = {{"English.lng", "Controller settings (*.ust)"},
                                                         {"Polish.lng", "Ustawienia sterownika (*.ust)"},
                                                         {"Russian.lng", "Настройки контроллера (*.ust)"}};
    for (const auto& [file, filter] : files) {
        // Cleared for each language, so requests 0 and 1 are this language's open and save.
        chooser->requests.clear();
        services.SetLanguageFileName(QStringLiteral(ZEFO_LANG_DIR) + QLatin1Char('/') + QLatin1String(file));
        brand->OpenSettingsFile();
        brand->SaveSettingsFile();
        ASSERT_EQ(chooser->requests.size(), 2u) << file;
        EXPECT_EQ(chooser->requests.at(0).filter, QString::fromUtf8(filter)) << file;
        EXPECT_EQ(chooser->requests.at(1).filter, QString::fromUtf8(filter)) << file;
    }
}

} // namespace
