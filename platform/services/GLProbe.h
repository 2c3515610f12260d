#pragma once

#include <QSurfaceFormat>

// Whether the OpenGL picture view can run in this process: the platform is a real display
// (not the offscreen or minimal platform, which cannot show an OpenGL widget) and an OpenGL
// context of the compatibility profile, version 2.1 or later, can be made and used.
namespace GLProbe {

// The format the view asks for: compatibility profile 2.1, double buffered, buffer swaps
// following the display's refresh, 8-bit colour channels, no depth or stencil buffer.
QSurfaceFormat compatibilityFormat();

// Probed once, at the first call (which needs a QGuiApplication).
bool canUseOpenGL();

} // namespace GLProbe
