// "CIFAsciiArt": the picture drawn in characters. The picture is cut into square cells;
// each cell shows, on black, the character of a fixed ramp (" .:-=+*#%@") whose ink
// matches the cell's mean brightness, in white or in the cell's own colour.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include "imaging/CIKernel.h"
#include "imaging/CIVector.h"


#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// 5 x 7 glyphs, top row first, bit 4 the leftmost column; ordered from least to most ink.
constexpr int kGlyphCount = 10;
constexpr std::uint8_t kGlyphs[kGlyphCount][7] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // ' '
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}, // '.'
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}, // ':'
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, // '-'
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}, // '='
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}, // '+'
    {0x00, 0x15, 0x0E, 0x1F, 0x0E, 0x15, 0x00}, // '*'
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}, // '#'
    {0x19, 0x19, 0x02, 0x04, 0x08, 0x13, 0x13}, // '%'
    {0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0F}, // '@'
};

struct GlyphParams {
    float cell;    // cell side in pixels
    bool colored;  // ink in the cell's colour rather than white
};

// in[0] holds each cell's colour all over the cell (cells start at multiples of the side).
// A glyph takes 5 x 7 of a 6 x 8 grid laid over the cell, which leaves a gap between letters.
void glyphSpan(const CIColorSpan& s, const GlyphParams& p)
{
    const float inverse = 1.0f / p.cell;
    const float cellY = (float(s.y) + 0.5f) * inverse;
    // Rows of the grid count downwards from the top of the cell.
    const int gridRow = std::min(7, int((1.0f - (cellY - std::floor(cellY))) * 8.0f));
    for (int i = 0; i < s.count; ++i) {
        const CIPixel c = s.in[0][i];
        const float cellX = (float(s.x + i) + 0.5f) * inverse;
        const int gridColumn = std::min(5, int((cellX - std::floor(cellX)) * 6.0f));
        // The working space is linear: the square root brings the brightness close to how
        // it looks (and to the sRGB values), so that mid-tones get mid-ramp characters.
        const float luminance = std::sqrt(std::max(0.0f, 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b));
        const int glyph = std::clamp(int(luminance * kGlyphCount), 0, kGlyphCount - 1);
        const bool ink = gridRow < 7 && gridColumn < 5 && (kGlyphs[glyph][gridRow] >> (4 - gridColumn) & 1);
        CIPixel out{0, 0, 0, c.a};
        if (ink)
            out = p.colored ? c : CIPixel{c.a, c.a, c.a, c.a};
        s.out[i] = out;
    }
}

const CIColorKernel<GlyphParams> kGlyphKernel("asciiGlyphs", glyphSpan);

CIImagePtr filterOutput(const QString& name, const QVariantMap& values)
{
    const std::unique_ptr<CIFilter> filter = CIFilter::filterWithName(name);
    if (!filter)
        return nullptr;
    filter->setDefaults();
    filter->setValuesForKeysWithDictionary(values);
    return filter->outputImage();
}

class AsciiArt final : public CIFilter {
public:
    using CIFilter::CIFilter;

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image)
            return nullptr;
        const double cell = in.number(QStringLiteral("inputCellSize"));
        // The cell's colour: the picture averaged over about a cell (edges repeated outwards,
        // so border cells are not darkened), then taken at the cell's centre.
        const CIImagePtr clamped = image->imageByClampingToExtent();
        const CIImagePtr averaged = filterOutput(
            QStringLiteral("CIBoxBlur"), {{kCIInputImageKey, QVariant::fromValue(clamped)},
                                          {QStringLiteral("inputRadius"), std::max(1.0, cell / 2)}});
        const CIImagePtr cells = filterOutput(
            QStringLiteral("CIPixellate"),
            {{kCIInputImageKey, QVariant::fromValue(averaged)},
             {QStringLiteral("inputCenter"), QVariant::fromValue(CIVector{cell / 2, cell / 2})},
             {QStringLiteral("inputScale"), cell}});
        if (!cells)
            return nullptr;
        return kGlyphKernel.apply(image->extent(), {cells},
                              GlyphParams{float(cell), in.number(QStringLiteral("inputColored")) >= 0.5});
    }
};

} // namespace

namespace OwnFilters {

void registerAsciiArt()
{
    static const bool registered = ownfilters::registerFilter<AsciiArt>(
        {
            .name = QStringLiteral("CIFAsciiArt"),
            .inputs = {CIFilterInput::image(), ownfilters::scalar("inputCellSize", "Cell Size", 4, 64, 12),
                       ownfilters::scalar("inputColored", "Colored", 0, 1, 0)},
        },
        ownfilters::classAttributes(QStringLiteral("ASCII Art")));
    (void)registered;
}

} // namespace OwnFilters
