#pragma once

#include <QColor>
#include <QPushButton>

// A swatch that shows one colour. A click makes it the active well (the one other well that
// was active stops being so) and brings up the shared colour panel showing its colour; a
// second click, or closing the panel, makes it inactive. The well never changes its colour
// by itself: whoever receives the panel's choices decides which well takes it.
class ColorWell : public QPushButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    bool isActive() const { return active_; }
    // Makes this the one active well and shows its colour in the panel.
    void activate();
    void deactivate();

    // The active well of the process, if any.
    static ColorWell* activeWell();

    QSize sizeHint() const override { return { 44, 24 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::white;
    bool active_ = false;
};
