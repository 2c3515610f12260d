/*
 * Cuts a bitmap into textures once and draws them side by side as quads. The upload fills the tile
 * list and the bitmap size, which drawing uses to scale pixel positions to the target rectangle.
 * The destructor deletes no textures, so release has to run before the object goes away.
 */
#include "GLTiledTexture.h"

#include <algorithm>

GLTiledTexture::GLTiledTexture(int maximumTileSide)
    : maximumTileSide_(maximumTileSide)
{
}

// The textures belong to a context: the owner releases them while it is current.
GLTiledTexture::~GLTiledTexture() = default;

void GLTiledTexture::release(QOpenGLFunctions_2_1& gl)
{
    // The tile list holds the texture names, so they are deleted before it is cleared.
    for (const Tile& tile : tiles_)
        gl.glDeleteTextures(1, &tile.name);
    tiles_.clear();
    size_ = QSize();
}

void GLTiledTexture::upload(QOpenGLFunctions_2_1& gl, const QImage& source)
{
    // Released before the null test, so a null image leaves the object empty and drawing does
    // nothing.
    release(gl);
    if (source.isNull())
        return;
    // This format stores four bytes per pixel in the order R, G, B, A, which the GL_RGBA byte
    // upload and the division by 4 below depend on.
    const QImage bitmap = source.format() == QImage::Format_RGBA8888_Premultiplied
        ? source
        : source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    GLint maximum = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    // The lower bound of 1 keeps the tile loops advancing even if the query yields 0.
    const int side = std::max(1, maximumTileSide_ > 0 ? std::min<int>(maximumTileSide_, maximum) : maximum);

    size_ = bitmap.size();
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, int(bitmap.bytesPerLine() / 4));
    for (int top = 0; top < size_.height(); top += side) {
        for (int left = 0; left < size_.width(); left += side) {
            Tile tile;
            // The last column and row take what remains: with a side of 1024, a width of 2500
            // gives tiles 1024, 1024 and 452 wide.
            tile.pixels = QRect(left, top, std::min(side, size_.width() - left), std::min(side, size_.height() - top));
            gl.glGenTextures(1, &tile.name);
            gl.glBindTexture(GL_TEXTURE_2D, tile.name);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            // Zoomed pixels stay sharp, as in the 2-D view.
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Each tile passes the same pixel pointer; the skips select its corner, and the row
            // length set above steps over the rest of each bitmap row.
            gl.glPixelStorei(GL_UNPACK_SKIP_PIXELS, left);
            gl.glPixelStorei(GL_UNPACK_SKIP_ROWS, top);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tile.pixels.width(), tile.pixels.height(), 0, GL_RGBA,
                            GL_UNSIGNED_BYTE, bitmap.constBits());
            tiles_.push_back(tile);
        }
    }
    // Unpack settings belong to the context, so leftovers would garble later uploads by other
    // code.
    gl.glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gl.glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
}

void GLTiledTexture::draw(QOpenGLFunctions_2_1& gl, const QRectF& rect) const
{
    if (tiles_.empty() || rect.isEmpty())
        return;
    const double sx = rect.width() / size_.width(), sy = rect.height() / size_.height();
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (const Tile& tile : tiles_) {
        // The bitmap's top row lies at the rectangle's top (its largest y).
        const double x0 = rect.x() + tile.pixels.left() * sx;
        const double x1 = x0 + tile.pixels.width() * sx;
        // Rows count down from the top while y grows upwards: for a bitmap 100 high drawn 200 high
        // at y 0, a tile starting at row 64 has its top at 200 - 128 = 72.
        const double y1 = rect.y() + rect.height() - tile.pixels.top() * sy;
        const double y0 = y1 - tile.pixels.height() * sy;
        gl.glBindTexture(GL_TEXTURE_2D, tile.name);
        gl.glBegin(GL_QUADS);
        // Texture row 0 is the first one uploaded, the tile's top, so coordinate 1 goes with the
        // lower edge y0.
        gl.glTexCoord2f(0, 1);
        gl.glVertex2d(x0, y0);
        gl.glTexCoord2f(1, 1);
        gl.glVertex2d(x1, y0);
        gl.glTexCoord2f(1, 0);
        gl.glVertex2d(x1, y1);
        gl.glTexCoord2f(0, 0);
        gl.glVertex2d(x0, y1);
        gl.glEnd();
    }
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDisable(GL_TEXTURE_2D);
}
