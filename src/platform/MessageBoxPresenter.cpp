/*
 * Derives the buttons, the default answer and the cautious answer from message-box style bits, and
 * supplies a presenter that answers without showing anything.
 */
#include "MessageBoxPresenter.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace zefo {

namespace mb {

std::vector<int> Buttons(std::uint32_t style)
{
    switch (style & ButtonsMask) {
    case OkCancel: return {IdOk, IdCancel};
    case AbortRetryIgnore: return {IdAbort, IdRetry, IdIgnore};
    case YesNoCancel: return {IdYes, IdNo, IdCancel};
    case YesNo: return {IdYes, IdNo};
    case RetryCancel: return {IdRetry, IdCancel};
    default: return {IdOk};
    }
}

int DefaultAnswer(std::uint32_t style)
{
    const auto buttons = Buttons(style);
    // Bits 8 to 11 index the buttons: DefaultButton2 gives index 1, and YesNo with DefaultButton3
    // gives index 2, which is past the end, so the result is IdYes.
    const auto index = static_cast<std::size_t>((style & DefaultButtonMask) >> 8);
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int CautiousAnswer(std::uint32_t style)
{
    const auto buttons = Buttons(style);
    // Cancel is looked for before No, so YesNoCancel gives IdCancel and AbortRetryIgnore, having
    // neither, gives IdAbort; Buttons never returns an empty list.
    for (const int answer : {IdCancel, IdNo})
        if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end())
            return answer;
    return buttons.front();
}

} // namespace mb

int HeadlessMessageBoxPresenter::Present(const QString& text, const QString& caption, std::uint32_t style)
{
    const int answer = mb::CautiousAnswer(style);
    qInfo().noquote() << "message box" << caption << ":" << text << "-> answered" << answer;
    return answer;
}

QString HeadlessMessageBoxPresenter::ApplicationTitle() const
{
    return QCoreApplication::applicationName();
}

} // namespace zefo
