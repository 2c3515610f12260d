#pragma once

#include <QTimer>
#include <QWidget>

// Two small arrows, one above the other, that step a real value up or down by an increment
// within a range, repeating while the pointer holds an arrow down. The value may lie outside
// the range until the next step brings it in; steps never wrap. `edited` is sent for the
// user's steps only.
class Stepper : public QWidget {
    Q_OBJECT
public:
    explicit Stepper(QWidget* parent = nullptr);

    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    double increment() const { return increment_; }
    double doubleValue() const { return value_; }
    // Values that are not finite are ignored.
    void setMinValue(double value);
    void setMaxValue(double value);
    void setIncrement(double value);
    void setDoubleValue(double value);

    // One step up (+1) or down (-1), as a click on an arrow does.
    void step(int direction);

    QSize sizeHint() const override { return { 15, 22 }; }
    QSize minimumSizeHint() const override { return { 13, 18 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

signals:
    void edited();

private:
    QTimer repeat_;
    int pressed_ = 0; // +1 up arrow, -1 down arrow, 0 none
    double min_ = 0, max_ = 59, increment_ = 1, value_ = 0;
};
