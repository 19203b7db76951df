// Every place where a view writes a number itself, not through a bound
// control's own format, and the oscilloscope's axes, in Polish: each writes
// its decimals with the language's decimal comma.

#include "BrandTestSupport.h"
#include "ErrorStubs.h"
#include "RecordingPresenter.h"
#include "StubZefo.h"

#include "DialogBox.h"
#include "FormAutoAdaptacja.h"
#include "GuiFrameBledy.h"
#include "InstrukcjeAutoKalibracji.h"
#include "LanguageLocale.h"
#include "OscilloscopeChart.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The details of a recorded error whose freeze frame holds 2.5 ms of petrol
// injection on cylinder 1, 2500 rpm, a gas pressure of 1.23 and a petrol work
// time of 7236 s now against 0 s at the error, named as the oscilloscope names
// its channels in Polish.
QStringList FreezeFrameDetails()
{
    ErrorZefo zefo;
    ReportedErrorList& records = zefo.AddErrorList(80);
    for (const unsigned number : {2990u, 2991u, 600u, 601u, 3600u, 3601u, 3001u, 3030u, 3050u})
        zefo.AddError(number);
    QTreeWidget current;
    QTreeWidget recorded;
    QTreeWidget messages;
    QPlainTextEdit help;
    QPushButton clear;
    TGuiFrameBledy logic;
    logic.SetControls(&current, &recorded, &help, &clear, &messages);
    logic.SetChannelLookup([](unsigned number) -> std::optional<std::pair<QString, QColor>> {
        const std::map<unsigned, QString> names{{1001, QStringLiteral("Czas wtrysku benzyny 1")},
            {1030, QStringLiteral("Obroty [x1000]")}, {1050, QStringLiteral("Ciśnienie gazu")}};
        if (!names.contains(number))
            return std::nullopt;
        return std::pair{names.at(number), QColor(Qt::black)};
    });
    logic.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &zefo));
    records.Report({{4, QString(), QStringLiteral("Ciśnienie poniżej minimum"), QString(), {}}});
    logic.Process();
    zefo.EndCycle();

    const std::pair<unsigned, double> frame[]
        = {{2991, 4}, {3001, 2.5}, {3030, 2500}, {3050, 1.23}, {600, 7236}, {3600, 0}, {2990, 1}};
    for (const auto& [number, value] : frame) {
        TAVirtualZefoScalarParam* param = nullptr;
        zefo.GetScalarParam(number, param);
        dynamic_cast<ReportedError&>(*param).Report(value);
    }
    logic.Process();

    QStringList lines;
    const QTreeWidgetItem* error = recorded.topLevelItem(0);
    for (int row = 0; error != nullptr && row < error->childCount(); ++row)
        lines << error->child(row)->text(0);
    return lines;
}

// The text of a label of the adaptation window bound to a stub controller
// whose parameters hold `values`.
QString AdaptationText(const char* label, const std::map<unsigned, double>& values)
{
    TFormAutoAdaptacja form;
    StubZefo stub;
    stub.portOpen = true;
    for (const unsigned number : {174u, 680u, 687u, 720u})
        stub.Add(number, number == 174 ? 1.0 : 0.0);
    for (const auto& [number, value] : values)
        stub.Add(number).Report(value);
    form.SetVirtualZefo(std::shared_ptr<TAVirtualZefo>(std::shared_ptr<void>(), &stub));
    form.Process();
    const QString text = form.findChild<QLabel*>(QString::fromLatin1(label))->text();
    form.SetVirtualZefo(nullptr);
    return text;
}

// The oscilloscope's value axis between 0 and 1, the chart made while
// another language was chosen.
QString OscilloscopeAxisAfterALanguageChange()
{
    const QLocale polish;
    zefo::ApplyLanguageLocale(QLocale(QStringLiteral("en_GB")));
    zefo::OscilloscopeChart chart;
    chart.resize(400, 300);
    zefo::ApplyLanguageLocale(polish);
    chart.yAxis->setRange(0.0, 1.0);
    chart.replot();
    return chart.yAxis->tickVectorLabels().join(QLatin1Char(' '));
}

struct Place {
    const char* where;
    std::function<QString()> shown;
    QString expected;
};

class NumbersInPolish : public ::testing::Test {
protected:
    NumbersInPolish()
    {
        brand_->AddLanguage("Polish.lng", {{"1111", "Benzyna"}});
        brand_->SetLanguageFile("Polish.lng");
        zefo::ApplyLanguageLocale(QLocale(QStringLiteral("pl_PL")));
        DialogBox = std::make_shared<TDialogBox>(std::make_shared<apptest::RecordingPresenter>(
            QString(), [](std::uint32_t) { return zefo::mb::IdOk; }));
    }
    ~NumbersInPolish() override
    {
        DialogBox.reset();
        zefo::ApplyLanguageLocale(QLocale::c());
    }

    ScopedTestBrand brand_;
};

TEST_F(NumbersInPolish, EveryNumberAViewWritesItselfTakesTheDecimalComma)
{
    const QStringList details = FreezeFrameDetails();
    const auto detail = [&details](int line) { return [&details, line] { return details.value(line); }; };
    const Place places[] = {
        {"freeze frame: an injection time", detail(0), QStringLiteral("Czas wtrysku benzyny 1 - 2,5")},
        {"freeze frame: the engine speed, in the thousands its name reads", detail(1),
            QStringLiteral("Obroty [x1000] - 2,50")},
        {"freeze frame: a pressure", detail(2), QStringLiteral("Ciśnienie gazu - 1,23")},
        // 7236 s / 72 of petrol work since the error.
        {"freeze frame: the petrol distance", detail(3), QStringLiteral("Benzyna 100,5 [km]")},
        {"adaptation window: the VLM2 deviation",
            [] { return AdaptationText("LabelValueIOdchylkaVLM2", {{807, -37.7}, {808, 1.0}}); },
            QStringLiteral("-37,7")},
        {"adaptation window: the OBD engine speed, in the thousands its caption reads",
            [] { return AdaptationText("QMZefoLabelValue10", {{655, 801.0}}); }, QStringLiteral("0,80")},
        // A step not yet started: lowest raw time 255, the rest 0.
        {"calibration: the injection-time measurement's summary",
            [] { return TIKWyliczenieCzasuWtrysku().GetSummaryText(); },
            QStringLiteral("minWtr.=25,5[ms] maxWtr.=0,0[ms] hist.=0,0[ms] sredniCzasWtr.=0,0[ms]")},
        {"calibration: the multiplier fit's summary",
            [] {
                const QString summary = TIKDobranieMnoznikaNaWolnychObrotach(0x0F).GetSummaryText();
                return summary.section(QStringLiteral(" T1="), 0, 0);
            },
            QStringLiteral("min=0,0[ms] max=0,0[ms]")},
        {"oscilloscope: the value axis", OscilloscopeAxisAfterALanguageChange,
            QStringLiteral("0 0,2 0,4 0,6 0,8 1")},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.where);
        const QString shown = place.shown();
        EXPECT_EQ(shown, place.expected) << shown.toStdString();
    }
}

} // namespace
