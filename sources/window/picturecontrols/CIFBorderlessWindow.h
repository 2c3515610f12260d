#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

class QPropertyAnimation;

// A window without frame or title for pop-ups. It lives in the well's window's stacking, takes
// no global pointer grab, and reports when it stops being the active window. A moveable one can
// be dragged by any point, snapping to the screen's edges; it fades out before it closes where
// the platform can show window opacity. Main thread only.
class CIFBorderlessWindow : public QWidget {
    Q_OBJECT
public:
    // `parent`'s window is the one the pop-up belongs to (it stays above it).
    explicit CIFBorderlessWindow(QWidget* parent = nullptr);

    bool isMoveable() const { return moveable_; }
    void setMoveable(bool moveable) { moveable_ = moveable; }

    // Snaps each edge of `frame` lying within 11 points of the same edge of `screen` onto it:
    // left, top, right, bottom, in that order. True when any edge snapped.
    static bool dockWindowFrame(QRect& frame, const QRect& screen);
    // Where a window whose drag began at `start` lies after the pointer travelled `travel`:
    // kept below the top of `visible` on the primary screen, its top at least 10 points above
    // the bottom of `visible`, and (unless `shift`) snapped to `visible`, then to `screen`.
    static QRect draggedFrame(const QRect& start, QPoint travel, const QRect& visible, const QRect& screen,
        bool primaryScreen, bool shift);

    // Fades the window out and closes it; at once where opacity cannot be shown. A fade under
    // way is not started again.
    void fadeOutAndClose();
    bool isFading() const { return fade_ != nullptr; }
    // Length of the fade: seven steps of 0.15 from full opacity, 0.01 s apart.
    static constexpr int fadeMilliseconds = 70;
    // Whether the platform shows window opacity; tests can say so for the offscreen platform.
    static bool canFade();
    static void setCanFadeForTesting(std::optional<bool> canFade);

    // Closes the window (the window's close handling may refuse).
    void performClose() { close(); }

signals:
    // The window was the active window and is no longer.
    void resignedActive();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint originalMouseLocation_;
    QRect windowFrame_;
    bool inLeftMouseEvent_ = false;
    bool moveable_ = true;
    bool wasActive_ = false;
    QPropertyAnimation* fade_ = nullptr;
};
