#include "OwnFilters.h"

namespace OwnFilters {

void registerCompositionFilters()
{
    registerAsciiArt();
    registerSelectImage();
}

} // namespace OwnFilters
