/*
 * Draws a colour swatch button and keeps at most one well of the process active. gActiveWell and
 * the wells' active_ flags change together in activate() and deactivate(), and the shared panel's
 * closed signal reaches all wells.
 */
#include "ColorWell.h"

#include "ColorPanel.h"

#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

namespace {

QPointer<ColorWell> gActiveWell;

} // namespace

ColorWell::ColorWell(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(false);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this] { active_ ? deactivate() : activate(); });
    connect(&ColorPanel::sharedColorPanel(), &ColorPanel::closed, this, [this] { deactivate(); });
}

ColorWell::~ColorWell()
{
    // Cleared at once, so activeWell() cannot return a well that is partly destroyed.
    if (gActiveWell == this)
        gActiveWell = nullptr;
}

ColorWell* ColorWell::activeWell()
{
    return gActiveWell;
}

void ColorWell::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void ColorWell::activate()
{
    if (gActiveWell && gActiveWell != this)
        gActiveWell->deactivate();
    gActiveWell = this;
    active_ = true;
    ColorPanel& panel = ColorPanel::sharedColorPanel();
    // setColor() is silent, so activating a well does not count as picking a colour.
    panel.setColor(color_);
    panel.show();
    update();
}

void ColorWell::deactivate()
{
    if (gActiveWell == this)
        gActiveWell = nullptr;
    // Closing the panel calls this on inactive wells too; they stop here without a repaint.
    if (!active_)
        return;
    active_ = false;
    update();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state.setFlag(QStyle::State_Sunken, active_);
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    // A checkerboard under a translucent colour.
    if (color_.alpha() < 255) {
        painter.fillRect(swatch, Qt::white);
        const int cell = 4;
        // Odd rows start one cell further right. At 44 by 24 the swatch is 34 by 14: rows begin at
        // 0, 4, 8 and 12, and the last is clipped to 2 pixels.
        for (int y = swatch.top(); y <= swatch.bottom(); y += cell)
            for (int x = swatch.left() + ((y - swatch.top()) / cell % 2) * cell; x <= swatch.right();
                 x += 2 * cell)
                painter.fillRect(QRect(x, y, cell, cell).intersected(swatch), QColor(204, 204, 204));
    }
    painter.fillRect(swatch, isEnabled() ? color_ : color_.lighter(130));
    painter.setPen(QColor(0, 0, 0, active_ ? 200 : 90));
    // drawRect() with a one-pixel pen covers one pixel more each way, hence the smaller rectangle.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
