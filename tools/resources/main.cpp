// Writes the program's resource pictures into the folder given on the command line.
#include "ListPictures.h"
#include "ZoomSliderPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// The sample picture shown in a window that has no picture of its own.
QImage drawFish()
{
    const int w = 800, h = 600;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient water(0, 0, 0, h);
    water.setColorAt(0.0, QColor(40, 150, 200));
    water.setColorAt(1.0, QColor(8, 40, 90));
    p.fillRect(image.rect(), water);

    // Sand and weed at the bottom.
    QPainterPath sand;
    sand.moveTo(0, h);
    sand.lineTo(0, h - 70);
    sand.cubicTo(w * 0.3, h - 110, w * 0.6, h - 40, w, h - 90);
    sand.lineTo(w, h);
    sand.closeSubpath();
    p.fillPath(sand, QColor(214, 190, 130));
    p.setPen(QPen(QColor(40, 120, 60), 10, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const qreal x = 90 + i * 150;
        QPainterPath weed;
        weed.moveTo(x, h - 60);
        weed.cubicTo(x - 30, h - 160, x + 40, h - 220, x + 5, h - 300 + i * 20);
        p.drawPath(weed);
    }

    // Body.
    const QPointF centre(w * 0.47, h * 0.45);
    QRadialGradient skin(centre + QPointF(-40, -40), 260);
    skin.setColorAt(0.0, QColor(255, 210, 80));
    skin.setColorAt(0.6, QColor(245, 130, 30));
    skin.setColorAt(1.0, QColor(190, 60, 20));
    p.setPen(QPen(QColor(120, 40, 10), 4));
    p.setBrush(skin);

    QPainterPath tail;
    tail.moveTo(centre.x() + 170, centre.y());
    tail.lineTo(centre.x() + 320, centre.y() - 120);
    tail.quadTo(centre.x() + 280, centre.y(), centre.x() + 320, centre.y() + 120);
    tail.closeSubpath();
    p.drawPath(tail);
    p.drawEllipse(centre, 210, 125);

    // Stripes, fin, eye.
    p.setPen(QPen(QColor(255, 255, 255, 170), 14, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal x = centre.x() - 80 + i * 80;
        p.drawArc(QRectF(x - 40, centre.y() - 110, 80, 220), 60 * 16, 60 * 16);
        p.drawArc(QRectF(x - 40, centre.y() - 110, 80, 220), 240 * 16, 60 * 16);
    }
    p.setPen(QPen(QColor(120, 40, 10), 3));
    p.setBrush(QColor(250, 160, 50));
    QPainterPath fin;
    fin.moveTo(centre.x() - 40, centre.y() - 120);
    fin.quadTo(centre.x() + 20, centre.y() - 220, centre.x() + 110, centre.y() - 100);
    fin.closeSubpath();
    p.drawPath(fin);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(centre.x() - 130, centre.y() - 30), 28, 28);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(centre.x() - 138, centre.y() - 30), 13, 13);

    // Bubbles.
    p.setBrush(QColor(255, 255, 255, 60));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    const QPointF bubbles[] = {{150, 230}, {120, 160}, {160, 90}, {135, 35}};
    qreal radius = 10;
    for (const QPointF& b : bubbles) {
        p.drawEllipse(b, radius, radius);
        radius += 4;
    }
    p.end();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    struct Item {
        const char* name;
        QImage (*draw)();
    };
    const Item items[] = {
        {"fish.png", drawFish},
        {"zoomSliderLeft.png", drawZoomSliderLeft},
        {"zoomSliderFill.png", drawZoomSliderFill},
        {"zoomSliderRight.png", drawZoomSliderRight},
        {"zoomSliderKnob.png", drawZoomSliderKnob},
        {"small_squaredot.png", drawSmallSquareDot},
        {"small_pricel.png", drawSmallPricel},
        {"small_crop.png", drawSmallCrop},
        {"filtersTableViewSeparatorGradientImage.png", drawSeparatorGradient},
        {"bottomGradientPad.png", drawBottomGradientPad},
    };
    for (const Item& item : items) {
        const QString path = out.filePath(QString::fromLatin1(item.name));
        // Resource pictures have one pixel per point: saved at 72 dpi, not at the screen's.
        QImage image = item.draw();
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
