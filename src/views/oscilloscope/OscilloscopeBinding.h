#pragma once

#include "OscilloscopeChannels.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// How the binding sets up one channel's keeper for a controller.
struct BindingRow {
    EKanal channel;
    // Parameter number; 0: the channel charts no parameter.
    std::int32_t paramNumber;
    double metricScale;
    double imperialScale;
    // Written only where given; the other keepers keep their constructed offset.
    std::optional<double> offset;
    // The display name: "{key}" stands for the key's text in the current language; empty: no name.
    const char* nameTemplate;
};

inline constexpr std::int32_t kObdValidityParam = 680;
inline constexpr std::int32_t kVlm2ValidityParam = 1232;

std::span<const BindingRow> BindingTable();
// The scale of a row under the GUI unit system (TValueUnits::Metric or Imperial).
double ScaleFor(const BindingRow& row, std::uint8_t unitSystem);
// The template with every "{key}" replaced by its text.
QString BuildChannelName(const char* nameTemplate);
