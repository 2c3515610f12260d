/*
 * Draws one picture into a rectangle and prints that drawing as a one-page PDF held in memory.
 * dataWithPDFInsideRect sets up the writer and page, maps the y-up rectangle onto the page and
 * hands the painter to drawRect. Each setup step that fails ends in an empty result with a
 * message.
 */
#include "CERenderingView.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

CERenderingView::CERenderingView(const QRectF& frame)
    : frame_(frame)
{
}

CERenderingView::CERenderingView(const QRectF& frame, PicturePtr contentsImage)
    : frame_(frame)
    , contentImage_(std::move(contentsImage))
{
}

// Without a picture nothing is drawn, which leaves a blank page in the PDF.
void CERenderingView::drawRect(QPainter& painter, const QRectF& rect) const
{
    if (contentImage_)
        contentImage_->drawInRect(painter, rect);
}

QByteArray CERenderingView::dataWithPDFInsideRect(const QRectF& rect, QString* error) const
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QByteArray();
    };
    if (!std::isfinite(rect.width()) || !std::isfinite(rect.height()) || rect.width() <= 0 || rect.height() <= 0)
        return fail(QStringLiteral("The page has no usable size."));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Lumitrope"));
    writer.setResolution(72); // one unit per point
    // An exact match, or the writer snaps the page to the nearest standard paper size.
    if (!writer.setPageSize(QPageSize(rect.size(), QPageSize::Point, QString(), QPageSize::ExactMatch))
        || !writer.setPageMargins(QMarginsF(0, 0, 0, 0)))
        return fail(QStringLiteral("The page size cannot be set."));
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(QStringLiteral("The PDF document cannot be started."));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::LosslessImageRendering);
    // The page runs y-down from its top left; the view's rectangle runs y-up from its origin.
    painter.translate(0, rect.height());
    painter.scale(1, -1);
    // The last call applies first: the rectangle moves to the origin, is flipped, then shifted
    // down. For (10, 20, 100 × 50) the corner (10, 20) lands at (0, 50), the page's bottom left.
    painter.translate(-rect.x(), -rect.y());
    drawRect(painter, rect);
    // Ending the painter completes the document, so the bytes are returned after it.
    if (!painter.end())
        return fail(QStringLiteral("The PDF document cannot be finished."));
    return bytes;
}
