/*
 * Tests the parameter-dump control. Clicking it writes one line per parameter of the connected
 * controller into a text edit, and parameters no control has fetched get their own colour. Without
 * a controller or an output, a click shows an error through the recording presenter. The fixture
 * puts the dump and its output on the form, wires them to the form's source and shows the form;
 * each test then connects, feeds bytes and cycles before it clicks. A right click switches the
 * sort order of the next dump, and the name sort is also checked on its own.
 */
#include "Gen2FormFixture.h"
#include "Gen2ParameterNumbers.h"

#include "QMVirtualZefoInfo.h"
#include "QMZefoLabelValue.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextEdit>

using gen2form::Gen2Form;
using gen2form::kCalibrationStart;
using gen2form::kReducerTemp;

namespace {
// A parameter that no control on the form fetches until the colour test adds a label for it.
constexpr unsigned kHeatingTime = 226;
constexpr unsigned kCollectedMap = 1200;    // two-dimensional

// Records every text and style it is asked to show and answers OK, so tests can count messages
// without a dialog appearing.
class RecordingPresenter : public zefo::MessageBoxPresenter {
public:
    int Present(const QString& text, const QString&, std::uint32_t style) override
    {
        texts.push_back(text);
        styles.push_back(style);
        return zefo::mb::IdOk;
    }
    QString ApplicationTitle() const override { return "test"; }
    std::vector<QString> texts;
    std::vector<std::uint32_t> styles;
};

struct Line {
    QString text;
    QColor colour;
};

// Builds one entry per text block. The colour comes from the first fragment's foreground, and an
// empty block gets an invalid QColor.
std::vector<Line> Lines(const QTextEdit& edit)
{
    std::vector<Line> lines;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        const QTextBlock::iterator first = block.begin();
        const QColor colour = first.atEnd() ? QColor() : first.fragment().charFormat().foreground().color();
        lines.push_back({block.text(), colour});
    }
    return lines;
}

// Looks for the number followed by a colon, so 10 never matches a line starting "105:". Returns
// the first match or nullptr; the pointer is valid only while the vector is unchanged.
const Line* LineOf(const std::vector<Line>& lines, unsigned number)
{
    const QString start = QString::number(number) + ":";
    for (const Line& line : lines) {
        if (line.text.startsWith(start))
            return &line;
    }
    return nullptr;
}

class ParamDump : public Gen2Form {
protected:
    // Both widgets are children of the form, so the form owns and deletes them.
    ParamDump() : dump(new TQMVirtualZefoInfo(&form, presenter)), output(new QTextEdit(&form))
    {
        source->setObjectName("source");
        dump->SetVirtualZefoSource(source);
        dump->SetOutput(output);
        column->addWidget(dump);
        column->addWidget(output);
    }
    void SetUp() override { ShowForm(); }

    // Reads only the used flag from GetParamInfo; the other outputs are discarded.
    bool Taken(unsigned number) const
    {
        TAVirtualZefoParamHandler* handler = nullptr;
        EParamBucketInfo state = EParamBucketInfo::Free;
        QString name;
        bool used = false;
        zefo->GetParamInfo(number, handler, state, name, used);
        return used;
    }

    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    TQMVirtualZefoInfo* dump;
    QTextEdit* output;
};
} // namespace

// Three clicks are made. The first, with no source, shows nothing. The second, with a source but
// no controller, and the third, with a controller but no output, each show the port problem. That
// gives two messages, and the old output text is left untouched.
TEST_F(ParamDump, WithoutSourceNothingHappensWithoutControllerOrOutputTheMessageShows)
{
    output->setPlainText("kept");
    dump->SetVirtualZefoSource(nullptr);
    testinput::Click(*dump);
    EXPECT_TRUE(presenter->texts.empty());

    // A source without a name reads as none.
    auto* unnamed = new TQMVirtualZefoSource(&form);
    unnamed->SetVirtualZefo(zefo.get());
    dump->SetVirtualZefoSource(unnamed);
    EXPECT_EQ(dump->GetVirtualZefoSource(), nullptr);

    dump->SetVirtualZefoSource(source); // no controller yet
    testinput::Click(*dump);
    source->SetVirtualZefo(zefo.get());
    dump->SetOutput(nullptr);
    testinput::Click(*dump);
    ASSERT_EQ(presenter->texts.size(), 2u);
    EXPECT_EQ(presenter->texts[0], TQMVirtualZefoInfo::PortProblemText);
    EXPECT_EQ(presenter->styles[0], zefo::mb::Ok | zefo::mb::IconError);
    EXPECT_EQ(output->toPlainText(), "kept");

    // A destroyed source reads as none.
    delete source;
    EXPECT_EQ(dump->GetVirtualZefoSource(), nullptr);
}

TEST_F(ParamDump, OneLinePerParameterWithValueAndTheUnfetchedInTheirColour)
{
    Connect();
    ReceiveByte(kReducerTemp, 20);
    Cycle();
    ASSERT_FALSE(Taken(kHeatingTime));
    dump->TakenParamColor = 0x00FF0000; // blue as 0x00BBGGRR
    testinput::Click(*dump);
    std::vector<Line> lines = Lines(*output);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0].text, "") << "a dump starts with an empty line";
    const Line* temperature = LineOf(lines, kReducerTemp);
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->text, "105: \tPar_ZaworLPG_ProgTemperaturyReduktora = 20");
    const Line* heating = LineOf(lines, kHeatingTime);
    ASSERT_NE(heating, nullptr);
    EXPECT_EQ(heating->colour, QColor(Qt::blue));
    const Line* map = LineOf(lines, kCollectedMap);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->text.contains(" = ")) << "a two-dimensional parameter has no value";
    EXPECT_EQ(LineOf(lines, kCalibrationStart), nullptr) << "commands are not parameters";
    // Starting at 2 skips the leading empty line, so every numbered line must carry a larger
    // number than the one before.
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_LT(lines[i - 1].text.section(':', 0, 0).toInt(), lines[i].text.section(':', 0, 0).toInt());

    // Once fetched by number it is written in black; dumps are one empty line apart.
    auto* label = Add<TQMZefoLabelValue>();
    label->SetParameterNumber(kHeatingTime);
    testinput::Click(*dump);
    lines = Lines(*output);
    // Both dumps list the same parameters, each with its leading empty line, so halving the count
    // splits them exactly.
    const std::size_t perDump = lines.size() / 2;
    ASSERT_EQ(lines.size(), 2 * perDump);
    EXPECT_NE(lines[perDump - 1].text, "");
    EXPECT_EQ(lines[perDump].text, "");
    const std::vector<Line> second(lines.begin() + static_cast<std::ptrdiff_t>(perDump), lines.end());
    EXPECT_EQ(LineOf(second, kHeatingTime)->colour, QColor(Qt::black));

    dump->SetClearMemoAtStart(true);
    testinput::Click(*dump);
    lines = Lines(*output);
    // With clearing on, only one dump remains and it has no leading empty line. Its first line is
    // therefore the first numbered line of the earlier second dump.
    EXPECT_EQ(lines.size(), perDump - 1) << "cleared: no empty line first";
    EXPECT_EQ(lines.front().text, second[1].text);
}

TEST_F(ParamDump, RightClickSwitchesTheNextDumpToNameOrderAndBack)
{
    Connect();
    dump->SetClearMemoAtStart(true);
    testinput::Click(*dump, Qt::RightButton);
    EXPECT_EQ(dump->GetSortType(), TQMVirtualZefoInfo::ESortType::sortName);
    EXPECT_TRUE(output->toPlainText().isEmpty()) << "no dump on a right click";
    testinput::Click(*dump);
    const std::vector<Line> lines = Lines(*output);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The name is the text after the tab, up to the first blank.
        const QString before = lines[i - 1].text.section('\t', 1).section(' ', 0, 0);
        const QString after = lines[i].text.section('\t', 1).section(' ', 0, 0);
        EXPECT_LE(QString::compare(before, after, Qt::CaseSensitive), 0) << before.toStdString();
    }
    testinput::Click(*dump, Qt::RightButton);
    EXPECT_EQ(dump->GetSortType(), TQMVirtualZefoInfo::ESortType::sortNumber);
}

TEST(ParamDumpOrder, NamesCompareBytewiseAndAPrefixComesFirst)
{
    std::vector<TQMVirtualZefoInfo::EParametr> lines;
    for (const char* name : {"b", "ab", "Par_b", "a", "Par_", "B", "Ab"})
        lines.push_back({0, name, {}, {}, false});
    TQMVirtualZefoInfo::SortByName(lines);
    QStringList names;
    for (const auto& line : lines)
        names << line.name;
    // Ordering is by code unit, so upper case sorts before lower case ("B" before "a") and a
    // prefix sorts before its extension ("Par_" before "Par_b").
    EXPECT_EQ(names, (QStringList{"Ab", "B", "Par_", "Par_b", "a", "ab", "b"}));
}
