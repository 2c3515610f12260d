/*
 * Checks the yes-or-no tests that compare the platform's version number with a threshold. One
 * table pairs each test with its number, and the loops run through it first with no override, then
 * with numbers at and around each threshold.
 */
#include "CEDocumentController.h"
#include "PlatformVersion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Restores the platform's version number however a test ends.
struct VersionOverride {
    // The override is shared by the whole process and its end clears it completely, so two must
    // not overlap. That is why each number below has its own block.
    explicit VersionOverride(double number) { PlatformVersion::setAppKitVersionNumberForTesting(number); }
    ~VersionOverride() { PlatformVersion::setAppKitVersionNumberForTesting(std::nullopt); }
};

using Test = bool (*)();

struct Threshold {
    const char* name;
    Test test;
    double threshold;
};

const Threshold thresholds[] = {
    {"isLeopardOrBetter", &CEDocumentController::isLeopardOrBetter, 949},
    {"isSnowLeopardOrBetter", &CEDocumentController::isSnowLeopardOrBetter, 1025.2},
    {"isLionOrBetter", &CEDocumentController::isLionOrBetter, 1110},
    {"isMountainLionOrBetter", &CEDocumentController::isMountainLionOrBetter, 1265},
    {"isMavericksOrBetter", &CEDocumentController::isMavericksOrBetter, 1342},
    {"isElCapitanOrBetter", &CEDocumentController::isElCapitanOrBetter, 1400},
    {"isSierraOrBetter", &CEDocumentController::isSierraOrBetter, 1504},
};

TEST(PlatformVersionTest, EveryTestAnswersYesOnThisPlatform)
{
    for (const Threshold& t : thresholds)
        EXPECT_TRUE(t.test()) << t.name;
}

TEST(PlatformVersionTest, EachTestTurnsAtItsThreshold)
{
    for (const Threshold& t : thresholds) {
        SCOPED_TRACE(t.name);
        {
            VersionOverride at(t.threshold);
            EXPECT_TRUE(t.test());
        }
        {
            // The nearest double below the threshold must already answer no, which leaves no room
            // for tolerance.
            VersionOverride below(std::nextafter(t.threshold, 0.0));
            EXPECT_FALSE(t.test());
        }
        // Any fraction above the threshold is yes; a fraction below its whole number is no.
        {
            VersionOverride fractionAbove(t.threshold + 0.7);
            EXPECT_TRUE(t.test());
        }
        {
            // For 949 this gives 948.7, which rounding would wrongly lift to 949.
            VersionOverride fractionBelow(std::floor(t.threshold) - 0.3);
            EXPECT_FALSE(t.test());
        }
    }
}

TEST(PlatformVersionTest, SnowLeopardNeedsTheFraction)
{
    // 1025.1 lies below 1025.2 but above 949; cut to 1025, the two fractions would look alike.
    VersionOverride version(1025.1);
    EXPECT_FALSE(CEDocumentController::isSnowLeopardOrBetter());
    EXPECT_TRUE(CEDocumentController::isLeopardOrBetter());
}

} // namespace
