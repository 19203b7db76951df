#pragma once

#include "MessageBoxPresenter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// The kinds of a box (caption and icon).
namespace zefo::box {
inline constexpr std::uint8_t kWarning = 0;
inline constexpr std::uint8_t kError = 1;
inline constexpr std::uint8_t kInformation = 2;
inline constexpr std::uint8_t kQuestion = 3;
} // namespace zefo::box

// The program's one message box. Callers register the values of named
// placeholders, then show a finished text (already looked up with _LANG); the
// kind picks caption and icon. The box itself comes from the presenter, so
// tests and headless runs answer without a window.
class TDialogBox {
public:
    // Without a presenter the box answers headless.
    explicit TDialogBox(std::shared_ptr<zefo::MessageBoxPresenter> presenter = nullptr);
    TDialogBox(const TDialogBox&) = delete;
    TDialogBox& operator=(const TDialogBox&) = delete;
    virtual ~TDialogBox() = default;

    void SetPresenter(std::shared_ptr<zefo::MessageBoxPresenter> presenter);

    void AddText(const QString& placeholder, const QString& text);
    void AddInt(const QString& placeholder, std::int32_t value);
    void AddFloat(const QString& placeholder, double value);

    // Modal and always on top; kind 0..3 warning, error, information, question
    // (captions "1400".."1403"), 4 the application's title, any other no caption
    // and no icon. `style` carries the buttons (zefo::mb). Consumes every
    // registered placeholder. Returns the answer of the button pressed.
    virtual int Show(std::uint8_t kind, const QString& message, std::uint32_t style);
    virtual int ShowMessageBox(const QString& text, const QString& caption, std::uint32_t style);

    // True while a box of this object is open; timers hold their own prompts back.
    bool IsShowing() const { return showDepth > 0; }

private:
    struct Placeholder {
        QString name;
        std::variant<QString, std::int32_t, double> value;
        QString Replacement() const;
    };

    std::vector<Placeholder> placeholders_;
    std::int32_t showDepth = 0;
    std::shared_ptr<zefo::MessageBoxPresenter> presenter_;
};

// The one instance; created by the brand controller at start-up.
extern std::shared_ptr<TDialogBox> DialogBox;

// A text template with one placeholder replaced at a time. Every replacement
// starts again from the pattern; to fill several placeholders feed each result
// back through SetPattern.
class TDynamicAnsiString {
public:
    TDynamicAnsiString() = default;
    explicit TDynamicAnsiString(const QString& pattern) : pattern_(pattern), text_(pattern) {}

    QString SetPattern(const QString& pattern);
    QString GetText() const { return text_; }
    // Zero-terminated; valid until the text changes.
    const QChar* GetCStr() const { return text_.constData(); }

    QString ReplaceText(const QString& placeholder, const QString& replacement);
    QString ReplaceInt(const QString& placeholder, std::int32_t value);
    // Inserts the value rounded to a whole number.
    QString ReplaceFloat(const QString& placeholder, double value);

private:
    QString pattern_;
    QString text_;
};

namespace zefo {
// `value` with at most `maxDecimals` decimals, trailing zeros dropped, rounded
// half away from zero on its decimal digits, with the decimal separator of the
// default locale (the "0.###" and "0" formats of the message texts).
QString FormatFloat(double value, int maxDecimals);
} // namespace zefo
