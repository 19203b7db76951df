// Cost of the binding source's refresh pass: one Process over a form of 300
// bound controls, with nothing changed (the usual 20 ms tick) and with every
// parameter changed (every control redraws).

#include "QMVirtualZefoSource.h"
#include "QMZefoBoundControl.h"
#include "VZParByte.h"
#include "VirtZefoParamBucket.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Each of the 300 labels is bound to a parameter number from 1 to this count, and the controller
// is built with the same count, so every label's number finds a registered parameter.
constexpr int kControls = 300;

// A controller model of one-byte parameters 1..n in a registry, without a link.
class ByteController : public TAVirtualZefo {
public:
    // Parameter i is registered under number i, for i from 1 to count. The unique pointers in
    // parameters_ own every parameter, so the parameters live exactly as long as the controller.
    explicit ByteController(int count) : registry_(10000)
    {
        for (int i = 1; i <= count; ++i) {
            parameters_.push_back(std::make_unique<TVZPar_template1ByteParam>(nullptr, 0.0, 255.0, 1.0));
            registry_.RegisterParameter(parameters_.back().get(), static_cast<unsigned>(i), "byte");
        }
        // Runs once, after the loop, so it reaches all count parameters.
        registry_.AttachAllToOwner(this);
    }

    // One cycle of the definition: latch the change flags, decode new data.
    void Cycle()
    {
        registry_.LatchChangeFlags();
        registry_.DecodeAll();
    }
    void ReceiveAll(std::uint8_t byte)
    {
        // Only stores the raw byte in every parameter. Nothing reaches a bound label until a later
        // Cycle decodes it.
        for (const auto& parameter : parameters_)
            parameter->SetRawByte(0, byte);
    }

    // With no link, each link member reports false or does nothing, and Process runs one Cycle.
    bool Connect() override { return false; }
    bool IsPortOpen() override { return false; }
    bool Disconnect() override { return false; }
    bool PollTransmission() override { return false; }
    void Refresh() override {}
    void Process() override { Cycle(); }
    bool GetParamHandler(unsigned n, TAVirtualZefoParamHandler*& h) override { return registry_.FindAs(n, h); }
    bool GetScalarParam(unsigned n, TAVirtualZefoScalarParam*& s) override { return registry_.FindAs(n, s); }
    bool GetCommandHandler(unsigned n, TAVirtualZefoCommandHandler*& c) override { return registry_.FindAs(n, c); }
    bool Get2DParam(unsigned n, TAVirtualZefo2DParam*& p) override { return registry_.FindAs(n, p); }
    bool GetParamWithString(unsigned n, TAVirtualZefoParamWithString*& w) override { return registry_.FindAs(n, w); }
    // FindByNumber fills a pointer that is thrown away; only whether the number is registered
    // matters.
    bool HasParameter(unsigned n) override
    {
        TVirtualZefoInternalParam* parameter = nullptr;
        return registry_.FindByNumber(n, parameter);
    }
    bool GetParamInfo(unsigned, TAVirtualZefoParamHandler*&, EParamBucketInfo&, QString&, bool&) override
    {
        return false;
    }

private:
    TVirtZefoParamBucket registry_;
    std::vector<std::unique_ptr<TVZPar_template1ByteParam>> parameters_;
};

// A label showing one parameter value, redrawn when the parameter changed.
class ValueLabel : public QLabel, public TQMZefoBoundControl {
public:
    using QLabel::QLabel;
    // With no change, Process sets no text, so the nothing-changed benchmark times only the
    // checks. A changed read of 7 shows as "7.00".
    EQMZefoKind GetKind() const override { return EQMZefoKind::LabelValue; }
    void Initialize() override { binding.Bind(BoundController()); }
    void Process() override
    {
        if (binding.IsChanged())
            setText(QString::number(binding.Read(), 'f', 2));
    }
    // Public, so Form can set ParameterNumber before the source initializes the label.
    TQMZefoScalarBinding binding;
};

struct Form {
    // The widget is declared before the source, so it is already constructed when it becomes the
    // source's parent. Qt then deletes the source with the widget.
    explicit Form(ByteController& controller) : source(new TQMVirtualZefoSource(&widget))
    {
        auto* layout = new QVBoxLayout(&widget);
        for (int i = 1; i <= kControls; ++i) {
            auto* label = new ValueLabel(&widget);
            label->SetVirtualZefoSource(source);
            label->binding.ParameterNumber = i;
            layout->addWidget(label);
        }
        // The controller is set and Initialize is called only after all 300 labels have their
        // source and parameter number.
        source->SetVirtualZefo(&controller);
        source->Initialize();
    }
    QWidget widget;
    TQMVirtualZefoSource* source;
};

void ProcessNothingChanged(benchmark::State& state)
{
    ByteController controller(kControls);
    Form form(controller);
    // The first Cycle and Process take up the freshly registered state. The second Cycle leaves no
    // change, so the timed Process passes find nothing new.
    controller.Cycle();
    form.source->Process();
    controller.Cycle(); // nothing new from here on
    for (auto _ : state)
        form.source->Process();
    state.counters["controls"] = kControls;
}
BENCHMARK(ProcessNothingChanged)->Unit(benchmark::kMicrosecond);

void ProcessEveryParameterChanged(benchmark::State& state)
{
    ByteController controller(kControls);
    Form form(controller);
    // Incremented before every pass, so each value differs from the last one; after 255 it wraps
    // to 0, which still differs.
    std::uint8_t byte = 0;
    for (auto _ : state) {
        // Receiving and decoding are left out of the time; only the source's Process pass is
        // measured.
        state.PauseTiming();
        controller.ReceiveAll(++byte);
        controller.Cycle();
        state.ResumeTiming();
        form.source->Process();
    }
    state.counters["controls"] = kControls;
}
BENCHMARK(ProcessEveryParameterChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Unlike RunOffscreenBenchmarks, qputenv replaces a QT_QPA_PLATFORM that is already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
