/*
 * Supplies the starting values of the two export option dictionaries and stores them in the
 * preferences. A dictionary that is already stored is left as it is, so values kept from earlier
 * runs win over these.
 */
#include "ExportOptions.h"

#include "foundation/Preferences.h"

namespace ExportOptions {

QVariantMap defaultOptions()
{
    // The bleed of 9 points is 9/72, an eighth of an inch.
    return {
        { bleedsSizeKey, 9.0 },
        { printCutMarksKey, false },
        { useBleedsKey, true },
        { resolutionKey, 600 },
        { ditherTransparencyKey, false },
        { imageInterlacedKey, false },
    };
}

QVariantMap defaultJPEGOptions()
{
    // A stored factor of 7.0 stands for a JPEG quality of 0.7.
    return {
        { bleedsSizeKey, 9.0 },
        { printCutMarksKey, false },
        { useBleedsKey, false },
        { resolutionKey, 150 },
        { compressionFactorKey, 7.0 },
    };
}

void writeDefaults(Preferences& preferences)
{
    if (!preferences.contains(optionsKey))
        preferences.setObject(defaultOptions(), optionsKey);
    if (!preferences.contains(jpegOptionsKey))
        preferences.setObject(defaultJPEGOptions(), jpegOptionsKey);
}

} // namespace ExportOptions
