/*
 * Runs a frameless pop-up that can be dragged by its surface and fades as it closes. A press
 * records the pointer and the frame, each move computes the new position from that record, and a
 * release ends the drag. The fade animation's pointer doubles as the mark that closing has begun.
 * Activation changes are watched so that the owner can be told when the window loses focus.
 */
#include "CIFBorderlessWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>

#include <cstdlib>

namespace {

// Shared by all windows of this class; while it is empty, canFade() decides by the platform name.
std::optional<bool>& fadeOverride()
{
    static std::optional<bool> value;
    return value;
}

constexpr int dockDistance = 11;
constexpr int bottomRoom = 10;

Qt::WindowFlags popUpFlags(const QWidget* parent)
{
    // Wayland places a borderless window only as a pop-up of its parent; elsewhere a frameless
    // tool window stays above its parent without grabbing the pointer.
    Qt::WindowFlags flags = QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        ? Qt::WindowFlags(Qt::Popup)
        : Qt::WindowFlags(Qt::Tool);
    flags |= Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    // A pop-up of a window kept above the others is kept above too.
    if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

// The Qt parent is the top-level window, not the widget passed in, so deleting only that widget
// does not delete the pop-up.
CIFBorderlessWindow::CIFBorderlessWindow(QWidget* parent)
    : QWidget(parent ? parent->window() : nullptr, popUpFlags(parent))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

bool CIFBorderlessWindow::dockWindowFrame(QRect& frame, const QRect& screen)
{
    bool docked = false;
    if (std::abs(frame.x() - screen.x()) <= dockDistance) {
        frame.moveLeft(screen.x());
        docked = true;
    }
    if (std::abs(frame.y() - screen.y()) <= dockDistance) {
        frame.moveTop(screen.y());
        docked = true;
    }
    // Uses x + width because QRect::right() is one less. With a screen from 0 to 1000, a frame at
    // 805 that is 200 wide overshoots by 5 and moves to 800. When left and right are both in
    // reach, this later step decides.
    const int right = (frame.x() + frame.width()) - (screen.x() + screen.width());
    if (std::abs(right) <= dockDistance) {
        frame.moveLeft(frame.x() - right);
        docked = true;
    }
    const int bottom = (frame.y() + frame.height()) - (screen.y() + screen.height());
    if (std::abs(bottom) <= dockDistance) {
        frame.moveTop(frame.y() - bottom);
        docked = true;
    }
    return docked;
}

QRect CIFBorderlessWindow::draggedFrame(const QRect& start, QPoint travel, const QRect& visible, const QRect& screen,
    bool primaryScreen, bool shift)
{
    // Starts from the frame at the press, not the current one, so snapping never adds up over
    // moves and the window comes loose once the pointer has travelled far enough.
    QRect frame = start.translated(travel);
    if (primaryScreen && frame.y() < visible.y())
        frame.moveTop(visible.y());
    const int lowestTop = visible.y() + visible.height() - bottomRoom;
    if (frame.y() > lowestTop)
        frame.moveTop(lowestTop);
    if (!shift) {
        // The second pass works on the result of the first, so where both rectangles have an edge
        // in reach, the full screen's edge wins.
        dockWindowFrame(frame, visible);
        dockWindowFrame(frame, screen);
    }
    return frame;
}

bool CIFBorderlessWindow::canFade()
{
    if (fadeOverride())
        return *fadeOverride();
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void CIFBorderlessWindow::setCanFadeForTesting(std::optional<bool> canFade)
{
    fadeOverride() = canFade;
}

void CIFBorderlessWindow::fadeOutAndClose()
{
    if (fade_)
        return;
    if (!canFade()) {
        close();
        return;
    }
    fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_->setDuration(fadeMilliseconds);
    // Starting from the current opacity avoids a jump to full for a window that is already partly
    // transparent.
    fade_->setStartValue(windowOpacity());
    fade_->setEndValue(0.0);
    connect(fade_, &QPropertyAnimation::finished, this, [this] { close(); });
    fade_->start();
}

void CIFBorderlessWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // A window that has not yet been active has nothing to lose, so activation changes before
        // its first activation emit no signal.
        if (isActiveWindow())
            wasActive_ = true;
        else if (wasActive_)
            emit resignedActive();
    }
    QWidget::changeEvent(event);
}

void CIFBorderlessWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ControlModifier) && moveable_) {
        originalMouseLocation_ = event->globalPosition().toPoint();
        windowFrame_ = frameGeometry();
        inLeftMouseEvent_ = true;
        event->accept();
        return;
    }
    inLeftMouseEvent_ = false;
    QWidget::mousePressEvent(event);
}

void CIFBorderlessWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || (event->modifiers() & Qt::ControlModifier) || !moveable_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint pointer = event->globalPosition().toPoint();
    // A drag may start without a recorded press, for instance when Control was held at the press
    // and let go later. The first such move becomes the origin, so travel starts at zero and the
    // window does not jump.
    if (!inLeftMouseEvent_) {
        originalMouseLocation_ = pointer;
        windowFrame_ = frameGeometry();
        inLeftMouseEvent_ = true;
    }
    const QScreen* on = screen();
    const QRect visible = on ? on->availableGeometry() : QRect();
    const QRect full = on ? on->geometry() : QRect();
    const QRect frame = draggedFrame(windowFrame_, pointer - originalMouseLocation_, visible, full,
        on && on == QGuiApplication::primaryScreen(), event->modifiers() & Qt::ShiftModifier);
    move(frame.topLeft());
    event->accept();
}

void CIFBorderlessWindow::mouseReleaseEvent(QMouseEvent* event)
{
    inLeftMouseEvent_ = false;
    QWidget::mouseReleaseEvent(event);
}
