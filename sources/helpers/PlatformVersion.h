#pragma once

#include <optional>

// The version of the running platform's application kit, and the tests that compare it with
// the releases the program knows. On Linux the version is one constant above every threshold,
// so every test answers yes; tests may put another number in its place to reach the other
// branches.
namespace PlatformVersion {

// The application-kit version number in use.
double appKitVersionNumber();
// Tests only: answer `number` in place of the platform's constant; nullopt restores it.
void setAppKitVersionNumberForTesting(std::optional<double> number);

// Three tests compare the version rounded down, four the exact value.
bool isLeopardOrBetter();      // floor >= 949
bool isSnowLeopardOrBetter();  // >= 1025.2
bool isLionOrBetter();         // >= 1110
bool isMountainLionOrBetter(); // >= 1265
bool isMavericksOrBetter();    // >= 1342
bool isElCapitanOrBetter();    // floor >= 1400
bool isSierraOrBetter();       // floor >= 1504

} // namespace PlatformVersion
