#pragma once

#include <QLocale>
#include <QString>

namespace zefo {

// `value` by a pattern of up to three sections separated by ";" (positive,
// negative, zero), as the labels' number formats are written: "0" digit
// placeholders ("#" optional digits) before and after a ".", written with the
// decimal separator of `locale`, and any other characters of a section written
// as they stand (the negative section writes its own minus sign). The value is
// rounded to the decimals of its section first; a value that then reads zero
// takes the zero section when there is one. Without a negative section a
// negative value gets a leading "-".
QString FormatFloatPattern(double value, const QString& pattern, const QLocale& locale = QLocale());

// `value` with at most `precision` significant digits, trailing zeros
// dropped; in scientific notation ("1.235E+004", the exponent at least
// `exponentDigits` digits) when the whole part has more digits than the
// precision or the value is below 0.00001; the current locale's decimal
// separator.
QString FloatToStrGeneral(double value, int precision, int exponentDigits);

} // namespace zefo
