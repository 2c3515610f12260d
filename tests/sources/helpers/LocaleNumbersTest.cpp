/*
 * Checks how numbers typed by people are read: grouping and decimal signs follow a locale,
 * trailing text is ignored, and results stay finite. The first tests pass the locale explicitly.
 * The parameterized ones change the program's default locale instead, write a number into a field
 * and read it back, so writing and reading must agree in each listed locale.
 */
#include "LocaleNumbers.h"
#include "NumberField.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);

TEST(LocaleNumbers, ReadsTextTypedInTheLocale)
{
    struct Case {
        const QLocale* locale;
        const char* text;
        double value;
    };
    // The longest leading number counts and the rest is dropped. "+.5e1x" reads as 0.5 times 10,
    // "3e" loses its unfinished exponent, and "0x1A" stops after the 0. Words such as "inf" give
    // 0, although the C library's strtod would accept them.
    const Case cases[] = {
        { &german, "1.234,5", 1234.5 },
        { &english, "1,234.5", 1234.5 },
        { &german, "", 0 },
        { &english, "", 0 },
        { &german, "-0,25", -0.25 },
        { &english, "12 px", 12 },
        { &german, "12 pt", 12 },
        { &english, "  7.5", 7.5 },
        { &english, "abc", 0 },
        { &english, "+.5e1x", 5 },
        { &english, "3e", 3 },
        { &english, "1.5.7", 1.5 },
        { &german, "2.000.000", 2e6 },
        { &english, "inf", 0 },
        { &english, "nan", 0 },
        { &english, "0x1A", 0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Lumitrope::localeDoubleValue(QString::fromUtf8(c.text), *c.locale), c.value)
            << c.text << " in " << c.locale->name().toStdString();

    // Besides dropping the grouping, the result always has a period as its decimal sign, ready for
    // a parser that knows no locale.
    EXPECT_EQ(
        removeGropingSeparatorsFrom(QStringLiteral("1.234.567,89"), german), QStringLiteral("1234567.89"));
    EXPECT_EQ(
        removeGropingSeparatorsFrom(QStringLiteral("1,234,567.89"), english), QStringLiteral("1234567.89"));
}

TEST(LocaleNumbers, IntegerAndFloatForms)
{
    // The fraction is cut off, not rounded: 1234.9 gives 1234.
    EXPECT_EQ(Lumitrope::localeIntegerValue(QStringLiteral("1.234,9"), german), 1234);
    EXPECT_EQ(Lumitrope::localeIntegerValue(QStringLiteral("-42 px"), english), -42);
    EXPECT_EQ(Lumitrope::localeIntegerValue(QStringLiteral(""), english), 0);
    EXPECT_FLOAT_EQ(Lumitrope::localeFloatValue(QStringLiteral("0,5"), german), 0.5f);
}

TEST(LocaleNumbers, HostileTextStaysFinite)
{
    // Overflow stops at the largest finite value of the result type, keeping its sign, and
    // underflow gives 0.
    EXPECT_EQ(plainDoubleValue(QStringLiteral("1e999")), DBL_MAX);
    EXPECT_EQ(plainDoubleValue(QStringLiteral("-1e999")), -DBL_MAX);
    EXPECT_EQ(plainDoubleValue(QStringLiteral("1e-999")), 0.0);
    EXPECT_EQ(Lumitrope::localeFloatValue(QStringLiteral("1e300"), english), FLT_MAX);
    EXPECT_EQ(
        plainIntegerValue(QStringLiteral("99999999999999999999999")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(
        plainIntegerValue(QStringLiteral("-99999999999999999999999")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(plainDoubleValue(QString(100000, QLatin1Char('9'))), DBL_MAX);
}

// Switches the program's current locale for one test.
class NumberFieldTest : public ::testing::TestWithParam<QLocale> {
protected:
    void SetUp() override { QLocale::setDefault(GetParam()); }
    void TearDown() override { QLocale::setDefault(saved); }
    // Filled with the default locale when the fixture is constructed, which comes before SetUp
    // replaces it. TearDown can therefore restore the original for later tests.
    QLocale saved;
};

TEST_P(NumberFieldTest, WhatTheFieldShowsReadsBack)
{
    NumberField field;
    field.setText(GetParam().toString(1234.5)); // as the locale writes it, grouping included
    EXPECT_DOUBLE_EQ(field.doubleValue(), 1234.5);

    // The values need many digits, a sign, grouping or a very large or small magnitude, so text
    // shortened for display would not read back the same.
    for (double value : { 0.1, -2.75, 1234567.125, 1e-7, 3e20 }) {
        field.setDoubleValue(value);
        EXPECT_DOUBLE_EQ(field.doubleValue(), value) << field.text().toStdString();
    }
    field.setIntegerValue(-12345);
    EXPECT_EQ(field.localeIntegerValue(), -12345);
    field.setText(QStringLiteral("8 px"));
    EXPECT_FLOAT_EQ(field.localeFloatValue(), 8.0f);
}

// The locale's name, such as de_DE, becomes part of the test name, where only letters, digits and
// underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Locales, NumberFieldTest,
    ::testing::Values(german, english, QLocale(QLocale::French, QLocale::France)),
    [](const auto& info) { return info.param.name().toStdString(); });

} // namespace
