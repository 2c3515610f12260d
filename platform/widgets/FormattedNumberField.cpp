/*
 * A line edit that shows a number through its formatter and reads it back from the text, reporting
 * just the user's edits.
 */
#include "FormattedNumberField.h"

#include <algorithm>
#include <cmath>

FormattedNumberField::FormattedNumberField(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (isModified()) {
            // Cleared before the signal, so a focus loss caused by a handler does not report the
            // same edit twice.
            setModified(false);
            emit edited();
        }
    });
}

void FormattedNumberField::setDoubleValue(double value)
{
    setText(formatter_.stringFromNumber(value));
    setModified(false);
}

void FormattedNumberField::setRange(double minimum, double maximum)
{
    if (std::isfinite(minimum) && std::isfinite(maximum)) {
        minimum_ = minimum;
        maximum_ = maximum;
    }
}

std::optional<double> FormattedNumberField::number() const
{
    const std::optional<double> typed = formatter_.numberFromString(text());
    // A reversed range means no limits, and std::clamp must not be given one. With 0 to 100, a
    // typed 150 is returned as 100 while the text stays.
    if (!typed || maximum_ < minimum_)
        return typed;
    return std::clamp(*typed, minimum_, maximum_);
}
