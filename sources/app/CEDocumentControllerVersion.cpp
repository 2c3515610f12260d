// The document controller's platform-version tests. The comparisons live with the version
// number in the shared helpers, so that the effects catalogue asks the same tests.
#include "CEDocumentController.h"

#include "PlatformVersion.h"

bool CEDocumentController::isLeopardOrBetter() { return PlatformVersion::isLeopardOrBetter(); }
bool CEDocumentController::isSnowLeopardOrBetter() { return PlatformVersion::isSnowLeopardOrBetter(); }
bool CEDocumentController::isLionOrBetter() { return PlatformVersion::isLionOrBetter(); }
bool CEDocumentController::isMountainLionOrBetter() { return PlatformVersion::isMountainLionOrBetter(); }
bool CEDocumentController::isMavericksOrBetter() { return PlatformVersion::isMavericksOrBetter(); }
bool CEDocumentController::isElCapitanOrBetter() { return PlatformVersion::isElCapitanOrBetter(); }
bool CEDocumentController::isSierraOrBetter() { return PlatformVersion::isSierraOrBetter(); }
