// GIF file data: a palette of at most 256 colours chosen by libimagequant, each pixel mapped to
// its nearest palette colour (PaletteRemap), written by giflib.
#include "graphics/ImageEncoding.h"
#include "graphics/PaletteRemap.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// GIF knows one fully transparent palette entry and nothing in between: pixels less than half
// opaque become that entry, all others opaque. Answers whether any pixel became transparent.
bool toOpaqueOrTransparent(QImage& rgba)
{
    bool transparent = false;
    for (int y = 0; y < rgba.height(); ++y) {
        uchar* p = rgba.scanLine(y);
        for (int x = 0; x < rgba.width(); ++x, p += 4) {
            if (p[3] < 128) {
                p[0] = p[1] = p[2] = p[3] = 0;
                transparent = true;
            } else {
                p[3] = 255;
            }
        }
    }
    return transparent;
}

// The picture's opaque colours when there are at most `limit` of them (a drawing, a logo): those
// make an exact palette. Empty for a picture of more colours, which stops the count early.
std::vector<NearestColour::Rgb> fewOpaqueColours(const QImage& rgba, int limit)
{
    // A small open-addressing set of 24-bit colours, with the last colour remembered.
    constexpr quint32 empty = 0xFFFFFFFF;
    std::vector<quint32> table(1024, empty);
    std::vector<NearestColour::Rgb> colours;
    quint32 last = empty;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* p = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, p += 4) {
            if (p[3] == 0)
                continue;
            const quint32 colour = quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2];
            if (colour == last)
                continue;
            last = colour;
            quint32 slot = (colour * 2654435761u) >> 22;
            while (table[slot] != empty && table[slot] != colour)
                slot = (slot + 1) & 1023;
            if (table[slot] == colour)
                continue;
            if (int(colours.size()) == limit)
                return {};
            table[slot] = colour;
            colours.push_back({ p[0], p[1], p[2] });
        }
    }
    return colours;
}

struct LiqDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
    void operator()(liq_image* i) const { liq_image_destroy(i); }
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

// At most `limit` colours for the picture's opaque pixels, chosen by libimagequant from every row
// of a small picture and from evenly spread rows of a large one.
bool choosePalette(const QImage& rgba, int limit, std::vector<NearestColour::Rgb>& opaque)
{
    const std::unique_ptr<liq_attr, LiqDeleter> attributes(liq_attr_create());
    if (!attributes || liq_set_max_colors(attributes.get(), limit) != LIQ_OK
        || liq_set_speed(attributes.get(), 8) != LIQ_OK)
        return false;
    constexpr qint64 sampledPixels = 2'000'000;
    const int rowStep = int(std::max<qint64>(1, qint64(rgba.width()) * rgba.height() / sampledPixels));
    std::vector<void*> rows;
    for (int y = 0; y < rgba.height(); y += rowStep)
        rows.push_back(const_cast<uchar*>(rgba.constScanLine(y)));
    const std::unique_ptr<liq_image, LiqDeleter> sample(
        liq_image_create_rgba_rows(attributes.get(), rows.data(), rgba.width(), int(rows.size()), 0));
    liq_result* quantized = nullptr;
    if (!sample || liq_image_quantize(sample.get(), attributes.get(), &quantized) != LIQ_OK || !quantized)
        return false;
    const std::unique_ptr<liq_result, LiqDeleter> result(quantized);
    const liq_palette* chosen = liq_get_palette(result.get());
    for (unsigned i = 0; i < chosen->count && int(opaque.size()) < limit; ++i)
        if (chosen->entries[i].a >= 128)
            opaque.push_back({ chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b });
    if (opaque.empty())
        opaque.push_back({ 0, 0, 0 });
    return true;
}

int writeToByteArray(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString gifError(int code)
{
    const char* text = GifErrorString(code);
    return QString::fromLatin1(text ? text : "unknown error");
}

} // namespace

QByteArray encodeGIF(const QImage& source, bool dither, QString* error)
{
    if (source.isNull()) {
        setError(error, QStringLiteral("There is no picture to write."));
        return QByteArray();
    }
    const int width = source.width();
    const int height = source.height();
    if (width > 65535 || height > 65535) {
        setError(error, QStringLiteral("The picture is too large for a GIF file."));
        return QByteArray();
    }
    QImage rgba = source.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) {
        setError(error, QStringLiteral("There is not enough memory to write the GIF file."));
        return QByteArray();
    }
    const bool hasTransparency = toOpaqueOrTransparent(rgba);

    // The palette: the picture's own colours when they are few enough; otherwise libimagequant
    // chooses them (one left for transparency), from every row of a small picture and from
    // evenly spread rows of a large one.
    const int paletteLimit = hasTransparency ? 255 : 256;
    std::vector<NearestColour::Rgb> opaque = fewOpaqueColours(rgba, paletteLimit);
    if (opaque.empty() && !choosePalette(rgba, paletteLimit, opaque)) {
        setError(error, QStringLiteral("The GIF palette could not be made."));
        return QByteArray();
    }
    const NearestColour palette(opaque);
    const int transparentIndex = hasTransparency ? palette.size() : -1;
    const std::vector<GifPixelType> indices = remapToPalette(rgba, palette, transparentIndex, dither);
    const int paletteCount = palette.size() + (hasTransparency ? 1 : 0);

    // giflib wants a colour map of a power of two entries.
    int mapSize = 2;
    while (mapSize < paletteCount)
        mapSize *= 2;
    std::vector<GifColorType> colours(size_t(mapSize), GifColorType { 0, 0, 0 });
    for (int i = 0; i < palette.size(); ++i) {
        const NearestColour::Rgb& c = palette.colour(i);
        colours[size_t(i)] = GifColorType { GifByteType(c[0]), GifByteType(c[1]), GifByteType(c[2]) };
    }
    ColorMapObject* colourMap = GifMakeMapObject(mapSize, colours.data());
    if (!colourMap) {
        setError(error, QStringLiteral("There is not enough memory to write the GIF file."));
        return QByteArray();
    }

    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, writeToByteArray, &code);
    if (!gif) {
        GifFreeMapObject(colourMap);
        setError(error, QStringLiteral("The GIF file could not be made: %1").arg(gifError(code)));
        return QByteArray();
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, colourMap) == GIF_OK;
    GifFreeMapObject(colourMap); // giflib keeps a copy
    if (ok && transparentIndex >= 0) {
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(indices.data()) + size_t(y) * size_t(width), width) == GIF_OK;
    const int writeError = gif->Error;
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        ok = false;
    } else if (!ok) {
        code = writeError;
    }
    if (!ok) {
        setError(error, QStringLiteral("The GIF file could not be written: %1").arg(gifError(code)));
        return QByteArray();
    }
    return bytes;
}
