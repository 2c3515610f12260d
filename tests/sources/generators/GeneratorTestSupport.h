#pragma once

#include "GLIFCoreObject.h"

#include "foundation/Random.h"

#include <QImage>
#include <QVariantMap>

#include <cstdint>

// The bitmap of a raster generator's picture; null for no picture.
inline QImage bitmapOf(const PicturePtr& picture)
{
    if (!picture || !picture->firstBitmapRepresentation())
        return {};
    return picture->firstBitmapRepresentation()->image();
}

// Runs a generator the way the window does: seed first, then ask for the picture.
inline QImage runGenerator(GLIFCoreObject& generator, std::int64_t width, std::int64_t height,
                           const QVariantMap& attributes, unsigned seed)
{
    Random::srand(seed);
    QVariantMap seeded = attributes;
    seeded.insert(QStringLiteral("GLIFRandomSeed"), seed);
    return bitmapOf(generator.GLIFOutputImage(nullptr, width, height, seeded));
}

// How many numbers a run drew after seeding: the position of the next number in the
// sequence of that seed.
inline int drawsBefore(unsigned seed, int next)
{
    Random::srand(seed);
    for (int count = 0; count < 50'000'000; ++count)
        if (Random::rand() == next)
            return count;
    return -1;
}
