// CIVector: an immutable list of numbers, the value class of points, positions,
// rectangles ([x y w h]) and plain component vectors of filter inputs.
#pragma once

#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <initializer_list>
#include <vector>

class CIVector {
public:
    CIVector() = default;
    CIVector(std::initializer_list<double> values) : m_values(values) {}
    explicit CIVector(std::vector<double> values) : m_values(std::move(values)) {}

    static CIVector vectorWithX(double x) { return CIVector{x}; }
    static CIVector vectorWithX(double x, double y) { return CIVector{x, y}; }
    static CIVector vectorWithX(double x, double y, double z) { return CIVector{x, y, z}; }
    static CIVector vectorWithX(double x, double y, double z, double w) { return CIVector{x, y, z, w}; }
    static CIVector vectorWithCGPoint(const QPointF& p) { return CIVector{p.x(), p.y()}; }
    static CIVector vectorWithCGRect(const QRectF& r) { return CIVector{r.x(), r.y(), r.width(), r.height()}; }
    // Reads "[1 2 3]" (brackets optional; spaces or commas between numbers). Text that is
    // not such a list gives the empty vector.
    static CIVector vectorWithString(const QString& text);

    int count() const { return int(m_values.size()); }
    // Components past the end read as 0, as on the platform.
    double valueAtIndex(int index) const
    {
        return index >= 0 && index < count() ? m_values[std::size_t(index)] : 0.0;
    }
    double X() const { return valueAtIndex(0); }
    double Y() const { return valueAtIndex(1); }
    double Z() const { return valueAtIndex(2); }
    double W() const { return valueAtIndex(3); }
    QPointF CGPointValue() const { return QPointF(X(), Y()); }
    QRectF CGRectValue() const { return QRectF(X(), Y(), Z(), W()); }
    QString stringRepresentation() const;

    // True when every component is a finite number.
    bool isFinite() const;
    const std::vector<double>& values() const { return m_values; }

    bool operator==(const CIVector&) const = default;

private:
    std::vector<double> m_values;
};

Q_DECLARE_METATYPE(CIVector)
