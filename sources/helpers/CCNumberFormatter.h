#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// Number formatters for settings panels that show a model value scaled by a factor: the
// model keeps 0.25, the field shows "25%". A format is a number pattern between an optional
// prefix and suffix ("0%", "0.0 pt", "0.0°"): the digits after the pattern's decimal point
// give the decimals shown; the rest is shown as it stands. Numbers are written and read in
// the current locale.
class CCNumberFormatter {
public:
    CCNumberFormatter();
    virtual ~CCNumberFormatter();

    static std::unique_ptr<CCNumberFormatter> formatter();
    static std::unique_ptr<CCNumberFormatter> formatterWithFormat(const QString& format);

    double factor() const { return factor_; }
    void setFactor(double factor) { factor_ = factor; }
    void setFormat(const QString& format);
    QString format() const { return format_; }

    // Limits in model values; kept as shown values (times the factor). None: no limit.
    void setMinimum(std::optional<double> minimum);
    void setMaximum(std::optional<double> maximum);
    std::optional<double> minimum() const { return minimum_; }
    std::optional<double> maximum() const { return maximum_; }

    // A number is shown times the factor; anything else as its own text.
    QString stringForObjectValue(const QVariant& value) const;
    // Reads `text`: false for an empty text (leaving `value` alone), for text that is no number
    // and for a number beyond the limits (with `error` saying why); else the number divided
    // by the factor.
    virtual bool getObjectValue(QVariant* value, const QString& text, QString* error = nullptr) const;

private:
    double factor_ = 1.0;
    QString format_;
    QString prefix_, suffix_;
    int decimals_ = -1; // -1: as many as the number needs
    std::optional<double> minimum_, maximum_;
};

// "0%", factor 100, model values from 0 to 1 (0 to 100 shown).
class CCPercentFormatter : public CCNumberFormatter {
public:
    CCPercentFormatter();
};

// "0.0 pt", no value below 0.
class CCPointsFormatter : public CCNumberFormatter {
public:
    CCPointsFormatter();
};

// "0.0°"; a value read in degrees is brought into [0, 360).
class CCAngleFormatter : public CCNumberFormatter {
public:
    CCAngleFormatter();
    bool getObjectValue(QVariant* value, const QString& text, QString* error = nullptr) const override;
};
