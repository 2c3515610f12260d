#pragma once

// The representations a Picture holds: a bitmap (pixels in a QImage) or a vector drawing (a
// recorded QPicture, or the first page of a PDF file). Each has its own size in points and
// draws itself into a rectangle given in y-up coordinates (origin at the lower left), the
// coordinates a Picture's focus painter works in; the drawing comes out upright there.

#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QPainter;

// The layout of every drawing surface: 8-bit red, green, blue, alpha in that byte order,
// colour premultiplied by alpha, one pixel per point. Pixel loops step rows by bytesPerLine().
inline constexpr QImage::Format canvasFormat = QImage::Format_RGBA8888_Premultiplied;

// Largest side, in pixels, of a bitmap this program makes or reads.
inline constexpr int maximumPixelSide = 16000;

class ImageRep {
public:
    enum class Kind { Bitmap, Vector };

    virtual ~ImageRep() = default;

    Kind kind() const { return kind_; }
    bool isBitmap() const { return kind_ == Kind::Bitmap; }
    bool isVector() const { return kind_ == Kind::Vector; }

    // The representation's size in points.
    QSizeF size() const { return size_; }
    void setSize(const QSizeF& size) { size_ = size; }

    // A vector representation has no pixels and 0 bits per sample.
    virtual int pixelsWide() const = 0;
    virtual int pixelsHigh() const = 0;
    virtual int bitsPerSample() const = 0;
    virtual bool hasAlpha() const = 0;

    // Draws the representation, or only its part `fromRect` (in its own points, y-up; an empty
    // rectangle means all of it), into `rect` of the painter's y-up coordinates.
    virtual void draw(QPainter& painter, const QRectF& rect, const QRectF& fromRect = QRectF()) const = 0;

    // The representation as a bitmap of `pixels` (its own pixel size when empty; for a vector
    // one, its point size), in the canvas format. A null image when it cannot be made.
    virtual QImage render(QSize pixels = QSize()) const = 0;

    virtual std::shared_ptr<ImageRep> clone() const = 0;

protected:
    ImageRep(Kind kind, const QSizeF& size)
        : kind_(kind)
        , size_(size)
    {
    }
    ImageRep(const ImageRep&) = default;

private:
    Kind kind_;
    QSizeF size_;
};

using ImageRepPtr = std::shared_ptr<ImageRep>;

class BitmapImageRep final : public ImageRep {
public:
    // Keeps `image` in one of three layouts, all in R, G, B byte order: grey (Grayscale8), colour
    // without alpha (RGBX8888) or the canvas format; other formats are converted. `size` in
    // points; an empty size means one point per pixel. `frameCount` counts an animation's frames.
    explicit BitmapImageRep(const QImage& image, const QSizeF& size = QSizeF(), int frameCount = 1);

    // A transparent canvas bitmap of `pixels`; null when the size is empty, above
    // maximumPixelSide or cannot be allocated.
    static std::shared_ptr<BitmapImageRep> canvas(QSize pixels);

    const QImage& image() const { return image_; }
    // For pixel work; never while the bitmap's picture is focused.
    QImage& image() { return image_; }
    void setImage(const QImage& image);

    int pixelsWide() const override { return image_.width(); }
    int pixelsHigh() const override { return image_.height(); }
    int bitsPerSample() const override { return 8; }
    bool hasAlpha() const override { return image_.hasAlphaChannel(); }
    int samplesPerPixel() const;
    int bitsPerPixel() const { return image_.depth(); }
    qsizetype bytesPerRow() const { return image_.bytesPerLine(); }
    bool isPlanar() const { return false; }
    int frameCount() const { return frameCount_; }

    // Dots per inch that the pixels give the point size: 72 × pixels / points.
    QSizeF resolution() const;

    void draw(QPainter& painter, const QRectF& rect, const QRectF& fromRect = QRectF()) const override;
    QImage render(QSize pixels = QSize()) const override;
    ImageRepPtr clone() const override;

private:
    QImage image_;
    int frameCount_;
};

class VectorImageRep final : public ImageRep {
public:
    // A drawing recorded into `recording` in y-down coordinates of `size` points (what
    // VectorRecorder makes).
    VectorImageRep(const QPicture& recording, const QSizeF& size);
    // The first page of a PDF document; null with `error` set when it cannot be read.
    static std::shared_ptr<VectorImageRep> fromPDF(const QByteArray& pdf, QString* error = nullptr);

    bool isPDF() const { return pdf_ != nullptr; }
    // The PDF file's own bytes, or the recording written as a one-page PDF of the exact size.
    QByteArray PDFRepresentation() const;

    int pixelsWide() const override { return 0; }
    int pixelsHigh() const override { return 0; }
    int bitsPerSample() const override { return 0; }
    bool hasAlpha() const override { return true; }

    void draw(QPainter& painter, const QRectF& rect, const QRectF& fromRect = QRectF()) const override;
    QImage render(QSize pixels = QSize()) const override;
    ImageRepPtr clone() const override;

private:
    struct PdfSource;
    VectorImageRep(std::shared_ptr<PdfSource> pdf, const QSizeF& size);

    QPicture recording_;
    std::shared_ptr<PdfSource> pdf_;
};
