/*
 * Routes each recording message to the installed messenger, or else to the program's message box.
 * Both functions share one messenger, held in a function-local static.
 */
#include "RecordingMessages.h"

#include "DialogBox.h"
#include "KontrolerAplikacjiMarki.h"

#include <utility>

namespace zefo::recordings {

namespace {

RecordingMessenger& Messenger()
{
    static RecordingMessenger messenger;
    return messenger;
}

} // namespace

void ShowRecordingMessage(const RecordingMessage& message)
{
    if (Messenger()) {
        Messenger()(message);
        return;
    }
    // With neither a messenger nor a message box, the message is dropped.
    if (!DialogBox)
        return;
    DialogBox->AddText(QStringLiteral("%s"), message.value);
    DialogBox->Show(message.kind, _LANG(message.key), 0);
}

RecordingMessenger SetRecordingMessenger(RecordingMessenger messenger)
{
    return std::exchange(Messenger(), std::move(messenger));
}

} // namespace zefo::recordings
