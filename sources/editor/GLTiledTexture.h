#pragma once

#include <QImage>
#include <QOpenGLFunctions_2_1>
#include <QRect>
#include <QRectF>

#include <vector>

// A bitmap held by the current OpenGL context as textures: one, or tiles no larger than the
// context's maximum texture side for bitmaps beyond it. Uploaded once, drawn as often as the
// view repaints. Every call needs the context that uploaded it to be current.
class GLTiledTexture {
public:
    // `maximumTileSide` 0: the context's maximum texture side.
    explicit GLTiledTexture(int maximumTileSide = 0);
    ~GLTiledTexture();
    GLTiledTexture(const GLTiledTexture&) = delete;
    GLTiledTexture& operator=(const GLTiledTexture&) = delete;

    // Replaces the textures by `bitmap` (8-bit premultiplied RGBA, top row first).
    void upload(QOpenGLFunctions_2_1& gl, const QImage& bitmap);
    void release(QOpenGLFunctions_2_1& gl);
    bool isEmpty() const { return tiles_.empty(); }
    int tileCount() const { return int(tiles_.size()); }

    // Draws the whole bitmap into `rect` of the current model-view coordinates (y upwards),
    // with 2-D texturing on and the texture replacing the fragment colour.
    void draw(QOpenGLFunctions_2_1& gl, const QRectF& rect) const;

private:
    struct Tile {
        GLuint name = 0;
        QRect pixels; // in the bitmap, top row 0
    };
    int maximumTileSide_;
    QSize size_;
    std::vector<Tile> tiles_;
};
