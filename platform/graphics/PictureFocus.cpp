/*
 * Lets code draw into a picture through a QPainter whose coordinates are points with y up, either
 * on the picture's bitmap or into a QPicture recording. Opening a scope pushes its painter on one
 * shared stack, and ending the scope takes it off again, so currentPainter() returns the innermost
 * painter still open. Nested scopes on one picture share the painter and depth count stored in
 * that picture, and the painter is ended when the count returns to zero. The stack holds plain
 * pointers that own nothing, so an entry has to be popped before its painter is destroyed.
 */
#include "graphics/PictureFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Open scopes, innermost last.
std::vector<QPainter*> gContextStack;

void pushContext(QPainter* painter)
{
    gContextStack.push_back(painter);
}

void popContext(QPainter* painter)
{
    // Scopes end innermost first; find the entry anyway so that a stray order cannot corrupt it.
    const auto it = std::find(gContextStack.rbegin(), gContextStack.rend(), painter);
    // A shared painter is on the stack once per nested scope; only its innermost entry goes. The
    // base of a reverse iterator lies one element further on, hence the std::next.
    if (it != gContextStack.rend())
        gContextStack.erase(std::next(it).base());
}

bool usableSize(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 1
           && size.height() >= 1 && size.width() <= maximumPixelSide && size.height() <= maximumPixelSide;
}

// Points of `points` (y up) onto a surface of `pixels` (y down).
void setPictureCoordinates(QPainter& painter, const QSizeF& points, QSize pixels)
{
    // 100 × 50 points on 200 × 100 pixels give a scale of 2 each way, so the point (10, 10) lands
    // on pixel position (20, 80).
    const double sx = points.width() > 0 ? pixels.width() / points.width() : 1.0;
    const double sy = points.height() > 0 ? pixels.height() / points.height() : 1.0;
    // The shift comes before the scale so that it counts in pixels; after it, the height would be
    // scaled and flipped too.
    painter.translate(0, pixels.height());
    painter.scale(std::isfinite(sx) ? sx : 1.0, -(std::isfinite(sy) ? sy : 1.0));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

PictureFocus::PictureFocus(const PicturePtr& picture)
    : picture_(picture)
{
    if (!picture_)
        return;
    Picture& p = *picture_;
    if (p.focusDepth_ > 0 && p.painter_) {
        p.painter_->save();
        ++p.focusDepth_;
        painter_ = p.painter_.get();
        pushContext(painter_);
        return;
    }
    if (p.reps_.empty() && (p.size_.width() == 0 || p.size_.height() == 0))
        return;

    std::shared_ptr<BitmapImageRep> bitmap = p.firstBitmapRepresentation();
    if (!bitmap) {
        if (!usableSize(p.size_))
            return;
        // The pixel size drops fractions while the representation keeps the exact point size: 10.5
        // points give 10 pixels, and the scale of 10 / 10.5 still fits the full width in.
        bitmap = BitmapImageRep::canvas(QSize(static_cast<int>(p.size_.width()), static_cast<int>(p.size_.height())));
        if (!bitmap)
            return;
        bitmap->setSize(p.size_);
        p.addRepresentation(bitmap);
    }
    QImage& image = bitmap->image();
    if (image.isNull())
        return;
    if (image.format() == QImage::Format_Grayscale8) // not a surface Qt paints on
        bitmap->setImage(image.convertToFormat(canvasFormat));

    auto painter = std::make_unique<QPainter>();
    // Nothing is stored in the picture until begin succeeds, so a failure leaves the depth at 0
    // and this scope without a painter.
    if (!painter->begin(&bitmap->image()))
        return;
    setPictureCoordinates(*painter, p.size_, bitmap->image().size());
    p.painter_ = std::move(painter);
    p.focusDepth_ = 1;
    painter_ = p.painter_.get();
    pushContext(painter_);
}

PictureFocus::~PictureFocus()
{
    unlock();
}

void PictureFocus::unlock()
{
    if (!painter_)
        return;
    popContext(painter_);
    Picture& p = *picture_;
    // An inner scope only undoes its own save(); the last one ends the painter, which releases the
    // bitmap for other use.
    if (--p.focusDepth_ > 0) {
        painter_->restore();
    } else {
        p.painter_->end();
        p.painter_.reset();
    }
    painter_ = nullptr;
}

// ---------------------------------------------------------------------------------------------

VectorRecorder::VectorRecorder(const QSizeF& size)
    : size_(size)
{
    if (!usableSize(size))
        return;
    recording_.setBoundingRect(QRect(0, 0, static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&recording_)) {
        painter_.reset();
        return;
    }
    painter_->translate(0, size.height());
    painter_->scale(1, -1);
    painter_->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    pushContext(painter_.get());
}

VectorRecorder::~VectorRecorder()
{
    finish();
}

// Gives the picture once: a second call, or the destructor's call after finish(), finds no painter
// and returns null.
PicturePtr VectorRecorder::finish()
{
    if (!painter_)
        return nullptr;
    popContext(painter_.get());
    painter_->end();
    painter_.reset();
    // The recording may not enlarge its frame: the picture is exactly `size`.
    recording_.setBoundingRect(QRect(0, 0, static_cast<int>(std::ceil(size_.width())), static_cast<int>(std::ceil(size_.height()))));
    auto picture = Picture::withSize(size_);
    picture->addRepresentation(std::make_shared<VectorImageRep>(recording_, size_));
    return picture;
}

QPainter* currentPainter()
{
    return gContextStack.empty() ? nullptr : gContextStack.back();
}
