#pragma once

// Mapping pixels onto a palette of at most 256 colours, for the GIF writer: the exact nearest
// colour for every pixel, with or without Floyd-Steinberg error diffusion.

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

// Finds the palette colour nearest to a colour (squared distance in RGB). The colour cube is cut
// into 64 × 64 × 64 boxes; each box keeps the palette entries that can be nearest to some colour
// inside it, so a search looks at a handful of entries instead of the whole palette.
class NearestColour {
public:
    using Rgb = std::array<int, 3>;

    explicit NearestColour(std::vector<Rgb> palette);

    // The index of the nearest palette colour; `rgb` must lie in 0..255 per channel.
    int nearest(int r, int g, int b) const;
    const Rgb& colour(int index) const { return palette_[size_t(index)]; }
    int size() const { return int(palette_.size()); }
    bool isEmpty() const { return palette_.empty(); }

private:
    static int boxOf(int r, int g, int b) { return ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2); } // 64 a channel

    std::vector<Rgb> palette_;
    std::vector<uint32_t> boxStart_; // one offset into candidates_ per box, and the end
    std::vector<uint8_t> candidates_;
};

// The palette index of every pixel of `rgba` (straight alpha, 8 bits per channel, alpha either
// 0 or 255), row after row. Pixels with alpha 0 take `transparentIndex`; the others the palette
// colour nearest to them, or with `dither` to them plus the error diffused from their neighbours.
std::vector<uint8_t> remapToPalette(const QImage& rgba, const NearestColour& palette, int transparentIndex,
                                    bool dither);
