#pragma once

// What every fuzz target shares: one application on Qt's offscreen platform, made before the
// first input, since picture reading and drawing need one.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

namespace FuzzSupport {

void ensureApplication();

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace FuzzSupport
