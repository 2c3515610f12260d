/*
 * Checks the 2-D view inside a real scroll area, where centring, scroll bars and zoom act on one
 * another. The fixture shows the area with the view in it; each picture test then puts a picture
 * into the document and sets the zoom, which lays the view out. Positions are compared in viewport
 * coordinates, as that is where the user sees a point stay or move.
 */
#include "CEImageEditorView.h"
#include "CEScrollView.h"
#include "EditorTestSupport.h"
#include "FakeEditorDocument.h"

#include <QApplication>
#include <QEnterEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The 2-D view in its scroll area, shown on the offscreen screen.
class TwoDScrollView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing here deletes the view, since a widget given to a Qt scroll area belongs to that
        // area. The document is declared before the area and so outlives both.
        view = new CEImageEditorView;
        view->setDocument(&document);
        scrollView.setWidget(view);
        scrollView.resize(300, 200);
        scrollView.show();
    }

    // The widget point of a picture point, in the scroll area's viewport.
    QPointF inViewport(const QPointF& picturePoint) const
    {
        // The first term is the view's corner in the viewport, negative once scrolled; the second
        // is the point within the view.
        return QPointF(view->mapTo(scrollView.viewport(), QPoint(0, 0))) + view->mapping().toWidget(picturePoint);
    }
    QPointF viewportCentre() const { return QRectF(scrollView.viewport()->rect()).center(); }

    FakeEditorDocument document;
    CEScrollView scrollView;
    CEImageEditorView* view = nullptr;
};

TEST_F(TwoDScrollView, SmallPictureIsCentredWithoutDrift)
{
    document.srcImageValue = pictureOf(solidImage(100, 50, Qt::red));
    view->setScaleFactor(1);
    const QPointF centre = inViewport(QPointF(50, 25));
    // Widgets and scroll bars move by whole pixels while a centre can fall on half of one, hence
    // the tolerance of 1.
    EXPECT_NEAR(centre.x(), viewportCentre().x(), 1.0);
    EXPECT_NEAR(centre.y(), viewportCentre().y(), 1.0);
    EXPECT_FALSE(scrollView.horizontalScrollBar()->isVisible());

    const QPointF origin = view->boundsOrigin();
    // Centring must depend on sizes alone. If it built on the previous origin, repeating it or
    // zooming there and back would shift the picture.
    for (int i = 0; i < 3; ++i)
        view->adobtPositionToCenter();
    view->setScaleFactor(2);
    view->setScaleFactor(1);
    EXPECT_EQ(view->boundsOrigin(), origin);
}

TEST_F(TwoDScrollView, ZoomKeepsThePointInTheMiddleOfTheVisibleArea)
{
    document.srcImageValue = pictureOf(solidImage(400, 300, Qt::red));
    view->setScaleFactor(1);
    EXPECT_TRUE(scrollView.horizontalScrollBar()->isVisible());
    EXPECT_EQ(view->boundsOrigin(), QPointF(0, 0)); // a picture filling the area is not offset
    scrollView.horizontalScrollBar()->setValue(100);
    scrollView.verticalScrollBar()->setValue(40);
    // Taken before the zoom changes: the viewport's corner in view coordinates plus half the
    // viewport gives the picture point now in the middle.
    const QPointF middle = view->mapping().toPicture(QPointF(view->mapFrom(scrollView.viewport(), QPoint(0, 0)))
                                                     + viewportCentre());
    view->setScaleFactor(2);
    EXPECT_EQ(view->size(), QSize(800, 600));
    const QPointF after = inViewport(middle);
    EXPECT_NEAR(after.x(), viewportCentre().x(), 1.0);
    EXPECT_NEAR(after.y(), viewportCentre().y(), 1.0);
}

TEST_F(TwoDScrollView, ResizingTheAreaKeepsTheZoomAndRecentres)
{
    document.srcImageValue = pictureOf(solidImage(100, 50, Qt::red));
    view->setScaleFactor(1.5);
    // The area is resized without touching the view, so the recentring has to come from the area's
    // own resize.
    scrollView.resize(500, 400);
    EXPECT_EQ(view->getScaleFactor(), 1.5);
    const QPointF centre = inViewport(QPointF(50, 25));
    EXPECT_NEAR(centre.x(), viewportCentre().x(), 1.0);
    EXPECT_NEAR(centre.y(), viewportCentre().y(), 1.0);
}

TEST_F(TwoDScrollView, TellsTheViewWhenThePointerEntersAndLeaves)
{
    // The events go to the scroll area, not to the view, so the area has to pass the change on.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&scrollView, &enter);
    EXPECT_TRUE(view->isMouseOverPicture());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&scrollView, &leave);
    EXPECT_FALSE(view->isMouseOverPicture());
}

} // namespace
