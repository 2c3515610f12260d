/*
 * Paints all previews onto one opaque sheet, in rows of eight under group headings. It walks the
 * list twice with the same scan: the first walk counts headings and rows to size the image, the
 * second draws while moving y down. A group is a run of neighbouring entries with equal group
 * text, so the caller's order decides the layout and a group that comes back later gets a second
 * heading. Both walks must advance alike, or cells would fall outside the sheet.
 */
#include "ContactSheet.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

namespace {

constexpr int columns = 8;
constexpr int cell = 150;
constexpr int labelHeight = 30;
constexpr int gap = 12;
constexpr int headingHeight = 34;

void checkerboard(QPainter& p, const QRect& r)
{
    p.save();
    // A 150 pixel cell needs 19 squares of 8, which is 152 pixels, so the clip trims the last 2.
    p.setClipRect(r);
    for (int y = r.top(); y < r.bottom(); y += 8) {
        for (int x = r.left(); x < r.right(); x += 8)
            p.fillRect(x, y, 8, 8,
                ((x - r.left()) / 8 + (y - r.top()) / 8) % 2 ? QColor(204, 204, 204) : QColor(244, 244, 244));
    }
    p.restore();
}

} // namespace

QImage drawContactSheet(const std::vector<ResourceOutput::Written>& pictures)
{
    // Lay out first to know the height.
    int rows = 0, groups = 0;
    for (std::size_t i = 0; i < pictures.size();) {
        std::size_t j = i;
        while (j < pictures.size() && pictures[j].group == pictures[i].group)
            ++j;
        // Rounds up, so 9 pictures give (9 + 7) / 8 = 2 rows.
        rows += int((j - i + columns - 1) / columns);
        ++groups;
        i = j;
    }
    const int width = gap + columns * (cell + gap);
    const int height = gap + groups * headingHeight + rows * (cell + labelHeight + gap);
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont headingFont = p.font();
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    QFont labelFont = p.font();
    labelFont.setPixelSize(11);

    int y = gap;
    for (std::size_t i = 0; i < pictures.size();) {
        p.setFont(headingFont);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRect(gap, y, width - 2 * gap, headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
            pictures[i].group);
        y += headingHeight;
        std::size_t j = i;
        int column = 0;
        while (j < pictures.size() && pictures[j].group == pictures[i].group) {
            const QRect box(gap + column * (cell + gap), y, cell, cell);
            checkerboard(p, box);
            const QImage& preview = pictures[j].preview;
            // Small previews are enlarged too. A 300 by 200 preview becomes 150 by 100 and sits 25
            // pixels down.
            const QSize fitted = preview.size().scaled(box.size(), Qt::KeepAspectRatio);
            const QRect target(box.left() + (cell - fitted.width()) / 2,
                box.top() + (cell - fitted.height()) / 2, fitted.width(), fitted.height());
            p.drawImage(target, preview);
            p.setPen(QColor(180, 180, 180));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.setFont(labelFont);
            p.setPen(QColor(60, 60, 60));
            p.drawText(QRect(box.left() - 4, box.bottom() + 2, cell + 8, labelHeight - 2),
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QFileInfo(pictures[j].path).fileName());
            ++j;
            if (++column == columns) {
                column = 0;
                y += cell + labelHeight + gap;
            }
        }
        // A full row has already moved y on, so only a part-filled one does so here.
        if (column != 0)
            y += cell + labelHeight + gap;
        i = j;
    }
    return sheet;
}
