#pragma once

#include "PatternNumberFormatter.h"

#include <QLineEdit>

#include <optional>

// A text field for one number, written and read through a pattern formatter. `edited` is
// sent when the user ends an edit (Return, or leaving the field after a change).
class FormattedNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit FormattedNumberField(QWidget* parent = nullptr);

    const PatternNumberFormatter& formatter() const { return formatter_; }
    void setFormatter(const PatternNumberFormatter& formatter) { formatter_ = formatter; }

    // Shows the value through the formatter.
    void setDoubleValue(double value);
    // Typed numbers are brought into [minimum, maximum] (a reversed range brings in nothing).
    void setRange(double minimum, double maximum);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    // The number the text holds, clamped into the range; nothing when it holds none.
    std::optional<double> number() const;

signals:
    void edited();

private:
    PatternNumberFormatter formatter_;
    double minimum_ = 1, maximum_ = 0;
};
