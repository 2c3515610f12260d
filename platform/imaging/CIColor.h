// CIColor: a colour value of filter inputs. Components are straight (not premultiplied)
// and sRGB-encoded, as a colour picker gives them; the engine matches them into its linear,
// premultiplied working space when they reach a kernel (see CIRenderContext::match).
#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

class CIColor {
public:
    CIColor() = default;
    CIColor(double red, double green, double blue, double alpha = 1.0)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
    {
    }

    static CIColor colorWithRed(double r, double g, double b, double a = 1.0) { return CIColor(r, g, b, a); }
    // Reads "r g b a" or "r g b" (alpha 1), for example "0.0 0.0 0.0 0.0"; anything else
    // gives transparent black.
    static CIColor colorWithString(const QString& text);
    static CIColor fromQColor(const QColor& color);

    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }
    QString stringRepresentation() const;
    QColor toQColor() const;
    bool isFinite() const;

    bool operator==(const CIColor&) const = default;

private:
    double m_red = 0.0, m_green = 0.0, m_blue = 0.0, m_alpha = 0.0;
};

Q_DECLARE_METATYPE(CIColor)
