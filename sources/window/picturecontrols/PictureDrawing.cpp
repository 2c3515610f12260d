#include "PictureDrawing.h"

#include <algorithm>
#include <cmath>

namespace PictureDrawing {

void drawInWidgetRect(QPainter& painter, const PicturePtr& picture, const QRectF& rect,
    QPainter::CompositionMode mode, qreal opacity)
{
    if (!picture || rect.isEmpty())
        return;
    // Pictures draw into y-up coordinates: mirror the painter about the rectangle's middle
    // line, which maps the rectangle onto itself.
    painter.save();
    painter.translate(0, rect.top() + rect.bottom());
    painter.scale(1, -1);
    picture->drawInRect(painter, rect, QRectF(), mode, opacity);
    painter.restore();
}

QSizeF sizeWithin(const QSizeF& size, const QSizeF& limit)
{
    double factor = 1;
    if (limit.width() > 0 && size.width() > limit.width())
        factor = std::min(factor, limit.width() / size.width());
    if (limit.height() > 0 && size.height() > limit.height())
        factor = std::min(factor, limit.height() / size.height());
    if (factor >= 1 || !std::isfinite(factor))
        return size;
    return QSizeF(std::max(1.0, std::round(size.width() * factor)), std::max(1.0, std::round(size.height() * factor)));
}

} // namespace PictureDrawing
