#pragma once

#include <QColor>
#include <QWidget>

// A plain box filled with one colour (the window background colour unless set), with a
// hairline edge.
class CIFColoredView : public QWidget {
    Q_OBJECT
public:
    explicit CIFColoredView(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};
