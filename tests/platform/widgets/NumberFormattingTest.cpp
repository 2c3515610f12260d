// Numbers shown through three-part patterns and read back from what the user types.
#include "widgets/FormattedNumberField.h"
#include "widgets/PatternNumberFormatter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A pattern's parts are split by semicolons: positive, zero, negative. The value is rounded to the
// chosen part's decimals, so -7.6 under "-#" gives "-8". A 0 in a pattern forces a digit and a #
// does not: 1.5 is "1.50" with "#0.00", and 0.5 is ".5" with "#.#".
TEST(PatternNumberFormatterTest, WritesEachPatternAsItsPartsSay)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // Values that are not finite, the last two rows, take the zero part's text rather than a word
    // such as "nan".
    const Case cases[] = {
        { "#0.##;0;-#0.##", 0, "0" },
        { "#0.##;0;-#0.##", 1.25, "1.25" },
        { "#0.##;0;-#0.##", -2.5, "-2.5" },
        { "#0.##;0;-#0.##", 1234.567, "1234.57" },
        { "#0.##;0;-#0.##", -0.004, "0" }, // rounds to zero: the zero text, no sign
        { "#0.##;0;-#0.##", 3, "3" },
        { "#0.00;0;-#0.00", 1.5, "1.50" },
        { "#0.00;0;-#0.00", -0.5, "-0.50" },
        { "#;0;-#", 1.4, "1" },
        { "#;0;-#", -7.6, "-8" },
        { "#.#;0;-#.#", 0.5, ".5" },
        { "00.#;zero;(#)", 3.21, "03.2" },
        { "#0.#", 0, "0" }, // no zero part: the positive part writes zero
        { "#0.##;0;-#0.##", std::numeric_limits<double>::quiet_NaN(), "0" },
        { "#0.##;0;-#0.##", std::numeric_limits<double>::infinity(), "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(PatternNumberFormatter(QLatin1String(c.pattern), QLocale::c()).stringFromNumber(c.value),
            QLatin1String(c.text));
    }
    // The bracket is left open in the pattern and stays open in the text: characters other than
    // digits and the point are copied as they stand, and no minus sign is added to a negative part
    // that has none.
    const PatternNumberFormatter negative(QStringLiteral("#0.#;0;(#0.#"), QLocale::c());
    EXPECT_EQ(negative.stringFromNumber(-1.5), QStringLiteral("(1.5"));
    EXPECT_EQ(negative.maximumFractionDigits(), 1);
}

TEST(PatternNumberFormatterTest, FollowsTheLocalesDecimalSeparatorBothWays)
{
    // The point in a pattern stands for the locale's own separator, so the same pattern writes a
    // comma here. Reading takes either sign, but not both in one number: a point is not accepted
    // as a thousands separator.
    const PatternNumberFormatter german(QStringLiteral("#0.##;0;-#0.##"), QLocale(QLocale::German));
    EXPECT_EQ(german.stringFromNumber(-2.75), QStringLiteral("-2,75"));
    EXPECT_EQ(german.numberFromString(QStringLiteral("2,75")), 2.75);
    EXPECT_EQ(german.numberFromString(QStringLiteral("2.75")), 2.75);
    EXPECT_FALSE(german.numberFromString(QStringLiteral("1.234,5")));
}

TEST(PatternNumberFormatterTest, ReadsOnlyWholeFiniteNumbers)
{
    // Blanks around a number and an exponent are accepted: -1e2 is read as -100.
    const PatternNumberFormatter formatter(QStringLiteral("#0.##;0;-#0.##"), QLocale::c());
    EXPECT_EQ(formatter.numberFromString(QStringLiteral(" 2.5 ")), 2.5);
    EXPECT_EQ(formatter.numberFromString(QStringLiteral("-1e2")), -100);
    // Words for non-finite values are refused, and so is 1e999, which is too large for a double. A
    // number followed by other text is refused whole instead of being read up to the text.
    for (const char* bad : { "", "abc", "12 px", "nan", "NaN", "inf", "-inf", "1e999", "0x10", "1.2.3" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(formatter.numberFromString(QLatin1String(bad)));
    }
}

TEST(FormattedNumberFieldTest, TypedNumbersAreBroughtIntoTheRangeAndEndingAnEditIsSentOnce)
{
    FormattedNumberField field;
    field.setFormatter(PatternNumberFormatter(QStringLiteral("#0.##;0;-#0.##"), QLocale::c()));
    field.setRange(0, 10);
    int edits = 0;
    QObject::connect(&field, &FormattedNumberField::edited, [&edits] { ++edits; });
    field.setDoubleValue(2.5);
    EXPECT_EQ(field.text(), QStringLiteral("2.5"));
    // The range is 0 to 10, so 25 is answered as 10 and -3 as 0. Text that is no number is not
    // clamped to an end of the range but gives no number.
    field.setText(QStringLiteral("25"));
    EXPECT_EQ(field.number(), 10);
    field.setText(QStringLiteral("-3"));
    EXPECT_EQ(field.number(), 0);
    field.setText(QStringLiteral("nan"));
    EXPECT_FALSE(field.number());
    // The program's writes end no edit; the user's typing does, once.
    emit field.editingFinished();
    EXPECT_EQ(edits, 0);
    // Setting the text from code leaves the modified flag off, so the flag is raised by hand to
    // play the user's typing. The first end of editing uses it up, and the second one adds nothing
    // to the count.
    field.setModified(true);
    emit field.editingFinished();
    emit field.editingFinished();
    EXPECT_EQ(edits, 1);
}

} // namespace
