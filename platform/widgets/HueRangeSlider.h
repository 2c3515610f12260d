#pragma once

#include <QWidget>

// The marker geometry of the hue range slider, apart from any drawing so that it can be
// reasoned about on its own. Positions are in points from the left end of the gradient, which
// is drawn 5 points right of the control's left edge; a marker at m is the triangle with its
// apex at m + 5 and its base from m to m + 10.
class CCColorSliderCell {
public:
    // The gradient width is the control's width at creation less 10; it stays fixed.
    void setInitialFrame(const QRectF& frame);
    double gradientWidth() const { return gradientWidth_; }

    double getRangeMinValue() const;
    double getRangeMaxValue() const;
    // Neither setter clamps nor orders the markers: that waits for the next validation.
    void setRangeMinValue(double value) { mark1Pos_ = value * gradientWidth_; }
    void setRangeMaxValue(double value) { mark2Pos_ = value * gradientWidth_; }
    double mark1Pos() const { return mark1Pos_; }
    double mark2Pos() const { return mark2Pos_; }
    int trackingMarkNumber() const { return trackingMarkNumber_; }

    // Key-colour mode ties marker 2 to marker 1; both are kept within 0 to the gradient width.
    void validateValues();
    bool isKeyColorSelectionMode() const { return keyColorSelectionMode_; }
    void setKeyColorSelectionMode(bool on);

    // A press at x: true when a drag of the marker under it follows; otherwise the nearer
    // marker jumped to the press and no drag follows.
    bool startTrackingAt(double x);
    // A drag to x; with `together` both markers keep the distance they had at the press.
    void continueTracking(double x, bool together);
    void stopTracking();

private:
    double mark1Pos_ = 0;
    double mark2Pos_ = 0;
    double positionDelta_ = 0;
    int trackingMarkNumber_ = -1;
    double gradientWidth_ = 0;
    bool keyColorSelectionMode_ = false;
};

// A horizontal control that draws the hue circle and one or two markers under it: in range
// mode the start and end of a hue range, in key-colour mode one hue. Values are fractions 0 to
// 1 of the hue circle. `edited` is sent when the mouse goes down and at every drag, never for
// the program's writes and not at the release.
class CCColorSlider : public QWidget {
    Q_OBJECT
public:
    explicit CCColorSlider(QWidget* parent = nullptr);

    double getRangeMinValue() const { return cell_.getRangeMinValue(); }
    double getRangeMaxValue() const { return cell_.getRangeMaxValue(); }
    void setRangeMinValue(double value);
    void setRangeMaxValue(double value);
    bool isKeyColorSelectionMode() const { return keyColorSelectionMode_; }
    void setKeyColorSelectionMode(bool on);
    const CCColorSliderCell& cell() const { return cell_; }
    // Fixes the scale of the positions from that frame; without a call the control's first
    // real size fixes it.
    void setInitialFrame(const QRectF& frame);

    QSize sizeHint() const override { return { 210, 24 }; }

signals:
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CCColorSliderCell cell_;
    bool keyColorSelectionMode_ = false;
    bool sized_ = false;
    bool dragging_ = false;
    bool together_ = false;
};
