#pragma once

#include <QColor>

// What the picture views read of the user's preferences (the preferences controller
// implements it).
class IEditorPreferences {
public:
    virtual ~IEditorPreferences() = default;

    // The colour around and behind the picture.
    virtual QColor backgroundColor() const = 0;
    // The scroll wheel zooms instead of panning.
    virtual bool isZoomByScrollWheel() const = 0;
};
