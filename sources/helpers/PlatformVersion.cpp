/*
 * Answers release tests by comparing a single version number with fixed thresholds. Each test
 * reads the number through appKitVersionNumber(), so an override set once changes them all until
 * it is cleared.
 */
#include "PlatformVersion.h"

#include <cmath>

namespace {

// Above every threshold the program tests: Linux offers what the newest release offers.
constexpr double linuxAppKitVersionNumber = 2299.0;

std::optional<double>& overrideNumber()
{
    static std::optional<double> number;
    return number;
}

bool flooredAtLeast(double threshold)
{
    return std::floor(PlatformVersion::appKitVersionNumber()) >= threshold;
}

bool atLeast(double threshold)
{
    return PlatformVersion::appKitVersionNumber() >= threshold;
}

} // namespace

namespace PlatformVersion {

double appKitVersionNumber()
{
    return overrideNumber().value_or(linuxAppKitVersionNumber);
}

void setAppKitVersionNumberForTesting(std::optional<double> number)
{
    overrideNumber() = number;
}

bool isLeopardOrBetter() { return flooredAtLeast(949); }
bool isSnowLeopardOrBetter() { return atLeast(1025.2); }
bool isLionOrBetter() { return atLeast(1110); }
bool isMountainLionOrBetter() { return atLeast(1265); }
bool isMavericksOrBetter() { return atLeast(1342); }
bool isElCapitanOrBetter() { return flooredAtLeast(1400); }
bool isSierraOrBetter() { return flooredAtLeast(1504); }

} // namespace PlatformVersion
