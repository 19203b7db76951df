#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace zefo::recordings {

// What the recording readers tell the user: the text of `key` in the current
// language, shown as a message box of `kind` (0 warning, 1 error), with
// `value` in place of "%s" when the text has one.
struct RecordingMessage {
    std::uint8_t kind = 0;
    QString key;
    QString value;
};

using RecordingMessenger = std::function<void(const RecordingMessage& message)>;

// Shows through the program's message box, or through the messenger installed.
void ShowRecordingMessage(const RecordingMessage& message);

// Installs `messenger` (an empty one restores the message box) and returns
// the previous one.
RecordingMessenger SetRecordingMessenger(RecordingMessenger messenger);

} // namespace zefo::recordings
