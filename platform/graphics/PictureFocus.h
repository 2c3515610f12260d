#pragma once

// Drawing into a picture: the program's lockFocus ... unlockFocus pair as one scope.
//
//     PictureFocus focus(picture);
//     if (focus) focus.painter()->fillRect(...);
//
// The painter draws into the picture's first bitmap; a picture without one gains a transparent
// canvas bitmap of its point size (see canvasFormat) beside its other representations. Its
// coordinates are the picture's points, y up, origin at the lower left, scaled to the bitmap's
// pixels. A picture without representations and with a zero side cannot be focused. While a
// scope is open its painter is the current one (currentPainter()), for code that draws "on the
// current context". Qt lets one painter draw into a bitmap at a time, so focusing a picture
// that is already focused shares that painter, its state saved and restored around the inner
// scope. Read or change the bitmap's pixels only after the last scope on it has ended.

#include "graphics/Picture.h"

#include <QPainter>

class PictureFocus {
public:
    explicit PictureFocus(const PicturePtr& picture);
    ~PictureFocus();
    PictureFocus(const PictureFocus&) = delete;
    PictureFocus& operator=(const PictureFocus&) = delete;

    explicit operator bool() const { return painter_ != nullptr; }
    // Null when the picture could not be focused.
    QPainter* painter() const { return painter_; }

    // Ends the scope early (unlockFocus); the destructor then does nothing.
    void unlock();

private:
    PicturePtr picture_;
    QPainter* painter_ = nullptr;
};

// Records a drawing as a vector picture. The painter works like a focus painter: points of
// `size`, y up, origin at the lower left, and it is the current painter until finish().
class VectorRecorder {
public:
    explicit VectorRecorder(const QSizeF& size);
    ~VectorRecorder();
    VectorRecorder(const VectorRecorder&) = delete;
    VectorRecorder& operator=(const VectorRecorder&) = delete;

    // Null when `size` is not a usable picture size.
    QPainter* painter() const { return painter_.get(); }
    // Ends the recording: a picture of `size` holding it as its one vector representation.
    PicturePtr finish();

private:
    QSizeF size_;
    QPicture recording_;
    std::unique_ptr<QPainter> painter_;
};

// The painter of the innermost open PictureFocus or VectorRecorder, or null.
QPainter* currentPainter();
