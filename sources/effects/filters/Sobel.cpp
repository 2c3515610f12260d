// "CIFSobel": the strength of the edges of the red channel (the Sobel operator over the
// eight neighbours), scaled by the intensity; each pixel keeps its alpha.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include "imaging/CIKernel.h"

#include <algorithm>
#include <cmath>

namespace {

struct Intensity {
    float k;
};

// Every tap is a whole pixel's neighbour, so the kernel reads pixels, not interpolations.
void sobelFilter(const CIKernelTile& tile, const Intensity& p)
{
    const imaging::PixelView& v = tile.sampler(0).pixels();
    const imaging::PixelRect& r = tile.rect;
    for (int y = r.y0; y < r.y1; ++y) {
        CIPixel* out = tile.row(y);
        const bool rowsInside = y - 1 >= v.rect.y0 && y + 1 < v.rect.y1;
        const CIPixel* below = rowsInside ? v.row(y - 1) : nullptr;
        const CIPixel* middle = rowsInside ? v.row(y) : nullptr;
        const CIPixel* above = rowsInside ? v.row(y + 1) : nullptr;
        for (int x = r.x0; x < r.x1; ++x) {
            float tl, t, tr, l, rr, bl, b, br, alpha;
            const int i = x - v.rect.x0;
            if (rowsInside && i >= 1 && x + 1 < v.rect.x1) {
                tl = above[i - 1].r, t = above[i].r, tr = above[i + 1].r;
                l = middle[i - 1].r, rr = middle[i + 1].r, alpha = middle[i].a;
                bl = below[i - 1].r, b = below[i].r, br = below[i + 1].r;
            } else { // at the picture's edge: outside reads transparent
                auto red = [&](int dx, int dy) { return imaging::tap(v, x + dx, y + dy).r; };
                tl = red(-1, 1), t = red(0, 1), tr = red(1, 1);
                l = red(-1, 0), rr = red(1, 0), alpha = imaging::tap(v, x, y).a;
                bl = red(-1, -1), b = red(0, -1), br = red(1, -1);
            }
            const float vertical = tl + 2 * t + tr - bl - 2 * b - br;
            const float horizontal = br + 2 * rr + tr - bl - 2 * l - tl;
            // Clamped to white so that the colour never exceeds the alpha it is premultiplied by.
            const float e = std::clamp(p.k * std::sqrt(horizontal * horizontal + vertical * vertical), 0.0f, 1.0f) * alpha;
            out[x - r.x0] = CIPixel{e, e, e, alpha};
        }
    }
}

QRectF neighbours(int, const QRectF& destination, const Intensity&)
{
    return destination.adjusted(-1, -1, 1, 1);
}

const CIKernel<Intensity> kSobel("sobelFilter", sobelFilter, neighbours);

class Sobel final : public CIFilter {
public:
    using CIFilter::CIFilter;

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image)
            return nullptr;
        return kSobel.apply(image->extent(), {CISampler(image, CISampler::Filter::Nearest)},
                            Intensity{float(in.number(QStringLiteral("inputIntensity")))});
    }
};

} // namespace

namespace OwnFilters {

void registerSobel()
{
    static const bool registered = ownfilters::registerFilter<Sobel>(
        {
            .name = QStringLiteral("CIFSobel"),
            .inputs = {CIFilterInput::image(), ownfilters::scalar("inputIntensity", "Intensity", 0, 20, 7)},
        },
        ownfilters::classAttributes(QStringLiteral("Sobel Filter")));
    (void)registered;
}

} // namespace OwnFilters
