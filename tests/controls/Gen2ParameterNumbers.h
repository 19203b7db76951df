#pragma once

// Numbers of the generation-2 parameters the control tests bind to.
namespace gen2form {

inline constexpr unsigned kCylinders = 102;        // coded names, values 1..4 (codes 0..3)
inline constexpr unsigned kReducerTemp = 105;      // signed byte, degrees Celsius, step 1, 15..100
inline constexpr unsigned kSwitchOffTime = 108;    // byte, step 10, 0..1500, no value names
inline constexpr unsigned kOpenTime = 111;         // byte, step 0.1, 0..25.5
inline constexpr unsigned kLambdaType = 120;       // coded names Par120_V1.., values 0..2
inline constexpr unsigned kSynchronous = 172;      // one bit
inline constexpr unsigned kCalibrationStart = 185; // command
inline constexpr unsigned kNotInGeneration2 = 2000;

} // namespace gen2form
