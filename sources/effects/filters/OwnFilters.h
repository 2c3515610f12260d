#pragma once

// The program's own filters. Each function registers its filter with the image-filter
// engine under its "CIF" name the first time it is called and does nothing afterwards; from
// then on the filter is found by name like any platform filter. The catalogue calls the
// function of each filter it offers before it lists the filter.
#include <QStringList>

namespace OwnFilters {

// Kernel filters.
void registerBlackWhite();       // "CIFBlackWhiteFilter": two colours split at a luminance level
void registerNetDistortion();    // "CIFNetDistortion": a sine net of displacements
void registerSobel();            // "CIFSobel": edge strength of the red channel
void registerTransparentColor(); // "CIFTransparentColorFilter": a key colour fades out

// Filters that chain platform filters.
void registerAffineTransform1(); // "CIFAffineTransform2Filter": a transform about the centre
void registerOffset();           // "CIFOffset": the picture tiled in squares
void registerShading();          // "CIFShadingFilter": a relief shaded with a material picture
void registerTransparentFilter(); // "CIFTransparentFilter": uniform transparency

// Filters for the shipped compositions, which use them by name.
void registerAsciiArt();          // "CIFAsciiArt": the picture drawn in characters
void registerSelectImage();       // "CIFSelectImage": one of four pictures, by index
// Registers every filter the shipped compositions need; called before compositions load.
void registerCompositionFilters();
// Their names: building blocks of compositions, which the filter catalogue never lists.
QStringList compositionFilterNames();

} // namespace OwnFilters
