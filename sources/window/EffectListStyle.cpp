/*
 * Builds the shared fonts and the colour afresh at each call, and keeps loaded pictures in a cache
 * that lasts as long as the program.
 */
#include "EffectListStyle.h"

#include "graphics/Picture.h"

#include <QApplication>
#include <QHash>

namespace EffectListStyle {

QFont entryFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return font;
}

QFont separatorFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

QColor separatorColor()
{
    return QColor(64, 64, 64);
}

QPixmap picture(const QString& name)
{
    static QHash<QString, QPixmap> pictures;
    if (const auto it = pictures.constFind(name); it != pictures.constEnd())
        return it.value();
    // A failed load is stored too, as a null pixmap, so a missing name is looked up only once.
    const PicturePtr loaded = Picture::imageNamed(name);
    const QPixmap pixmap = loaded ? QPixmap::fromImage(loaded->renderedImage()) : QPixmap();
    pictures.insert(name, pixmap);
    return pixmap;
}

} // namespace EffectListStyle
