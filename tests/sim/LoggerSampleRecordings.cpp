/*
 * Defines three sample drives and lays them out in a simulated logger. Each drive gets a recording
 * file built from a fresh controller of its generation. INFO.LOG gets each drive's start, marker
 * and stop events, timed from the drive's start plus 100 ms per record.
 */
#include "LoggerSampleRecordings.h"

#include "ControllerFactory.h"
#include "Gen2Controller.h"
#include "LoggerRecordingImage.h"
#include "LoggerSimulator.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace zefo {

using namespace std::chrono;

namespace {

// The event kinds the logger writes into INFO.LOG.
constexpr int kStartKind = 1;
constexpr int kStopKind = 2;
constexpr int kMarkerKind = 4;
constexpr int kRecordMs = 100;
// Where the logger's own drive letter puts its data folder.
constexpr const char* kLoggersDataFolder = "E:/REJESTRATOR/DANE REJESTRACJI/";

sys_seconds At(year_month_day day, hours hour, minutes minute, seconds second)
{
    return sys_days {day} + hour + minute + second;
}

// "DD.MM.YYYY hh:mm:ss", as the logger's clock stamps its events.
std::string Stamp(sys_seconds time)
{
    // The day is split off by flooring, and the remainder gives the time of day for the stamp.
    const sys_days day = floor<days>(time);
    const year_month_day date {day};
    const hh_mm_ss clock {time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d %02d:%02d:%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string LogLine(const SampleRecording& recording, int record, int kind, int value)
{
    // Record offsets are truncated to whole seconds: record 450 is 45000 ms, so 45 s; record 5 is
    // 500 ms, so 0 s.
    const sys_seconds time = recording.started + duration_cast<seconds>(milliseconds {record * kRecordMs});
    // Fields are the stamp, the file's path on the logger, the kind, the value and a trailing 1,
    // separated by semicolons.
    return "#" + Stamp(time) + ";" + kLoggersDataFolder + recording.fileName + ";" + std::to_string(kind) + ";"
        + std::to_string(value) + ";1";
}

// Each drive on a controller of its own, its engine started with the ignition.
std::vector<std::uint8_t> RecordingImage(const SampleRecording& recording, std::uint32_t seed)
{
    const std::unique_ptr<SimulatedController> made =
        MakeController(recording.generation, seed, {.hardware = SimulatedHardware::Velmor});
    // LoggerRecordingImage takes a Gen2Controller, so a factory result of another type throws.
    auto* const controller = dynamic_cast<Gen2Controller*>(made.get());
    if (!controller)
        throw std::logic_error("no simulated controller of generation " + std::to_string(recording.generation));
    // No callback: the engine stays as the factory made it.
    return LoggerRecordingImage(*controller, recording.records, {});
}

} // namespace

const std::vector<SampleRecording>& SampleRecordings()
{
    constexpr year_month_day kFirstDay {year {2026}, month {5}, day {14}};
    constexpr year_month_day kSecondDay {year {2026}, month {5}, day {15}};
    // At 100 ms per record these drives last 90 s, 30 s and 600 s.
    static const std::vector<SampleRecording> recordings {
        {"0001 REC.OSC", 7, At(kFirstDay, hours {8}, minutes {12}, seconds {5}), 900, {450, 700}},
        {"0002 REC.OSC", 7, At(kFirstDay, hours {17}, minutes {40}, seconds {31}), 300, {}},
        {"0003 REC.OSC", 7, At(kSecondDay, hours {7}, minutes {58}, seconds {12}), 6000, {900, 3300, 5200}},
    };
    return recordings;
}

void LayOutSampleRecordings(LoggerSimulator& logger)
{
    std::vector<std::string> log;
    // Each drive gets the next seed, 1, 2 and 3, so no two controllers share a seed.
    std::uint32_t seed = 1;
    for (const SampleRecording& recording : SampleRecordings()) {
        logger.AddRecording(recording.fileName, RecordingImage(recording, seed++));
        log.push_back(LogLine(recording, 0, kStartKind, 0));
        for (const int marker : recording.markers)
            log.push_back(LogLine(recording, marker, kMarkerKind, marker));
        // The stop event sits at the record count, e.g. 900 records stamp it 90 s after the start.
        log.push_back(LogLine(recording, recording.records, kStopKind, recording.records));
    }
    logger.WriteInfoLog(log);
}

} // namespace zefo
