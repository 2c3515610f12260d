/*
 * Scatters tinted copies of one brush picture over a background. readAttributes keeps the brush
 * and the numbers, and drawCanvas passes the work to dabsGeneratorWidth. There the brush is scaled
 * once into a stamp, and each dab recolours that same stamp in place before drawing it, so tinting
 * and drawing have to alternate. Each dab takes four random numbers in a fixed order: x, y, colour
 * and angle.
 */
#include "GLIF_Dabs.h"

#include "GLIFColorScheme.h"
#include "GLIFDrawing.h"

#include "foundation/Random.h"
#include "graphics/PictureFocus.h"

#include <QDebug>
#include <QPainter>

namespace {

const GLIFInput dabsInputs[] = {
    {"GLIFCountDabs", GLIFInput::Kind::Integer, 1, 40, 15},
    {"GLIFLength", GLIFInput::Kind::Integer, 1, 200, 68},
    {"GLIFAngle", GLIFInput::Kind::Integer, -180, 180, 0},
    {"GLIFType", GLIFInput::Kind::Integer, 0, 360, 0},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 5},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0.0, 1.0, 0.6},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

} // namespace

GLIFInputTable GLIF_Dabs::inputs() const
{
    return dabsInputs;
}

void GLIF_Dabs::readAttributes(const QVariantMap& attributes)
{
    _countDabs = readInteger(attributes, QStringLiteral("GLIFCountDabs"), 10);
    _scale = readInteger(attributes, QStringLiteral("GLIFLength"), 20);
    _angle = readInteger(attributes, QStringLiteral("GLIFAngle"), 0);
    _dabsType = readInteger(attributes, QStringLiteral("GLIFType"), 1);
    _angleAmplitude = angleAmplitude;
    // The brush is kept from run to run; a new one replaces it.
    const QVariant brush = attributes.value(GLIFKey::brush);
    // A missing, unconvertible or null brush leaves the one from an earlier run in place.
    if (brush.canConvert<PicturePtr>())
        if (PicturePtr picture = brush.value<PicturePtr>())
            _brush = std::move(picture);
}

bool GLIF_Dabs::drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height)
{
    return dabsGeneratorWidth(painter, width, height);
}

bool GLIF_Dabs::dabsGeneratorWidth(QPainter& painter, std::int64_t width, std::int64_t height)
{
    // This test comes before the background is painted, so a false result leaves the painter
    // untouched.
    if (!_brush) {
        qWarning("Can't loaded resource");
        return false;
    }
    drawBackgroundInRect(painter, QRectF(0, 0, static_cast<double>(width), static_cast<double>(height)));

    // The stamp: the brush at the scale. A stamp below a pixel cannot be drawn; its dabs
    // still take their numbers.
    const double s = static_cast<double>(_scale) / 100;
    const QSizeF stampSize = _brush->size() * s;
    PicturePtr stamp = Picture::withSize(stampSize);
    bool stampDrawn = false;
    {
        PictureFocus focus(stamp);
        if (focus) {
            _brush->drawInRect(*focus.painter(), QRectF(QPointF(0, 0), stampSize));
            stampDrawn = true;
        }
    }
    const double w = stampSize.width();
    const double h = stampSize.height();
    // The scale is applied once more to the margin by which dabs may reach beyond the edges.
    const std::int64_t dx = truncToInt64(w * static_cast<double>(_scale) / 100);
    const std::int64_t dy = truncToInt64(h * static_cast<double>(_scale) / 100);
    const std::int64_t reachWidth = width + dx;
    const std::int64_t reachHeight = height + dy;

    // The number of dabs grows with the square of the setting: 15 gives 112, 40 gives 800, and 1
    // gives none because the division drops the half.
    const std::int64_t count = _countDabs * _countDabs / 2;
    for (std::int64_t dab = 0; dab < count; ++dab) {
        const int drawX = Random::rand();
        const std::int64_t x = drawX % reachWidth - dx / 2;
        const int drawY = Random::rand();
        const std::int64_t y = drawY % reachHeight - dy / 2;
        const int drawColour = Random::rand();
        const QColor colour =
            computeSchemeColor(static_cast<double>(drawColour) / 2147483647.0, schemeKeyColor(), colorScheme()).toQColor();
        const int drawAngle = Random::rand();
        // With an amplitude of 20 the turn lies from 10 degrees below the chosen angle to 9 above
        // it; a draw of 25 at angle 0 gives −5.
        const std::int64_t angle = (drawAngle % _angleAmplitude + _angle) - _angleAmplitude / 2;
        if (!stampDrawn)
            continue;
        {
            // The tint keeps the brush's shape and takes the colour.
            PictureFocus focus(stamp);
            if (!focus)
                continue;
            // SourceAtop leaves the stamp's alpha as it is, and an opaque colour fully replaces
            // the tint of the previous dab, which is why one stamp serves the whole loop. The
            // enclosing block ends the focus before the stamp is drawn.
            focus.painter()->setCompositionMode(QPainter::CompositionMode_SourceAtop);
            focus.painter()->fillRect(QRectF(QPointF(0, 0), stampSize), colour);
        }
        painter.save();
        // Moving the origin to (x, y) first makes the dab turn about its own centre, as the
        // rectangle below is centred on the origin.
        painter.translate(static_cast<double>(x), static_cast<double>(y));
        painter.rotate(static_cast<double>(angle));
        stamp->drawInRect(painter, QRectF(-w / 2, -h / 2, w, h), QRectF(), QPainter::CompositionMode_SourceOver, 1.0);
        painter.restore();
    }
    return true;
}
