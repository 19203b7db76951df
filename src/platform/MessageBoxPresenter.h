#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zefo {

// Message-box style bits and answers as the program's callers give and expect
// them (the classic Windows message-box values).
namespace mb {
inline constexpr std::uint32_t Ok = 0x0;
inline constexpr std::uint32_t OkCancel = 0x1;
inline constexpr std::uint32_t AbortRetryIgnore = 0x2;
inline constexpr std::uint32_t YesNoCancel = 0x3;
inline constexpr std::uint32_t YesNo = 0x4;
inline constexpr std::uint32_t RetryCancel = 0x5;
inline constexpr std::uint32_t ButtonsMask = 0xF;

inline constexpr std::uint32_t IconError = 0x10;
inline constexpr std::uint32_t IconQuestion = 0x20;
inline constexpr std::uint32_t IconWarning = 0x30;
inline constexpr std::uint32_t IconInformation = 0x40;
inline constexpr std::uint32_t IconMask = 0xF0;

inline constexpr std::uint32_t DefaultButton2 = 0x100;
inline constexpr std::uint32_t DefaultButton3 = 0x200;
inline constexpr std::uint32_t DefaultButtonMask = 0xF00;

inline constexpr std::uint32_t TopMost = 0x40000;

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdAbort = 3;
inline constexpr int IdRetry = 4;
inline constexpr int IdIgnore = 5;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

// The answers of the buttons a style shows, left to right (an unknown button
// set shows OK alone).
std::vector<int> Buttons(std::uint32_t style);
// The answer of the button that has the focus when the box opens.
int DefaultAnswer(std::uint32_t style);
// The answer that does least: Cancel, else No, else the first button.
int CautiousAnswer(std::uint32_t style);
} // namespace mb

// Shows a modal message box and returns the answer of the button pressed.
// The program has one; tests put in one that answers without a window.
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual int Present(const QString& text, const QString& caption, std::uint32_t style) = 0;
    // The caption of boxes that carry the application's own title.
    virtual QString ApplicationTitle() const = 0;
};

// For code that runs without a screen: logs the text and gives the cautious
// answer at once.
class HeadlessMessageBoxPresenter final : public MessageBoxPresenter {
public:
    int Present(const QString& text, const QString& caption, std::uint32_t style) override;
    QString ApplicationTitle() const override;
};

} // namespace zefo
