#pragma once

#include <cstdint>
#include <span>

class TVirtualZefoTransmissionQueue;
class TZefo_v2;

// Small steps the application-side controllers of every generation take on
// their definition's parameters. A parameter the definition lacks is left
// out, so a smaller definition (a test's, a playback copy's) runs the rules
// it can.
namespace zefo::rules {

// A setting's default; a map takes the value in every element.
struct Default {
    unsigned number;
    double value;
    bool everyElement = false;
};

// Makes the parameter findable by number for the views, or hides it.
void SetParameterActive(TZefo_v2& definition, unsigned number, bool active);
// Holds a one-bit setting at `value`, or lets it go without `hold`: a value
// set here is stored as `value`, and a different one the controller reports
// is shown as it came and written back with the next transmission that
// carries the bit. Without a controller nothing carries it, so what a
// recording or a settings file brings stays as read.
void HoldBit(TZefo_v2& definition, unsigned number, std::int8_t value, bool hold);
// The value of the scalar parameter, 0 where the definition lacks it.
double ValueOf(const TZefo_v2& definition, unsigned number);
// As ValueOf, the raw data decoded first, ahead of the next cycle.
double DecodedValueOf(const TZefo_v2& definition, unsigned number);
// Sets each parameter to its value, in order.
void SetValues(TZefo_v2& definition, std::span<const unsigned> numbers, std::span<const double> values);
// Sets the defaults in order; what the setters send is sent on.
void ApplyDefaults(TZefo_v2& definition, std::span<const Default> defaults);
// Sets the defaults in order without any of it reaching the controller:
// every packet the setters ask to send reports success at once.
void ApplyDefaultsLocally(TZefo_v2& definition, std::span<const Default> defaults);

// Lets every packet asked to send report success at once, without reaching
// the controller, for the life of the scope; unlocks however the scope ends.
class QueueAcceptingAsSuccess {
public:
    explicit QueueAcceptingAsSuccess(TVirtualZefoTransmissionQueue& queue);
    ~QueueAcceptingAsSuccess();
    QueueAcceptingAsSuccess(const QueueAcceptingAsSuccess&) = delete;
    QueueAcceptingAsSuccess& operator=(const QueueAcceptingAsSuccess&) = delete;

private:
    TVirtualZefoTransmissionQueue& queue_;
};

} // namespace zefo::rules
