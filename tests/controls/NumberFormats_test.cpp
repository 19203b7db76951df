/*
 * Checks the two number formatters under the C locale: FormatFloatPattern with patterns of
 * positive, negative and zero sections, and FloatToStrGeneral limited to four significant digits.
 */
#include "NumberFormats.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(NumberFormats, SectionedPatternsOfTheLabels)
{
    // The default locale applies to the whole application; C makes the decimal point '.'.
    QLocale::setDefault(QLocale::c());
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // -0.004 rounds to 0.00, so the zero section is used instead of the negative one.
    const Case cases[] = {
        {0.0, "0.00;-0.00;0.00", "0.00"},
        {-2.6, "0;-0;0", "-3"},
        {2.5, "0;-0;0", "3"},       // half away from zero
        {-0.004, "0.00;-0.00;0.00", "0.00"}, // rounds to zero: the zero section
        {12.345, "0.0;-0.0;0.0", "12.3"},
        {-7.25, "0.0;-0.0;0.0", "-7.3"},
        {1234.5, "0.00;-0.00;0.00", "1234.50"},
        {-1.5, "0.0", "-1.5"},      // no negative section: a leading minus
        {3.0, "0.0 V;-0.0 V;zero", "3.0 V"},
        {0.0, "0.0 V;-0.0 V;zero", "zero"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zefo::FormatFloatPattern(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormats, GeneralFormatWithFourDigits)
{
    QLocale::setDefault(QLocale::c());
    struct Case {
        double value;
        const char* expected;
    };
    // 9999.6 rounds to 10000, five digits, so it prints as 1E+004; exponents show three digits.
    const Case cases[] = {
        {2450, "2450"}, {0, "0"},        {1.5, "1.5"},          {0.01, "0.01"},          {-12.5, "-12.5"},
        {3.14159, "3.142"}, {9999.6, "1E+004"}, {25500, "2.55E+004"}, {0.000001, "1E-006"}, {100, "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zefo::FloatToStrGeneral(c.value, 4, 3), c.expected) << c.value;
}
