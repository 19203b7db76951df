// Whole calibration runs against the simulated controllers of later
// generations: the correction-map axes of generation 4 and the injector
// curve of generation 11 shape what the finish leaves behind.

#include "CalibrationOnWireTestSupport.h"

#include "CharakterystykiKalibracyjneWtryskiwaczy.h"
#include "Gen11Controller.h"
#include "Gen4Controller.h"
#include "Gen7Controller.h"
#include "KontrolerZefo_v4.h"
#include "LibLinia.h"
#include "MultiplierLineEditor.h"
#include "ParameterNumbers.h"
#include "Zefo_v11.h"
#include "Zefo_v4.h"
#include "Zefo_v7.h"

#include <gtest/gtest.h>

namespace {

using calibrationtest::kAbort;
using calibrationtest::kEnd;
constexpr std::uint8_t kAdaptationLocks = 0x5E;
constexpr std::uint8_t kLambdaThreshold = 0x71;
constexpr std::uint8_t kRpmCorrectionWrite = 0x3E;
constexpr std::uint8_t kTemperatureCorrectionWrite = 0x3F;
constexpr std::uint8_t kPressureCorrectionWrite = 0x73;
constexpr int kPetrolTime = 34;  // 3.4 ms
constexpr int kMultiplier = 130; // 1.30

// Answers as the fixture's presenter and notes where the progress bar
// stood whenever a box opened.
class ProgressNotingPresenter : public apptest::RecordingPresenter {
public:
    explicit ProgressNotingPresenter(const QProgressBar& bar)
        : RecordingPresenter(QString(), [](std::uint32_t style) {
              return (style & zefo::mb::ButtonsMask) == zefo::mb::YesNo ? zefo::mb::IdYes : zefo::mb::IdOk;
          })
        , bar_(bar)
    {
    }
    int Present(const QString& text, const QString& caption, std::uint32_t style) override
    {
        positions.push_back(bar_.value());
        return RecordingPresenter::Present(text, caption, style);
    }

    std::vector<int> positions;

private:
    const QProgressBar& bar_;
};

// A run on an engine that idles with a petrol time of 3.4 ms and needs a
// multiplier of 1.30, the map chart's multiplier line handed to the run.
template <typename Z, typename C>
class FullRun : public calibrationtest::CalibrationOnWire<Z, C> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE((calibrationtest::CalibrationOnWire<Z, C>::SetUp()));
        this->controller_.Calibration().SetPetrolTime(kPetrolTime);
        this->controller_.Calibration().SetTargetMultiplier(kMultiplier);
        line_.Bind(this->zefo_);
        this->gui_.SetMultiplierPoints(line_.GetAnchors());
    }
    std::uint8_t Raw(unsigned number) { return this->Param(number).GetRawByte(0); }
    // Starts a run and cycles it to its end.
    void Complete()
    {
        this->gui_.ButtonStartClick();
        ASSERT_TRUE(this->gui_.IsRunning()) << this->Keys().join(QLatin1Char(',')).toStdString();
        ASSERT_TRUE(this->RunToEnd());
        EXPECT_EQ(this->Keys(), QStringList{QStringLiteral("202_19")});
        EXPECT_TRUE(this->Requests(kAbort, 0x00).empty());
        EXPECT_FALSE(this->controller_.IsCalibrating());
    }
    // The end request as it went out, without its checksum.
    std::vector<std::uint8_t> EndRequest()
    {
        const auto ends = this->Requests(kEnd);
        if (ends.size() != 1)
            return {};
        return {ends[0].begin(), ends[0].end() - 1};
    }
    double LineAt(double x) const
    {
        const TLibLinia& line = line_.Line();
        return line.GetValue(static_cast<std::uint32_t>(line.XToIndex(x)));
    }

    zefo::maps::TMultiplierLineEditor line_;
};

using Generation4Run = FullRun<TZefo_v4, zefo::Gen4Controller>;
using Generation7Run = FullRun<TZefo_v7, zefo::Gen7Controller>;
using Generation11Run = FullRun<TZefo_v11, zefo::Gen11Controller>;

TEST_F(Generation4Run, EndsWithTheFittedValuesAxesAroundTheWorkingPointAndTheDefaultLine)
{
    // A cold reducer: the run waits while it warms past 50 degC.
    controller_.SetReducerTemperature(45.0);
    ASSERT_NO_FATAL_FAILURE(Complete());
    EXPECT_DOUBLE_EQ(Value(180), 3.4);
    EXPECT_DOUBLE_EQ(Value(181), 1.3);
    EXPECT_EQ(EndRequest(), (std::vector<std::uint8_t>{0xF0, kEnd, Raw(106), kPetrolTime, kMultiplier, Raw(182),
                                                      Raw(107)}));
    EXPECT_EQ(controller_.Setting(180), kPetrolTime);
    EXPECT_EQ(controller_.Setting(181), kMultiplier);
    EXPECT_TRUE(controller_.SettingBit(174)) << "calibrated";

    // Both axes in the controller as the program computed them.
    for (const unsigned table : {705u, 706u}) {
        SCOPED_TRACE(table);
        const int count = Param(table).GetValueCount();
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(controller_.Setting(static_cast<int>(table), static_cast<std::size_t>(i)),
                      Param(table).GetRawByte(static_cast<unsigned>(i)))
                << "byte " << i;
    }
    auto* kontroler = dynamic_cast<TKontrolerZefo_v4*>(zefo_.GetKontrolerZefo());
    ASSERT_NE(kontroler, nullptr);
    EXPECT_NEAR(kontroler->GetInjectionTimeAxis().at(3), 3.4, 0.05);
    EXPECT_NEAR(kontroler->GetRpmAxis().at(3), 800.0, 50.0);

    // The default line through 1.30 at 3.4 ms, falling to about 1.0026 at 25.5 ms.
    EXPECT_NEAR(line_.Anchor(0).GetY(), 1.3, 0.005);
    EXPECT_NEAR(line_.Anchor(1).GetY(), 1.3 - 22.1 * 1.3 / 96.6, 0.005);
    EXPECT_NEAR(line_.Anchor(2).GetX(), 3.4, 1e-9);
    EXPECT_NEAR(LineAt(3.4), 1.3, 0.005);
    EXPECT_NEAR(line_.Anchor(3).GetX(), 3.4 + 0.33 * 3.4, 0.051);
    for (int i = 4; i <= 6; ++i)
        EXPECT_NEAR(line_.Anchor(i).GetX(), line_.Anchor(i - 1).GetX() + 0.66 * 3.4, 0.051) << "point " << i;
    for (int i = 7; i < 12; ++i)
        EXPECT_FALSE(line_.Anchor(i).IsAttached()) << "point " << i;
    EXPECT_TRUE(Requests(kAdaptationLocks).empty());
}

// Hardware with the bank-1 gas injector settings (an OBD type) gets a
// reminder after a completed run; without them (the run above) none comes.
// The progress bar stays full behind the reminder and empties once it is
// answered.
TEST_F(Generation4Run, OnHardwareWithTheBankOneInjectorSettingsACompletedRunAddsItsReminder)
{
    const auto noting = std::make_shared<ProgressNotingPresenter>(progress_);
    presenter_ = noting;
    DialogBox = std::make_shared<TDialogBox>(presenter_);
    for (const auto& [number, value] : {std::pair{zefo::par::InfoOBootloader_TypSterownika, 0.0},
                                        std::pair{zefo::par::InfoOBootloader_ModelSterownika, 6.0}}) {
        Param(number).SetNextSendLocal();
        Param(number).SetValue(value);
    }
    dynamic_cast<TKontrolerZefo_v4&>(*zefo_.GetKontrolerZefo()).UpdateVersionDependentParameters();
    ASSERT_TRUE(zefo_.HasParameter(2011));
    gui_.ButtonStartClick();
    ASSERT_TRUE(gui_.IsRunning());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Keys(), (QStringList{QStringLiteral("202_19"), QStringLiteral("240")}));
    ASSERT_EQ(noting->positions.size(), 2u);
    EXPECT_EQ(noting->positions[1], 16) << "17 steps: the last one is at 16";
    EXPECT_EQ(progress_.maximum(), 16);
    EXPECT_EQ(progress_.value(), 0);
}

TEST_F(Generation7Run, EndsWithTheDefaultLineAndReadsTheAdaptationLocksAgain)
{
    ASSERT_NO_FATAL_FAILURE(Complete());
    EXPECT_EQ(EndRequest(), (std::vector<std::uint8_t>{0xF0, kEnd, Raw(106), kPetrolTime, kMultiplier, Raw(182),
                                                      Raw(107)}));
    EXPECT_NEAR(line_.Anchor(2).GetX(), 3.4, 1e-9);
    EXPECT_NEAR(LineAt(3.4), 1.3, 0.005);
    EXPECT_EQ(Requests(kAdaptationLocks).size(), 1u);
    EXPECT_TRUE(Requests(kLambdaThreshold).empty());
}

TEST_F(Generation11Run, EndsWithTheManifoldPressureAndTheInjectorCurveThroughTheFittedMultiplier)
{
    ASSERT_NO_FATAL_FAILURE(Complete());
    EXPECT_EQ(EndRequest(), (std::vector<std::uint8_t>{0xF0, kEnd, Raw(106), kPetrolTime, kMultiplier, Raw(182),
                                                      Raw(107), Raw(194)}));
    EXPECT_NEAR(Value(194), controller_.Live().manifoldPressure / 100.0, 0.02);
    EXPECT_EQ(controller_.Setting(194), Raw(194));
    // The finish clears the RPM, temperature and pressure correction maps:
    // each map's write goes out once, not once per cell.
    for (const std::uint8_t write : {kRpmCorrectionWrite, kTemperatureCorrectionWrite, kPressureCorrectionWrite})
        EXPECT_EQ(Requests(write).size(), 1u) << "write " << int(write);

    const auto curves = CreateCharakterystykiKalibracyjneWtryskiwaczy(&zefo_);
    const auto code = static_cast<std::int32_t>(Value(112));
    ASSERT_TRUE(curves->HasCurve(code));
    const std::vector<double> x = curves->GetXAxis(code);
    ASSERT_EQ(x.size(), 7u);
    EXPECT_EQ(line_.Anchor(0).GetX(), x[0]);
    EXPECT_EQ(line_.Anchor(1).GetX(), x[6]);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(line_.Anchor(k + 1).GetX(), x[static_cast<std::size_t>(k)], 1e-9) << "curve point " << k;
    EXPECT_NEAR(line_.Anchor(7).GetX(), 3.4, 1e-9);
    EXPECT_TRUE(line_.Anchor(7).IsAttached());
    for (int i = 8; i < 12; ++i)
        EXPECT_FALSE(line_.Anchor(i).IsAttached()) << "point " << i;
    EXPECT_NEAR(LineAt(3.4), 1.3, 0.02) << "scaled through the fitted multiplier";
    // After the end: the lambda-probe threshold and the adaptation locks are read again.
    EXPECT_EQ(Requests(kLambdaThreshold, 0x00).size(), 1u);
    EXPECT_EQ(Requests(kAdaptationLocks).size(), 1u);
}

TEST(CalibrationCurve, AZeroCurveOrOneThatDoesNotFitThePointsLeavesNoNaNOnTheLine)
{
    zefo::maps::TMultiplierLineEditor line;
    line.Anchor(0).SetX(0.0);
    line.Anchor(1).SetX(25.5);
    const std::vector<TLibPunktNaLinii*> points = line.GetAnchors();
    const std::vector<double> x{0.0, 4.0, 8.0, 25.5};
    TIKZakonczenieKalibracji::LayCurve(points, x, {0.0, 0.0, 0.0, 0.0}, 3.4, 1.3);
    for (int i = 0; i < line.Line().GetCount(); ++i)
        ASSERT_TRUE(std::isfinite(line.Line().GetValue(static_cast<std::uint32_t>(i)))) << "grid point " << i;
    EXPECT_FALSE(TIKZakonczenieKalibracji::LayCurve(points, x, {1.0, 1.0}, 3.4, 1.3)) << "lengths differ";
    EXPECT_TRUE(TIKZakonczenieKalibracji::LayCurve(points, x, {1.0, 1.1, 1.2, 0.8}, 3.4, 1.3));
    EXPECT_NEAR(line.Line().GetValue(static_cast<std::uint32_t>(line.Line().XToIndex(3.4))), 1.3, 0.02);
}

} // namespace
