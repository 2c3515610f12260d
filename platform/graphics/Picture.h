#pragma once

// A picture as the program works with it: a size in points, kept apart from the pixel size of
// its representations (a picture read from a 144-dpi file has two pixels per point), and an
// ordered list of representations (bitmaps and vector drawings, see ImageRep.h). Pictures are
// shared by pointer, and their identity matters ("the document's current picture" is one
// object). Drawing into a picture goes through PictureFocus; pictures registered by name, or
// found under that name in the resources folder, come from imageNamed. Main thread only.

#include "graphics/ImageEncoding.h"
#include "graphics/ImageRep.h"

#include <QByteArray>
#include <QMetaType>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture : public std::enable_shared_from_this<Picture> {
public:
    explicit Picture(const QSizeF& size = QSizeF());
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // A new picture of `size` points without any representation yet: the usual drawing canvas.
    static PicturePtr withSize(const QSizeF& size);
    // A picture holding one bitmap of `image`; `size` in points (empty: one point per pixel).
    static PicturePtr fromImage(const QImage& image, const QSizeF& size = QSizeF());
    // Reads a picture file or its bytes: any bitmap format Qt reads (the point size from the
    // file's own resolution, else one point per pixel), a PDF document (its first page, kept
    // as a vector drawing) or an SVG drawing (kept as a vector drawing of its own size). Pictures
    // above maximumPixelSide pixels a side, vector pictures at four times their point size
    // included, are refused. Null with `error` set on failure.
    static PicturePtr fromFile(const QString& path, QString* error = nullptr);
    static PicturePtr fromData(const QByteArray& data, QString* error = nullptr);

    // The picture registered under `name`, else the picture file of that name in the
    // resources folder ("fish" finds fish.png), which is then registered. Only bare file
    // names are looked up. Null when there is none.
    static PicturePtr imageNamed(const QString& name);
    // Registers this picture under `name` (an empty name: unregisters it). False when another
    // picture holds the name or this picture is not owned by a PicturePtr.
    bool setName(const QString& name);
    QString name() const { return name_; }

    // A new picture of the same size with copies of the representations.
    PicturePtr copy() const;

    QSizeF size() const { return size_; }
    void setSize(const QSizeF& size) { size_ = size; }

    const std::vector<ImageRepPtr>& representations() const { return reps_; }
    void addRepresentation(const ImageRepPtr& rep);
    void removeRepresentation(const ImageRepPtr& rep);
    // The first bitmap representation, in the picture's own order.
    std::shared_ptr<BitmapImageRep> firstBitmapRepresentation() const;
    // The representation used to draw the picture: the bitmap with the most pixels (of equal
    // ones the first); without bitmaps, the first vector representation. Null when empty.
    ImageRepPtr bestRepresentation() const;
    bool isVector() const;

    // The best representation's pixel size when both sides are non-zero, else the point size.
    QSizeF pixelSize() const;
    // Pixels per point in each direction; (1, 1) in a direction whose point size is zero.
    QSizeF dpiFactor() const;

    // Draws the best representation (or its part `fromRect`, in this picture's points, y-up;
    // empty for all of it) into `rect` of the painter's y-up coordinates, with `mode` and
    // opacity `fraction`.
    void drawInRect(QPainter& painter, const QRectF& rect, const QRectF& fromRect = QRectF(),
                    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver,
                    qreal fraction = 1.0) const;

    // The picture as a canvas bitmap of `pixels` (empty: its pixel size). Null when empty.
    QImage renderedImage(QSize pixels = QSize()) const;

    // File data of the best representation (a vector one rasterised at its pixel size), with
    // the resolution of 72 × dpiFactor dots per inch. Empty for a picture without representations.
    QByteArray TIFFRepresentation(TiffCompression compression = TiffCompression::None) const;
    QByteArray PNGRepresentation() const;

private:
    friend class PictureFocus;

    QSizeF size_;
    std::vector<ImageRepPtr> reps_;
    QString name_;

    // Open focus scopes: Qt lets one painter draw into a bitmap at a time, so nested scopes on
    // one picture share this painter.
    std::unique_ptr<QPainter> painter_;
    int focusDepth_ = 0;
};

Q_DECLARE_METATYPE(PicturePtr)
