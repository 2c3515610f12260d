/*
 * A filter registered here must also be named in the list, and vice versa.
 */
#include "OwnFilters.h"

namespace OwnFilters {

void registerCompositionFilters()
{
    registerAsciiArt();
    registerSelectImage();
}

QStringList compositionFilterNames()
{
    return {QStringLiteral("CIFAsciiArt"), QStringLiteral("CIFSelectImage")};
}

} // namespace OwnFilters
