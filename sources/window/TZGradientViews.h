#pragma once

#include <QWidget>

// A background that shades from grey 0.82 at its top edge to grey 0.59 at its bottom edge.
class TZGradientContentView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The shading's colour at t (0 the bottom edge, 1 the top edge).
    static QColor Interpolate(double t);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A background that shows the picture "bottomGradientPad" along its bottom 64 points.
class TZBottomGradientPadView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    static constexpr int padHeight = 64;

protected:
    void paintEvent(QPaintEvent* event) override;
};
