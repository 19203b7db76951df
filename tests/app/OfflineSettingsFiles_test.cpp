// A settings file opened with no controller on the line is shown as the
// controller that saved it: a definition of that controller's generation with
// its identity, which writes the file back byte for byte and which a later
// connection replaces. A file the program refuses leaves what was shown as it
// was.

#include "BrandControllerTestSupport.h"
#include "SettingsFileTestSupport.h"
#include "SimulatedRecognitionTestSupport.h"

#include "ControllerSimulator.h"
#include "Gen2Controller.h"
#include "KontrolerZefo_v2.h"
#include "VirtualZefoHardParameter.h"
#include "VirtualZefoScalarParam.h"
#include "VirtualZefoTransmissionQueue.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using zefo::ControllerIdentity;
using zefo::ControllerOptions;
using zefo::SimulatedHardware;

constexpr unsigned kGenerationNumber = 1;
// Where a file in the current format holds its generation byte.
constexpr int kGenerationOffset = 62;
constexpr std::uint8_t kWorkTimesWrite = 0x3B;
constexpr int kSettingsWriteTimeoutMs = 10000;

// A controller the simulator plays, by the options of its tools or by an
// identity of the test's own.
struct ControllerKind {
    std::string name;
    int generation = 0;
    ControllerOptions options = {};
    std::optional<ControllerIdentity> identity = std::nullopt;
};

ControllerOptions Velmor(std::optional<std::uint8_t> cylinderVariant = std::nullopt)
{
    return {.hardware = SimulatedHardware::Velmor, .cylinderVariant = cylinderVariant};
}

// Every generation as the brand's Velmor, as the model with the OBD adapter
// (whose hardware type the brand does not serve) and with its tables' own
// identity; then cylinder variants, the other hardware types and the boards
// with and without the lambda emulation.
std::vector<ControllerKind> EveryKind()
{
    std::vector<ControllerKind> kinds;
    for (const int generation : zefo::KnownGenerations()) {
        kinds.push_back({"Velmor", generation, Velmor(), std::nullopt});
        kinds.push_back({"ObdModel", generation, {.hardware = SimulatedHardware::ObdAdapter}, std::nullopt});
        kinds.push_back({"TablesIdentity", generation, {}, std::nullopt});
    }
    kinds.push_back({"SixCylinderVelmor", 2, Velmor(6), std::nullopt});
    kinds.push_back({"EightCylinderVelmor", 7, Velmor(8), std::nullopt});
    kinds.push_back({"FiveCylinderVelmor", 11, Velmor(5), std::nullopt});
    // Model, type, board, cylinder variant.
    const std::pair<ControllerKind, ControllerIdentity> others[] = {
        {{"HardwareType0", 3}, {0, 0, 0, 4}},
        {{"HardwareType1", 4}, {2, 0, 4, 4}},
        {{"HardwareType1", 9}, {2, 0, 4, 6}},
        {{"HardwareType2", 5}, {1, 0, 10, 4}},
        {{"HardwareType4", 8}, {5, 0, 4, 4}},
        {{"HardwareType5", 6}, {8, 0, 4, 4}},
        {{"HardwareType6", 10}, {6, 1, 4, 4}},
        {{"VelmorOnTheEmulationBoard", 10}, {3, 0, 2, 4}},
        {{"VelmorOnAPlainBoard", 11}, {3, 0, 1, 4}},
    };
    for (auto [kind, identity] : others) {
        kind.identity = identity;
        kinds.push_back(kind);
    }
    return kinds;
}

std::string NameOf(const ControllerKind& kind) { return kind.name + "Generation" + std::to_string(kind.generation); }

void PrintTo(const ControllerKind& kind, std::ostream* os) { *os << NameOf(kind); }

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two files differ, for a failure's message.
std::string Differences(const QByteArray& expected, const QByteArray& actual)
{
    std::string text = std::to_string(expected.size()) + " bytes expected, " + std::to_string(actual.size()) + " found";
    int shown = 0;
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()) && shown < 12; ++i) {
        if (expected[i] == actual[i])
            continue;
        text += "; at " + std::to_string(i) + ": " + std::to_string(static_cast<std::uint8_t>(expected[i])) + " -> "
                + std::to_string(static_cast<std::uint8_t>(actual[i]));
        ++shown;
    }
    return text;
}

int GenerationOf(TZefo_v2& zefo)
{
    return static_cast<int>(std::trunc(zefo.FindParameter<TVirtualZefoScalarParam>(kGenerationNumber)->GetValue()));
}

class OfflineSettingsFiles : public brandtest::BrandFixture {
protected:
    void SetUp() override
    {
        BrandFixture::SetUp();
        MakeBrand();
        services.zefo = MakeDefinition();
        services.SetLanguageFileName(Lang("Polish.lng"));
        placeholder = services.zefo;
    }

    QStringList Shown() const
    {
        QStringList shown;
        for (const auto& box : presenter->boxes)
            shown << box.caption + QStringLiteral(": ") + box.text;
        return shown;
    }

    // What the program saves from the simulated controller of `kind` once it
    // has read its settings; `description` receives what the status bar
    // says of the controller, where its firmware names the hardware as its
    // boot loader does (the file records the firmware's naming alone).
    static void SaveFromController(const ControllerKind& kind, const QString& path, QString& description)
    {
        apptest::SimulatedRecognition run{kind.generation, kind.options, kind.identity};
        ASSERT_TRUE(run.recogniser.IsRecognised());
        ASSERT_TRUE(run.zefo->ReadAllSettingsAndWait());
        run.zefo->Refresh();
        brandtest::Services connected;
        connected.zefo = run.zefo;
        ASSERT_TRUE(connected.SaveSettingsFile(path));
        TKontrolerZefo_v2& kontroler = *run.zefo->GetKontrolerZefo();
        const TInfoOFirmware bootloader = kontroler.GetFirmwareInfo();
        const auto firmware = [&run](unsigned number) {
            return static_cast<std::int32_t>(run.zefo->FindParameter<TVirtualZefoScalarParam>(number)->GetValue());
        };
        if (std::tuple(firmware(30), firmware(31), firmware(32))
            == std::tuple(bootloader.model, bootloader.type, bootloader.board))
            description = kontroler.GetControllerDescription();
    }

    // The file saved from `kind`, opened with no controller and saved again
    // under a new name; the path of the new file.
    QString ResaveOffline(const ControllerKind& kind, const QString& original)
    {
        QString description;
        SaveFromController(kind, original, description);
        const QString resaved = TempPath(QStringLiteral("resaved.ust"));
        services.OpenSettingsFile(original);
        services.SaveSettingsFile(resaved);
        return resaved;
    }

    brandtest::Services services;
    std::shared_ptr<TZefo_v2> placeholder;
};

class OfflineFileOfEveryKind : public OfflineSettingsFiles, public ::testing::WithParamInterface<ControllerKind> {};

TEST_P(OfflineFileOfEveryKind, OpensAsTheControllerThatSavedItAndSavesBackTheSameBytes)
{
    const ControllerKind& kind = GetParam();
    const QString original = TempPath(QStringLiteral("original.ust"));
    QString description;
    ASSERT_NO_FATAL_FAILURE(SaveFromController(kind, original, description));

    services.OpenSettingsFile(original);
    EXPECT_EQ(Shown(), QStringList{});
    ASSERT_NE(services.zefo, placeholder) << "the file was loaded into the start-up placeholder";
    EXPECT_EQ(services.attaches, 1);
    EXPECT_EQ(GenerationOf(*services.zefo), kind.generation);
    EXPECT_FALSE(services.zefo->IsPortOpen());
    if (!description.isEmpty()) {
        EXPECT_EQ(services.zefo->GetKontrolerZefo()->GetControllerDescription().toStdString(),
                  description.toStdString());
    }

    const QString resaved = TempPath(QStringLiteral("resaved.ust"));
    ASSERT_TRUE(services.SaveSettingsFile(resaved));
    const QByteArray expected = Contents(original);
    const QByteArray found = Contents(resaved);
    EXPECT_TRUE(found == expected) << Differences(expected, found);
}

INSTANTIATE_TEST_SUITE_P(EveryGenerationAndKind, OfflineFileOfEveryKind, ::testing::ValuesIn(EveryKind()),
                         [](const ::testing::TestParamInfo<ControllerKind>& info) { return NameOf(info.param); });

// A file saved from one controller and the same file opened offline and
// saved again, each loaded into a controller of `into`.
struct ResaveIntoController {
    ControllerKind file;
    ControllerKind into;
};

void PrintTo(const ResaveIntoController& load, std::ostream* os) { *os << NameOf(load.file) << " into " << NameOf(load.into); }

class OfflineResaveLoaded : public OfflineSettingsFiles, public ::testing::WithParamInterface<ResaveIntoController> {
protected:
    // What the controller of `into` is sent while the file at `path` is
    // loaded into it and written: its requests from the load on, but for the
    // work-time mark that every connection sets on its own time.
    std::vector<Bytes> LoadInto(const ControllerKind& into, const QString& path)
    {
        apptest::SimulatedRecognition run{into.generation, into.options, into.identity};
        EXPECT_TRUE(run.zefo->ReadAllSettingsAndWait());
        run.zefo->Refresh();
        auto& device = dynamic_cast<zefo::Gen2Controller&>(*run.controller);
        const std::size_t first = device.Simulator().Requests().size();
        brandtest::Services connected;
        connected.zefo = run.zefo;
        connected.OpenSettingsFile(path);
        TKontrolerZefo_v2& kontroler = *run.zefo->GetKontrolerZefo();
        QElapsedTimer waited;
        waited.start();
        while ((kontroler.IsSettingsWritePending() || !run.zefo->GetQueue().IsEmpty())
               && waited.elapsed() < kSettingsWriteTimeoutMs)
            run.zefo->Process();
        EXPECT_FALSE(kontroler.IsSettingsWritePending());
        std::vector<Bytes> sent;
        const std::vector<Bytes> requests = device.Simulator().Requests();
        for (std::size_t i = first; i < requests.size(); ++i) {
            if (requests[i].size() < 2 || requests[i][1] != kWorkTimesWrite)
                sent.push_back(requests[i]);
        }
        return sent;
    }
};

TEST_P(OfflineResaveLoaded, SendsTheControllerWhatTheOriginalSends)
{
    const QString original = TempPath(QStringLiteral("original.ust"));
    const QString resaved = ResaveOffline(GetParam().file, original);
    ASSERT_EQ(Shown(), QStringList{});
    const std::vector<Bytes> fromOriginal = LoadInto(GetParam().into, original);
    const std::vector<Bytes> fromResaved = LoadInto(GetParam().into, resaved);
    EXPECT_FALSE(fromOriginal.empty());
    EXPECT_EQ(fromResaved, fromOriginal);
}

// The loads: files of generations 4 and 10 (an emulating board) into
// generation 11's emulating Velmor, and files loaded into their own kind.
INSTANTIATE_TEST_SUITE_P(
    FilesOfEarlierAndTheSameGeneration, OfflineResaveLoaded,
    ::testing::Values(ResaveIntoController{{"Velmor", 4, Velmor()}, {"Velmor", 11, Velmor()}},
                      ResaveIntoController{{"VelmorOnTheEmulationBoard", 10, {}, ControllerIdentity{3, 0, 2, 4}},
                                           {"Velmor", 11, Velmor()}},
                      ResaveIntoController{{"Velmor", 11, Velmor()}, {"Velmor", 11, Velmor()}},
                      ResaveIntoController{{"Velmor", 2, Velmor()}, {"Velmor", 2, Velmor()}}),
    [](const ::testing::TestParamInfo<ResaveIntoController>& info) {
        return NameOf(info.param.file) + "Into" + NameOf(info.param.into);
    });

std::uint8_t RawByte(TZefo_v2& zefo, unsigned number, unsigned index)
{
    return zefo.FindParameter<TVirtualZefoHardParameter>(number)->GetRawByte(index);
}

// The old format is read only: offline it opens as generation 2, the
// controller the old files came from (model 1, type 0, board 11), and a
// save writes the current format of generation 2, which opens and saves
// back as it is.
TEST_F(OfflineSettingsFiles, AnOldFormatFileOpensAsGeneration2AndIsSavedInTheCurrentFormat)
{
    const QByteArray old = ustest::OldFile();
    const QString oldPath = TempPath(QStringLiteral("old.ust"));
    {
        QFile file(oldPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    services.OpenSettingsFile(oldPath);
    EXPECT_EQ(Shown(), QStringList{});
    ASSERT_NE(services.zefo, placeholder);
    EXPECT_EQ(GenerationOf(*services.zefo), 2);
    const TInfoOFirmware identity = services.zefo->GetKontrolerZefo()->GetFirmwareInfo();
    EXPECT_EQ(std::tuple(identity.model, identity.type, identity.board), std::tuple(1, 0, 11));
    // Offsets 14 and 695 hold the two bytes of the RPM threshold, 52 on the
    // multiplier map.
    EXPECT_EQ(RawByte(*services.zefo, 103, 1), static_cast<std::uint8_t>(old[14]));
    EXPECT_EQ(RawByte(*services.zefo, 103, 0), static_cast<std::uint8_t>(old[695]));
    for (unsigned i = 0; i < 256; ++i)
        ASSERT_EQ(RawByte(*services.zefo, 405, i), static_cast<std::uint8_t>(old[52 + static_cast<int>(i)])) << i;

    const QString current = TempPath(QStringLiteral("current.ust"));
    ASSERT_TRUE(services.SaveSettingsFile(current));
    const QByteArray saved = Contents(current);
    ASSERT_GT(saved.size(), kGenerationOffset);
    EXPECT_EQ(saved.mid(1, 9), QByteArrayLiteral("NoweUstV2"));
    EXPECT_EQ(saved[kGenerationOffset], 2);

    services.OpenSettingsFile(current);
    const QString again = TempPath(QStringLiteral("again.ust"));
    ASSERT_TRUE(services.SaveSettingsFile(again));
    EXPECT_EQ(Shown(), QStringList{});
    const QByteArray resaved = Contents(again);
    EXPECT_TRUE(resaved == saved) << Differences(saved, resaved);
}

// Once a file is shown, a file the program refuses, one it cannot read and
// one of a newer generation each leave the definition shown and what it
// saves as they were, with the message of each.
TEST_F(OfflineSettingsFiles, AFileRefusedOfflineLeavesTheDefinitionShownAsItWas)
{
    const QString shownFile = TempPath(QStringLiteral("shown.ust"));
    QString description;
    ASSERT_NO_FATAL_FAILURE(SaveFromController({"Velmor", 7, Velmor()}, shownFile, description));
    services.OpenSettingsFile(shownFile);
    const std::shared_ptr<TZefo_v2> shown = services.zefo;
    ASSERT_NE(shown, placeholder);
    const QByteArray file = Contents(shownFile);

    const auto write = [this](const char* name, const QByteArray& bytes) {
        const QString path = TempPath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    QByteArray newer = file;
    newer[kGenerationOffset] = 12;
    QByteArray oldTooLong = ustest::OldFile();
    oldTooLong.append('\0');
    const QString missing = TempPath(QStringLiteral("missing.ust"));
    const std::pair<QString, QString> refusals[] = {
        {write("cut.ust", file.left(file.size() - 2)), QStringLiteral("Informacja: Nie ten plik")},
        {write("newer.ust", newer), QStringLiteral("Informacja: Nowsza generacja")},
        {write("text.ust", QByteArrayLiteral("not a settings file")), QStringLiteral("Informacja: Nie ten plik")},
        {write("old.ust", oldTooLong), QStringLiteral("Informacja: Nie ten plik")},
        {missing, QStringLiteral("Blad: Nie mozna odczytac ") + missing},
    };
    for (const auto& [path, message] : refusals) {
        SCOPED_TRACE(path.toStdString());
        presenter->boxes.clear();
        services.OpenSettingsFile(path);
        EXPECT_EQ(Shown(), QStringList{message});
        EXPECT_EQ(services.zefo, shown);
        EXPECT_EQ(services.attaches, 1);
        const QString saved = TempPath(QStringLiteral("saved.ust"));
        ASSERT_TRUE(services.SaveSettingsFile(saved));
        EXPECT_TRUE(Contents(saved) == file);
    }
}

} // namespace
