#pragma once

#include "GLIFGeneratorKinds.h"

#include <array>
#include <cstdint>

// "Plasma": a field of hue positions grown over the picture, either by recursive
// midpoint displacement (random or sine-shaped) or as a sum of two sine tables. The
// values stay in the value buffer, so a change of the hue range only recolours them.
class GLIF_Plasma : public GLIFCachedRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_Plasma"); }

    // The sine tables of the last computing run of the sine plasma.
    const std::array<std::int64_t, 512>& sineTable() const { return SIN; }
    const std::array<std::int64_t, 512>& cosineTable() const { return COS; }
    // Fills both tables for a frequency.
    void fillSineTables(std::int64_t frequency);

protected:
    GLIFInputTable inputs() const override;
    void readAttributes(const QVariantMap& attributes) override;
    PicturePtr generate(std::int64_t width, std::int64_t height) override;

private:
    PicturePtr plasmaGenerator(std::int64_t width, std::int64_t height);
    void divideGrid(double x, double y, double w, double h, double c1, double c2, double c3, double c4,
                    double totalWidth, double totalHeight);
    double displace(double span, double totalWidth, double totalHeight, std::int64_t smoothness);
    PicturePtr plasmaSineGenerator(std::int64_t width, std::int64_t height);
    void divideSinePlasma(std::int64_t p, std::int64_t q, std::int64_t a3, std::int64_t a4,
                          std::int64_t width, std::int64_t height);

    std::int64_t _dResolution = 5;
    std::int64_t _iSmoothness = 3;
    std::int64_t _shapesType = 0;
    std::array<std::int64_t, 512> SIN{};
    std::array<std::int64_t, 512> COS{};
    // Set during a computing run: the buffer and the height of its columns.
    double* m_values = nullptr;
    std::int64_t m_columnHeight = 0;
};
