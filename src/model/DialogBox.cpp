/*
 * Builds and shows the program's message boxes. Callers queue placeholder values on TDialogBox;
 * Show takes the whole queue, fills the first occurrence of each name in the message, turns
 * escaped line breaks into real ones, and picks caption and icon from the kind before the
 * presenter shows the text. ShowMessageBox counts the boxes that are open, which IsShowing reads.
 * FormatFloat renders doubles with three decimals for placeholders and as whole numbers for
 * TDynamicAnsiString, which fills one placeholder of its stored pattern per call.
 */
#include "DialogBox.h"

#include "KontrolerAplikacjiMarki.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

std::shared_ptr<TDialogBox> DialogBox;

namespace {

// Replaces the first occurrence of a non-empty `name`; an empty name is never found.
bool ReplaceFirst(QString& text, const QString& name, const QString& replacement)
{
    if (name.isEmpty())
        return false;
    const auto at = text.indexOf(name);
    if (at < 0)
        return false;
    // Only this one occurrence is replaced; later copies of the name stay in the text.
    text.replace(at, name.size(), replacement);
    return true;
}

// The caption key goes through _LANG, and the icon flag is ORed into the caller's style.
struct KindLook {
    const char* captionKey;
    std::uint32_t icon;
};

// Indexed by kind, so the order must match the zefo::box constants 0..3.
constexpr std::array<KindLook, 4> kKinds = {{
    {"1400", zefo::mb::IconWarning},
    {"1401", zefo::mb::IconError},
    {"1402", zefo::mb::IconInformation},
    {"1403", zefo::mb::IconQuestion},
}};

constexpr std::uint8_t kKindApplicationTitle = 4;

// Keeps the count of open boxes right even when the presenter throws.
class DepthScope {
public:
    explicit DepthScope(std::int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    std::int32_t& depth_;
};

} // namespace

namespace zefo {

QString FormatFloat(double value, int maxDecimals)
{
    // NaN and infinities have no digits to round and go straight to QString::number.
    if (!std::isfinite(value))
        return QString::number(value);

    // 18 significant digits of the exact binary value, as the extended-precision
    // formatting of the original texts saw them; the rounding is then decimal.
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                   std::chars_format::scientific, 17).ptr;
    const std::string scientific(buffer.data(), end);
    const auto e = scientific.find('e');
    // The leading digit plus the 17 digits after the point, e.g. 2.5 gives "250000000000000000"
    // with pointPos 1.
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    int pointPos = std::stoi(scientific.substr(e + 1)) + 1; // digits before the decimal point

    const int keep = pointPos + maxDecimals;
    // A value far below the last kept decimal rounds to nothing, e.g. 0.00004 with 3 decimals has
    // keep -1.
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        // Carrying through nines can add a digit, e.g. 9.9996 with 3 decimals: "9999" becomes
        // "0000", then "10000" with pointPos 2, giving "10".
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }

    std::string integer;
    std::string fraction;
    if (pointPos <= 0) {
        fraction = std::string(-pointPos, '0') + digits;
    } else if (pointPos >= static_cast<int>(digits.size())) {
        integer = digits + std::string(pointPos - digits.size(), '0');
    } else {
        integer = digits.substr(0, pointPos);
        fraction = digits.substr(pointPos);
    }
    // find_first_not_of gives npos on all zeros; the min erases the whole string, and the next
    // step puts back "0".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (integer.empty())
        integer = "0";
    // Only the leading zeros of a tiny value can run past maxDecimals here; a negative maxDecimals
    // keeps no fraction.
    if (static_cast<int>(fraction.size()) > maxDecimals)
        fraction.resize(std::max(maxDecimals, 0));
    // On an all-zero fraction npos + 1 wraps to 0 and the whole fraction goes.
    fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));

    QString text = QString::fromLatin1(integer);
    if (!fraction.empty())
        text += QLocale().decimalPoint() + QString::fromLatin1(fraction);
    // A negative value that rounds to zero shows as "0", not "-0".
    if (value < 0 && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace zefo

TDialogBox::TDialogBox(std::shared_ptr<zefo::MessageBoxPresenter> presenter)
{
    SetPresenter(std::move(presenter));
}

void TDialogBox::SetPresenter(std::shared_ptr<zefo::MessageBoxPresenter> presenter)
{
    // presenter_ is never null afterwards, so Show and ShowMessageBox use it without a check.
    presenter_ = presenter ? std::move(presenter) : std::make_shared<zefo::HeadlessMessageBoxPresenter>();
}

void TDialogBox::AddText(const QString& placeholder, const QString& text)
{
    // Registrations of one name fill its occurrences in order: "%a %a" with "x" then "y" gives "x
    // y".
    placeholders_.push_back({placeholder, text});
}

void TDialogBox::AddInt(const QString& placeholder, std::int32_t value)
{
    placeholders_.push_back({placeholder, value});
}

void TDialogBox::AddFloat(const QString& placeholder, double value)
{
    placeholders_.push_back({placeholder, value});
}

QString TDialogBox::Placeholder::Replacement() const
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* integer = std::get_if<std::int32_t>(&value))
        return QString::number(*integer);
    // e.g. 1.23456 shows as "1.235" and 2.0 as "2".
    return zefo::FormatFloat(std::get<double>(value), 3);
}

int TDialogBox::Show(std::uint8_t kind, const QString& message, std::uint32_t style)
{
    // Taken away first: registrations made while the box is open wait for the next one.
    const auto placeholders = std::exchange(placeholders_, {});

    QString caption;
    if (kind < kKinds.size()) {
        caption = _LANG(QLatin1String(kKinds[kind].captionKey));
        style |= kKinds[kind].icon;
    } else if (kind == kKindApplicationTitle) {
        caption = presenter_->ApplicationTitle();
    }

    QString text = message;
    for (const auto& placeholder : placeholders)
        ReplaceFirst(text, placeholder.name, placeholder.Replacement());
    // Runs after the placeholders, so an escaped line break inside a replacement also becomes one.
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));

    // Goes through the virtual ShowMessageBox, so an override gets the finished text and caption.
    return ShowMessageBox(text, caption, style);
}

int TDialogBox::ShowMessageBox(const QString& text, const QString& caption, std::uint32_t style)
{
    // The presenter may be replaced from inside the box; keep this one alive.
    const auto presenter = presenter_;
    // IsShowing stays true for as long as Present runs, and nested boxes raise the count further.
    const DepthScope open(showDepth);
    return presenter->Present(text, caption, style | zefo::mb::TopMost);
}

QString TDynamicAnsiString::SetPattern(const QString& pattern)
{
    pattern_ = pattern;
    text_ = pattern;
    return text_;
}

QString TDynamicAnsiString::ReplaceText(const QString& placeholder, const QString& replacement)
{
    text_ = pattern_;
    ReplaceFirst(text_, placeholder, replacement);
    return text_;
}

QString TDynamicAnsiString::ReplaceInt(const QString& placeholder, std::int32_t value)
{
    return ReplaceText(placeholder, QString::number(value));
}

QString TDynamicAnsiString::ReplaceFloat(const QString& placeholder, double value)
{
    // e.g. 2.5 gives "3" and -0.4 gives "0".
    return ReplaceText(placeholder, zefo::FormatFloat(value, 0));
}
