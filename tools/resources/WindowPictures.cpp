/*
 * Paints small cursor and toolbar images in code and hands them out as pairs of name and image.
 * The two functions at the end build the lists from the helpers above them, which share no
 * changing state, so they can be called in any order. A helper takes a transparent square from
 * canvas, 16 pixels wide for a cursor and 32 for a toolbar picture, and paints on it with
 * antialiasing. Cursor helpers gather their lines in one path for strokeWithHalo, except the hand,
 * which is filled and outlined directly.
 */
#include "WindowPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so without this fill, stray values would show
    // around the drawing.
    image.fill(Qt::transparent);
    return image;
}

// Cursors are black strokes with a white halo, so that they read on any picture.
void strokeWithHalo(QPainter& p, const QPainterPath& path, double width)
{
    // With a brush set, drawPath would also fill closed shapes such as the rectangle in boxCursor.
    p.setBrush(Qt::NoBrush);
    // White has to go first. Its pen is 2 wider, so the black pass leaves 1 unit of white on both
    // sides: a width of 1.2 puts 1.2 of black over 3.2 of white.
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A double-headed arrow through (7.5, 7.5), horizontal before `angle` degrees of turn.
QImage resizeCursor(double angle)
{
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(2, 7.5);
    path.lineTo(13, 7.5);
    path.moveTo(4.5, 5);
    path.lineTo(2, 7.5);
    path.lineTo(4.5, 10);
    path.moveTo(10.5, 5);
    path.lineTo(13, 7.5);
    path.lineTo(10.5, 10);
    QTransform turn;
    // QTransform applies the call made last to the points first, so this reads backwards: move the
    // centre to the origin, turn, move back. At 90 degrees the left tip (2, 7.5) becomes (-5.5,
    // 0), then (0, -5.5), then (7.5, 2), the top of the picture.
    turn.translate(7.5, 7.5);
    turn.rotate(angle);
    turn.translate(-7.5, -7.5);
    strokeWithHalo(p, turn.map(path), 1.2);
    return image;
}

// A small cross with a box beside it: drawing a selection.
QImage boxCursor()
{
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(5.5, 1);
    path.lineTo(5.5, 11);
    path.moveTo(0.5, 6.5);
    path.lineTo(10.5, 6.5);
    // The box ends at 14.5 in both directions. The halo reaches 1.5 further, to 16, exactly the
    // edge of the canvas, so a larger box would lose part of its halo.
    path.addRect(QRectF(8.5, 9.5, 6, 5));
    strokeWithHalo(p, path, 1.0);
    return image;
}

// Two bars with arrows away from them: moving a divider.
QImage separatorCursor()
{
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The halos of the two bars overlap, but the whole path is stroked white before any black, so
    // neither bar is covered. Black fills x from 5 to 6 and from 7 to 8, with one white column
    // between them.
    path.moveTo(5.5, 1);
    path.lineTo(5.5, 12);
    path.moveTo(7.5, 1);
    path.lineTo(7.5, 12);
    path.moveTo(3, 6.5);
    path.lineTo(0.5, 6.5);
    path.moveTo(10, 6.5);
    path.lineTo(12.5, 6.5);
    strokeWithHalo(p, path, 1.0);
    return image;
}

// A hand seen from its back, fingers spread (open) or folded (closed).
QImage handCursor(bool open)
{
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(3, 6.5, 9, 7.5), 3, 3);
    // Raises or lowers the finger tops only. The rectangles below are 9 - fingerTop high, so the
    // middle fingers end at y = 9 and the outer two, which start 1 lower, at y = 10, open or
    // closed. Both lie within the palm, which spans 6.5 to 14.
    const double fingerTop = open ? 1.5 : 4.5;
    for (int finger = 0; finger < 4; ++finger)
        hand.addRoundedRect(QRectF(3.5 + finger * 2.1, fingerTop + (finger == 0 || finger == 3 ? 1 : 0), 2.0,
                                8 - fingerTop + 1),
            1, 1);
    hand.addRoundedRect(QRectF(open ? 0.5 : 1.5, 7.5, 4, 2.2), 1.1, 1.1);
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    return image;
}

// An I-beam with a small ellipsis: continuing a text.
QImage textContinueCursor()
{
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(2, 1);
    path.lineTo(6, 1);
    path.moveTo(4, 1);
    path.lineTo(4, 13);
    path.moveTo(2, 13);
    path.lineTo(6, 13);
    // The dots are stroked, not filled: a pen of width 1 on a radius of 0.5 covers the centre too
    // and gives a solid dot of radius 1. The last one, at x = 13.5, reaches 15.5 with its halo and
    // still fits.
    for (int dot = 0; dot < 3; ++dot)
        path.addEllipse(QPointF(8.5 + dot * 2.5, 12), 0.5, 0.5);
    strokeWithHalo(p, path, 1.0);
    return image;
}

// Cross hairs with a ring: placing an effect's centre.
QImage targetCursor()
{
    QImage image = canvas(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addEllipse(QPointF(5.5, 6.5), 3.5, 3.5);
    // The four hairs run from 6 units to 2.5 units from the centre (5.5, 6.5). They cross the ring
    // at 3.5 and leave the middle open. The moveTo calls keep the hairs from being joined to the
    // ring or to one another.
    path.moveTo(5.5, 0.5);
    path.lineTo(5.5, 4);
    path.moveTo(5.5, 9);
    path.lineTo(5.5, 12.5);
    path.moveTo(-0.5, 6.5);
    path.lineTo(3, 6.5);
    path.moveTo(8, 6.5);
    path.lineTo(11.5, 6.5);
    strokeWithHalo(p, path, 1.0);
    return image;
}

// Outline colour shared by the toolbar pictures, so that they look like one set.
const QColor toolbarInk(58, 66, 80);

// Two nested frames with an arrow from the small to the large one corner.
QImage imageSizePicture()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toolbarInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 4, 24, 24));
    p.setBrush(QColor(120, 160, 210));
    // Shares the lower left corner (4, 28) with the large frame, so the arrow towards the upper
    // right shows the direction of growth.
    p.drawRect(QRectF(4, 16, 12, 12));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(18, 14), QPointF(24, 8));
    p.drawLine(QPointF(19, 8), QPointF(24, 8));
    p.drawLine(QPointF(24, 8), QPointF(24, 13));
    return image;
}

// A small stack of photographs.
QImage photoLibraryPicture()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toolbarInk, 1.5));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(8, 4, 20, 16), 2, 2);
    // Painted back to front: this opaque sheet, shifted 4 left and 6 down, hides most of the grey
    // one behind it.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 10, 20, 16), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 170, 90));
    QPainterPath hills;
    hills.moveTo(6, 24);
    hills.lineTo(12, 17);
    hills.lineTo(16, 21);
    hills.lineTo(19, 18);
    hills.lineTo(22, 24);
    hills.closeSubpath();
    p.drawPath(hills);
    p.setBrush(QColor(240, 190, 60));
    p.drawEllipse(QPointF(19, 14), 2, 2);
    return image;
}

// A picture inside a frame with a hole: the frames and masks panel.
QImage maskButtonPicture()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(3, 5, 26, 22), 3, 3);
    QPainterPath hole;
    hole.addEllipse(QRectF(8, 9, 16, 14));
    p.setPen(QPen(toolbarInk, 1.5));
    p.setBrush(QColor(150, 120, 90));
    // The same ellipse is cut out of the frame and then painted as the picture, so the two areas
    // meet without a gap if the hole is moved or resized.
    p.drawPath(frame.subtracted(hole));
    p.setBrush(QColor(120, 160, 210));
    p.drawPath(hole);
    return image;
}

// A circular arrow turning clockwise.
QImage rotateRightPicture()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toolbarInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 200 degrees, just below nine o'clock, and the negative span takes it 250 degrees
    // clockwise over the top to 310 degrees, at the lower right.
    p.drawArc(QRectF(6, 7, 20, 20), 200 * 16, -250 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(toolbarInk);
    QPainterPath head;
    head.moveTo(18, 3);
    head.lineTo(25, 9);
    head.lineTo(17, 12);
    head.closeSubpath();
    p.drawPath(head);
    return image;
}

// A colour wheel: the colour panel.
QImage colorsPicture()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient wheel(QPointF(16, 16), 90);
    // Seven stops for six hues: step 6 gives 360 % 360 = 0, the hue of step 0, so the wheel closes
    // without a seam at the top.
    for (int step = 0; step <= 6; ++step)
        wheel.setColorAt(step / 6.0, QColor::fromHsv((step * 60) % 360, 220, 240));
    p.setPen(QPen(toolbarInk, 1.5));
    p.setBrush(wheel);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 16), 4, 4);
    return image;
}

// Two panes side by side, the left one marked: the switch between filters and generators.
QImage sidesPicture()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toolbarInk, 1.5));
    p.setBrush(QColor(120, 160, 210));
    // The panes share the edge at x = 16; the right one is drawn second, so its outline lies on
    // top there.
    p.drawRoundedRect(QRectF(3, 8, 13, 16), 2, 2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(16, 8, 13, 16), 2, 2);
    p.setPen(QPen(Qt::white, 1.5));
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(6, 12.5 + line * 4), QPointF(13, 12.5 + line * 4));
    return image;
}

} // namespace

// The name becomes the file name once the caller adds the extension, so renaming an entry renames
// the written file. Of the two diagonals, 45 runs from upper left to lower right and -45 from
// lower left to upper right.
std::vector<NamedPicture> drawCursorPictures()
{
    return {
        { QStringLiteral("resizeHCursor"), resizeCursor(0) },
        { QStringLiteral("resizeVCursor"), resizeCursor(90) },
        { QStringLiteral("resizeD1Cursor"), resizeCursor(45) },
        { QStringLiteral("resizeD2Cursor"), resizeCursor(-45) },
        { QStringLiteral("boxCursor"), boxCursor() },
        { QStringLiteral("sepCursor"), separatorCursor() },
        { QStringLiteral("openhandCursor"), handCursor(true) },
        { QStringLiteral("handCursor"), handCursor(false) },
        { QStringLiteral("textContinueCursor"), textContinueCursor() },
        { QStringLiteral("pricelCursor"), targetCursor() },
    };
}

std::vector<NamedPicture> drawToolbarPictures()
{
    return {
        { QStringLiteral("image_size"), imageSizePicture() },
        { QStringLiteral("iphoto"), photoLibraryPicture() },
        { QStringLiteral("maskButton"), maskButtonPicture() },
        { QStringLiteral("rotate_right"), rotateRightPicture() },
        { QStringLiteral("toolbarColors"), colorsPicture() },
        { QStringLiteral("toolbarSides"), sidesPicture() },
    };
}
