/*
 * Formats doubles from a pattern of up to three ';'-separated sections (positive, negative, zero),
 * and in a general form that turns scientific for large or tiny values. Each section splits into a
 * literal prefix, a run of placeholders and a suffix. The run's digit counts drive Digits, which
 * writes the locale's decimal point.
 */
#include "NumberFormats.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace zefo {
namespace {

bool IsPlaceholder(QChar c) { return c == '0' || c == '#' || c == '.' || c == ','; }

// One section split into the literal text around the number and the shape of
// the number.
struct Section {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool hasDigits = false;
};

// E.g. '#0.00 V' gives an empty prefix, the suffix ' V', one minimum integer digit and two
// decimals, both required.
Section ParseSection(const QString& text)
{
    Section section;
    qsizetype first = 0;
    while (first < text.size() && !IsPlaceholder(text[first]))
        ++first;
    qsizetype last = text.size();
    while (last > first && !IsPlaceholder(text[last - 1]))
        --last;
    section.hasDigits = first < last;
    section.prefix = text.left(first);
    section.suffix = text.mid(last);
    bool afterPoint = false;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = text[i];
        if (c == '.') {
            afterPoint = true;
        } else if (afterPoint && (c == '0' || c == '#')) {
            ++section.maxDecimals;
            // So '0.0#' shows one to two decimals.
            if (c == '0')
                section.minDecimals = section.maxDecimals;
        } else if (c == '0') {
            ++section.minIntegerDigits;
        }
    }
    return section;
}

double RoundTo(double magnitude, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Halves round up: 1.25 at one decimal gives floor(12.5 + 0.5) / 10 = 1.3.
    return std::floor(magnitude * scale + 0.5) / scale;
}

QString Digits(double magnitude, const Section& section, const QLocale& locale)
{
    if (!section.hasDigits)
        return {};
    // QString::number always writes '.', which the split below relies on.
    QString digits = QString::number(RoundTo(magnitude, section.maxDecimals), 'f', section.maxDecimals);
    QString integer = digits.section('.', 0, 0);
    QString decimals = digits.section('.', 1, 1);
    while (decimals.size() > section.minDecimals && decimals.endsWith('0'))
        decimals.chop(1);
    // With no '0' before the point, a lone zero goes: 0.5 under '#.##' gives '.5'.
    if (integer == "0" && section.minIntegerDigits == 0 && !decimals.isEmpty())
        integer.clear();
    while (integer.size() < section.minIntegerDigits)
        integer.prepend('0');
    if (decimals.isEmpty())
        return integer;
    return integer + locale.decimalPoint() + decimals;
}

} // namespace

QString FormatFloatPattern(double value, const QString& pattern, const QLocale& locale)
{
    const QStringList texts = pattern.split(';');
    const Section positive = ParseSection(texts.value(0));
    const double magnitude = std::fabs(value);
    // The zero section is picked when the value rounds to zero at the positive section's decimals:
    // -0.004 under '0.00;-0.00;zero' gives 'zero'.
    if (RoundTo(magnitude, positive.maxDecimals) == 0.0 && texts.size() > 2) {
        const Section zero = ParseSection(texts[2]);
        return zero.prefix + Digits(0.0, zero, locale) + zero.suffix;
    }
    if (value < 0 && texts.size() > 1) {
        const Section negative = ParseSection(texts[1]);
        return negative.prefix + Digits(magnitude, negative, locale) + negative.suffix;
    }
    // Without a negative section, a value that rounds to zero gets no minus: -0.001 under '0.00'
    // gives '0.00'.
    const QString sign = value < 0 && RoundTo(magnitude, positive.maxDecimals) != 0.0 ? "-" : "";
    return sign + positive.prefix + Digits(magnitude, positive, locale) + positive.suffix;
}

QString FloatToStrGeneral(double value, int precision, int exponentDigits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? "0" : QString::number(value);
    const QString point = QLocale().decimalPoint();
    // %.*e rounds to the precision first, so the exponent is the rounded one.
    const QString scientific = QString::asprintf("%.*e", precision - 1, value);
    const qsizetype e = scientific.indexOf('e');
    const int exponent = scientific.mid(e + 1).toInt();
    auto trimmed = [](QString digits) {
        if (digits.contains('.')) {
            while (digits.endsWith('0'))
                digits.chop(1);
            if (digits.endsWith('.'))
                digits.chop(1);
        }
        return digits;
    };
    // E.g. 123456 at precision 4 gives 1.235e+05, written as 1.235E+05 with two exponent digits.
    if (exponent >= precision || std::fabs(value) < 0.00001) {
        QString mantissa = trimmed(scientific.left(e));
        QString digits = QString::number(std::abs(exponent));
        while (digits.size() < exponentDigits)
            digits.prepend('0');
        return mantissa.replace('.', point) + "E" + (exponent < 0 ? "-" : "+") + digits;
    }
    // The fixed form keeps `precision` significant digits: 12.5 at precision 4 has exponent 1, so
    // it gets two decimals, and '12.50' is trimmed to '12.5'.
    const int decimals = std::max(0, precision - 1 - exponent);
    return trimmed(QString::number(value, 'f', decimals)).replace('.', point);
}

} // namespace zefo
