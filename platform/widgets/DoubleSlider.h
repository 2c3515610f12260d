#pragma once

#include <QSlider>

// A horizontal slider over a range of real numbers. The value is kept as a double and the
// handle's position follows it; `edited` is sent only for the user's own moves (drag, click,
// keys, wheel), never for the program's writes.
class DoubleSlider : public QSlider {
    Q_OBJECT
public:
    explicit DoubleSlider(QWidget* parent = nullptr);

    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    double doubleValue() const { return value_; }
    // A range whose ends are not finite, or reversed, keeps the old range. The value is
    // clamped into the new range.
    void setMinValue(double value);
    void setMaxValue(double value);
    // The value clamped into the range; NaN keeps the old value.
    void setDoubleValue(double value);

signals:
    void edited();

private:
    static constexpr int kSteps = 10000;
    void placeHandle();
    void positionChanged(int position);

    double min_ = 0, max_ = 1, value_ = 0;
    bool writing_ = false;
};
