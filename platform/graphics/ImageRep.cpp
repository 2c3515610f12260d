#include "graphics/ImageRep.h"

#include "graphics/PdfProbe.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPicture>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

QImage normalised(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGBX8888:
    case canvasFormat:
        return image;
    case QImage::Format_Grayscale16:
        return image.convertToFormat(QImage::Format_Grayscale8);
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        if (!image.hasAlphaChannel() && image.isGrayscale())
            return image.convertToFormat(QImage::Format_Grayscale8);
        break;
    default:
        break;
    }
    return image.convertToFormat(image.hasAlphaChannel() ? canvasFormat : QImage::Format_RGBX8888);
}

bool usablePixels(QSize pixels)
{
    return pixels.width() > 0 && pixels.height() > 0 && pixels.width() <= maximumPixelSide
           && pixels.height() <= maximumPixelSide;
}

// Replays a recording at the painter's origin, one unit per point. QPicture scales what
// it replays by the device's resolution over its own (a 72-dpi PDF page would get three
// quarters of the size); the scale undoes that.
void playRecording(QPainter& painter, const QPicture& recording)
{
    const QPaintDevice* device = painter.device();
    painter.save();
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        painter.scale(static_cast<double>(recording.logicalDpiX()) / device->logicalDpiX(),
                      static_cast<double>(recording.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, recording);
    painter.restore();
}

// Replays a recording of `size` points onto the transparent `image`, in bands of rows
// that tasks of Qt's global thread pool draw side by side. The raster engine hands every
// large fill to that pool and waits for it, unless it already runs there; for drawings
// of many figures the hand-offs cost far more than the fills, so the bands fill inline.
// Each pixel's coverage does not depend on the band, so the result is that of one pass.
void renderRecordingInBands(const QPicture& recording, const QSizeF& size, QImage& image)
{
    const double sx = image.width() / size.width();
    const double sy = image.height() / size.height();
    const QByteArray data(recording.data(), static_cast<qsizetype>(recording.size()));
    QThreadPool* pool = QThreadPool::globalInstance();
    // Every band replays the whole recording: one band per thread, none below 64 rows.
    const int bands = std::clamp(std::min(pool->maxThreadCount(), image.height() / 64), 1, 64);
    const int bandHeight = (image.height() + bands - 1) / bands;
    const auto renderBand = [&](int band) {
        const int top = band * bandHeight;
        const int rows = std::min(bandHeight, image.height() - top);
        if (rows <= 0)
            return;
        QImage rowsOfBand(image.bits() + static_cast<qsizetype>(top) * image.bytesPerLine(), image.width(), rows,
                          image.bytesPerLine(), image.format());
        // A recording replays through its own read position: one copy per band.
        QPicture copy;
        copy.setData(data.constData(), static_cast<uint>(data.size()));
        QPainter painter(&rowsOfBand);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(0, -top);
        painter.scale(sx, sy);
        playRecording(painter, copy);
    };
    if (bands < 2 || pool->contains(QThread::currentThread())) {
        for (int band = 0; band < bands; ++band)
            renderBand(band);
        return;
    }
    QSemaphore finished;
    for (int band = 0; band < bands; ++band)
        pool->start([&, band] {
            renderBand(band);
            finished.release();
        });
    finished.acquire(bands);
}

QSize truncatedPixels(const QSizeF& points)
{
    if (!std::isfinite(points.width()) || !std::isfinite(points.height()) || points.width() < 1
        || points.height() < 1 || points.width() > maximumPixelSide || points.height() > maximumPixelSide)
        return QSize();
    return QSize(static_cast<int>(points.width()), static_cast<int>(points.height()));
}

// Runs `paint` with the painter's coordinates turned y-down, origin at the top left of `rect`,
// so that content stored top row first comes out upright in y-up coordinates.
template <typename Paint>
void unflipped(QPainter& painter, const QRectF& rect, Paint paint)
{
    painter.save();
    painter.translate(rect.x(), rect.y() + rect.height());
    painter.scale(1, -1);
    paint(QRectF(0, 0, rect.width(), rect.height()));
    painter.restore();
}

// The part `fromRect` (points, y-up) of content `size` points large stored in `pixels`,
// as a y-down pixel rectangle.
QRectF sourcePixels(const QRectF& fromRect, const QSizeF& size, QSize pixels)
{
    if (fromRect.isEmpty() || size.isEmpty())
        return QRectF(QPointF(0, 0), QSizeF(pixels));
    const double sx = pixels.width() / size.width();
    const double sy = pixels.height() / size.height();
    return QRectF(fromRect.x() * sx, (size.height() - fromRect.y() - fromRect.height()) * sy,
                  fromRect.width() * sx, fromRect.height() * sy);
}

} // namespace

// ---------------------------------------------------------------------------------------------

BitmapImageRep::BitmapImageRep(const QImage& image, const QSizeF& size, int frameCount)
    : ImageRep(Kind::Bitmap, size.isEmpty() ? QSizeF(image.size()) : size)
    , image_(normalised(image))
    , frameCount_(std::max(1, frameCount))
{
}

std::shared_ptr<BitmapImageRep> BitmapImageRep::canvas(QSize pixels)
{
    if (!usablePixels(pixels))
        return nullptr;
    QImage image(pixels, canvasFormat);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::transparent);
    return std::make_shared<BitmapImageRep>(image);
}

void BitmapImageRep::setImage(const QImage& image)
{
    image_ = normalised(image);
}

int BitmapImageRep::samplesPerPixel() const
{
    switch (image_.format()) {
    case QImage::Format_Grayscale8:
        return 1;
    case QImage::Format_RGBX8888:
        return 3;
    default:
        return 4;
    }
}

QSizeF BitmapImageRep::resolution() const
{
    const QSizeF points = size();
    if (points.isEmpty() || image_.isNull())
        return QSizeF(72, 72);
    return QSizeF(72.0 * image_.width() / points.width(), 72.0 * image_.height() / points.height());
}

void BitmapImageRep::draw(QPainter& painter, const QRectF& rect, const QRectF& fromRect) const
{
    if (image_.isNull() || rect.isEmpty())
        return;
    const QRectF source = sourcePixels(fromRect, size(), image_.size());
    unflipped(painter, rect, [&](const QRectF& target) { painter.drawImage(target, image_, source); });
}

QImage BitmapImageRep::render(QSize pixels) const
{
    if (image_.isNull())
        return QImage();
    if (pixels.isEmpty() || pixels == image_.size())
        return image_.convertToFormat(canvasFormat);
    if (!usablePixels(pixels))
        return QImage();
    return image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(canvasFormat);
}

ImageRepPtr BitmapImageRep::clone() const
{
    return std::make_shared<BitmapImageRep>(*this);
}

// ---------------------------------------------------------------------------------------------

// The bytes of a PDF file and the document read from them; shared by copies of a picture.
// Renders are cached by size, since drawing one page again at the same size is common.
struct VectorImageRep::PdfSource {
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument document;
    QImage cache;

    QImage page(QSize pixels)
    {
        if (cache.size() != pixels) {
            cache = document.render(0, pixels);
            if (!cache.isNull())
                cache = cache.convertToFormat(canvasFormat);
        }
        return cache;
    }
};

VectorImageRep::VectorImageRep(const QPicture& recording, const QSizeF& size)
    : ImageRep(Kind::Vector, size)
    , recording_(recording)
{
}

VectorImageRep::VectorImageRep(std::shared_ptr<PdfSource> pdf, const QSizeF& size)
    : ImageRep(Kind::Vector, size)
    , pdf_(std::move(pdf))
{
}

std::shared_ptr<VectorImageRep> VectorImageRep::fromPDF(const QByteArray& pdf, QString* error)
{
    if (!PdfProbe::check(pdf, error))
        return nullptr;
    auto source = std::make_shared<PdfSource>();
    source->bytes = pdf;
    source->buffer.setData(source->bytes);
    source->buffer.open(QIODevice::ReadOnly);
    source->document.load(&source->buffer);
    if (source->document.status() != QPdfDocument::Status::Ready || source->document.pageCount() < 1) {
        if (error)
            *error = QStringLiteral("The PDF document cannot be read.");
        return nullptr;
    }
    const QSizeF points = source->document.pagePointSize(0);
    if (!std::isfinite(points.width()) || !std::isfinite(points.height()) || points.width() <= 0
        || points.height() <= 0) {
        if (error)
            *error = QStringLiteral("The PDF document has no page of a usable size.");
        return nullptr;
    }
    return std::shared_ptr<VectorImageRep>(new VectorImageRep(std::move(source), points));
}

QByteArray VectorImageRep::PDFRepresentation() const
{
    if (pdf_)
        return pdf_->bytes;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one unit per point
        writer.setPageSize(QPageSize(size(), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        playRecording(painter, recording_);
    }
    return bytes;
}

void VectorImageRep::draw(QPainter& painter, const QRectF& rect, const QRectF& fromRect) const
{
    if (rect.isEmpty() || size().isEmpty())
        return;
    const QRectF from = fromRect.isEmpty() ? QRectF(QPointF(0, 0), size()) : fromRect;
    if (pdf_) {
        // Render the page at the resolution it lands at on the device, within the bitmap limits.
        const QTransform device = painter.deviceTransform();
        const double sx = std::hypot(device.m11(), device.m12()) * rect.width() / from.width();
        const double sy = std::hypot(device.m21(), device.m22()) * rect.height() / from.height();
        const double w = std::ceil(size().width() * sx);
        const double h = std::ceil(size().height() * sy);
        if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1)
            return;
        constexpr double maximumArea = 64.0 * 1024 * 1024;
        const double shrink = std::min({1.0, maximumPixelSide / w, maximumPixelSide / h, std::sqrt(maximumArea / (w * h))});
        const QSize pixels(std::max(1, static_cast<int>(w * shrink)), std::max(1, static_cast<int>(h * shrink)));
        const QImage page = pdf_->page(pixels);
        if (page.isNull())
            return;
        const QRectF source = sourcePixels(fromRect, size(), page.size());
        unflipped(painter, rect, [&](const QRectF& target) { painter.drawImage(target, page, source); });
        return;
    }
    unflipped(painter, rect, [&](const QRectF& target) {
        // Map the part `from` (y-down in the recording) onto the target, and show only it.
        const QRectF part(from.x(), size().height() - from.y() - from.height(), from.width(), from.height());
        painter.setClipRect(target, Qt::IntersectClip);
        painter.scale(target.width() / part.width(), target.height() / part.height());
        painter.translate(-part.x(), -part.y());
        playRecording(painter, recording_);
    });
}

QImage VectorImageRep::render(QSize pixels) const
{
    if (pixels.isEmpty())
        pixels = truncatedPixels(size());
    if (!usablePixels(pixels))
        return QImage();
    if (pdf_) {
        QImage page = pdf_->document.render(0, pixels);
        return page.isNull() ? page : page.convertToFormat(canvasFormat);
    }
    QImage image(pixels, canvasFormat);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    renderRecordingInBands(recording_, size(), image);
    return image;
}

ImageRepPtr VectorImageRep::clone() const
{
    return std::shared_ptr<VectorImageRep>(new VectorImageRep(*this));
}
