/*
 * Paints two backgrounds, each from the widget's current size: a vertical grey shading, and a
 * picture stretched along the bottom edge.
 */
#include "TZGradientViews.h"

#include "EffectListStyle.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The two colour stops, as single-precision greys.
constexpr float bottomGrey = 0.59f;
constexpr float topGrey = 0.82f;

} // namespace

QColor TZGradientContentView::Interpolate(double t)
{
    // A straight blend of the two stops: t = 0.5 gives 0.41 + 0.295 = 0.705.
    const double grey = topGrey * t + bottomGrey * (1 - t);
    return QColor::fromRgbF(
        static_cast<float>(grey), static_cast<float>(grey), static_cast<float>(grey), 1.0f);
}

void TZGradientContentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // Qt's y runs downwards: the top edge is t = 1.
    QLinearGradient shading(0, 0, 0, height());
    shading.setColorAt(0, Interpolate(1));
    shading.setColorAt(1, Interpolate(0));
    painter.fillRect(rect(), shading);
}

void TZBottomGradientPadView::paintEvent(QPaintEvent*)
{
    const QPixmap pad = EffectListStyle::picture(QStringLiteral("bottomGradientPad"));
    if (pad.isNull())
        return;
    QPainter painter(this);
    // Source mode replaces the pixels beneath, alpha included, where the default mode would blend
    // a translucent picture over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QRect(0, height() - padHeight, width(), padHeight), pad, pad.rect());
}
