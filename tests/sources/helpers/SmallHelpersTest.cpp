/*
 * Exercises small independent helpers for lists, rectangles, colour names, file paths, tree views,
 * points, vectors, zoom steps and a size warning. The tests share no state, and each builds what
 * it needs on the spot: a temporary folder, an item model, a painter on an image or a window. Most
 * expectations pin edge cases, such as empty rectangles, missing components, names in the wrong
 * case, transforms without an inverse and sizes that are not finite.
 */
#include "ArrayAdditions.h"
#include "ColorNames.h"
#include "DrawingAdditions.h"
#include "OutlineAdditions.h"
#include "PathAdditions.h"
#include "SizeLimitAlert.h"
#include "VectorAdditions.h"
#include "ZoomStep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

TEST(ArrayAdditions, RemovesEveryExcludedElement)
{
    const QStringList list { "a", "b", "a", "c" };
    // Each occurrence of an excluded value goes, and the remaining elements keep their order.
    EXPECT_EQ(
        LMAdditional::arrayWithoutObjectsInArray(list, QStringList { "a" }), (QStringList { "b", "c" }));
    EXPECT_EQ(LMAdditional::arrayWithoutObjectsInArray(list, QStringList {}), list);
    // Variants are compared by value: 2 is removed, but 2.5 is not taken for it.
    const QVariantList numbers { 1, 2.5, "x", 2 };
    EXPECT_EQ(LMAdditional::arrayWithoutObjectsInArray(numbers, QVariantList { 2, "x" }),
        (QVariantList { 1, 2.5 }));
}

TEST(ArrayAdditions, UnionBoundsKeepsEmptyRectangles)
{
    EXPECT_EQ(LMAdditional::unionBounds(QList<QRectF> {}), QRectF(0, 0, 0, 0));
    // The empty rectangle still counts as a point: x runs from -2 to 15 and y from 10 to 30, hence
    // 17 x 20. QRectF::united would skip a rectangle of no width and height, so it can't be used
    // alone here.
    EXPECT_EQ(LMAdditional::unionBounds(QList<QRectF> { QRectF(10, 10, 5, 5), QRectF(-2, 30, 0, 0) }),
        QRectF(-2, 10, 17, 20));
    const QVariantList boxed { QRectF(1, 2, 3, 4), QRectF(5, -1, 1, 1) };
    // Boxed rectangles follow the same rule: x spans 1 to 6 and y spans -1 to 6.
    EXPECT_EQ(LMAdditional::unionBounds(boxed), QRectF(1, -1, 5, 7));
    EXPECT_EQ(LMAdditional::maxX(boxed[0]), 4);
    EXPECT_EQ(LMAdditional::maxY(boxed[0]), 6);
    EXPECT_EQ(LMAdditional::minY(boxed[1]), -1);
    // A variant that holds no rectangle has all its edges at 0.
    EXPECT_EQ(LMAdditional::minX(QVariant()), 0);
    EXPECT_EQ(LMAdditional::maxY(QVariant(7)), 0);
}

TEST(ColorNames, LooksNamesUpInListOrder)
{
    struct Case {
        const char* name;
        QColor color;
    };
    // Both spaced names and names ending in "Color" are known. The clear colour is a valid result
    // with alpha 0, which keeps it apart from the invalid colour returned for an unknown name.
    const Case cases[] = {
        { "Blue", QColor(0, 0, 255) },
        { "whiteColor", QColor(255, 255, 255) },
        { "blackColor", QColor(0, 0, 0) },
        { "clearColor", QColor(0, 0, 0, 0) },
        { "Sea Foam", QColor(0, 255, 128) },
        { "Brown", QColor(153, 102, 51) },
        { "textColor", QColor(0, 0, 0) },
        { "windowBackgroundColor", QColor(237, 237, 237) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LMAdditional::colorFromString(QString::fromLatin1(c.name)), c.color) << c.name;
    // Matching is exact, including case: "Blue" is known but "blue" is not.
    for (const char* unknown : { "", "blue", "WhiteColor", "noSuchColor", "Sea foam" })
        EXPECT_FALSE(LMAdditional::colorFromString(QString::fromLatin1(unknown)).isValid()) << unknown;
}

TEST(PathAdditions, UniquePathCountsUpFromOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A failed assertion here leaves only the lambda, not the test. The file closes when it goes
    // out of scope and remains in the folder, empty.
    const auto touch = [&dir](const char* name) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(LMAdditional::uniquePathForPath(dir.filePath("a.png")), dir.filePath("a.png"));
    touch("a.png");
    touch("a-1.png");
    touch("notes");
    touch(".hidden");
    touch("pack.tar.gz");
    // The first free number is taken: a.png and a-1.png exist, so the answer is a-2.png.
    EXPECT_EQ(LMAdditional::uniquePathForPath(dir.filePath("a.png")), dir.filePath("a-2.png"));
    EXPECT_EQ(LMAdditional::uniquePathForPath(dir.filePath("notes")), dir.filePath("notes-1"));
    // A leading dot does not start an extension, so the number goes at the end. In the next check
    // only the last extension counts, which puts the number before ".gz".
    EXPECT_EQ(LMAdditional::uniquePathForPath(dir.filePath(".hidden")), dir.filePath(".hidden-1"));
    EXPECT_EQ(LMAdditional::uniquePathForPath(dir.filePath("pack.tar.gz")), dir.filePath("pack.tar-1.gz"));
    // A folder counts as something that exists.
    QDir(dir.path()).mkdir("folder");
    EXPECT_EQ(LMAdditional::uniquePathForPath(dir.filePath("folder")), dir.filePath("folder-1"));
}

TEST(OutlineAdditions, ExpandAllOpensOneLevel)
{
    QStandardItemModel model;
    auto* first = new QStandardItem("Blur");
    auto* nested = new QStandardItem("Group");
    nested->appendRow(new QStandardItem("Member"));
    first->appendRow(nested);
    model.appendRow(first);
    // This leaf sits between two parents, so the helper must carry on past a row without children
    // to reach the third.
    model.appendRow(new QStandardItem("Crop")); // nothing to expand
    auto* third = new QStandardItem("Color");
    third->appendRow(new QStandardItem("Hue"));
    model.appendRow(third);

    QTreeView outline;
    outline.setModel(&model);
    LMAdditional::expandAll(&outline);
    EXPECT_TRUE(outline.isExpanded(first->index()));
    EXPECT_TRUE(outline.isExpanded(third->index()));
    // The nested group has a child of its own and still stays closed, which shows that the helper
    // does not descend.
    EXPECT_FALSE(outline.isExpanded(nested->index()));
    LMAdditional::expandAll(nullptr);
}

TEST(DrawingAdditions, PrettyPointSnapsToPixelCentres)
{
    // The point is mapped to the device, moved to the centre of the pixel that holds it, and
    // mapped back. Rounding is downwards, so -0.2 lies in pixel -1 and snaps to -0.5.
    EXPECT_EQ(LMAdditional::prettyPoint(QPointF(3.2, 7.9), QTransform()), QPointF(3.5, 7.5));
    EXPECT_EQ(LMAdditional::prettyPoint(QPointF(-0.2, 0), QTransform()), QPointF(-0.5, 0.5));
    // At a zoom of 2 the device pixel (6, 15) holds (3.2, 7.9); its centre is (3.25, 7.75).
    EXPECT_EQ(LMAdditional::prettyPoint(QPointF(3.2, 7.9), QTransform::fromScale(2, 2)), QPointF(3.25, 7.75));
    // A scale of 0 has no inverse to map back with, so the point is returned unchanged.
    EXPECT_EQ(LMAdditional::prettyPoint(QPointF(3.2, 7.9), QTransform::fromScale(0, 1)), QPointF(3.2, 7.9));

    QImage canvas(20, 20, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&canvas);
    painter.translate(0.3, 0);
    EXPECT_EQ(LMAdditional::currentTransform(painter), QTransform::fromTranslate(0.3, 0));
    // The painter's shift puts x = 1 at device 1.3. The centre there is 1.5, and taking off the
    // 0.3 again gives 1.2.
    const QPointF snapped = LMAdditional::prettyPoint(QPointF(1, 1), painter);
    EXPECT_NEAR(snapped.x(), 1.2, 1e-12);
    EXPECT_NEAR(snapped.y(), 1.5, 1e-12);
}

TEST(DrawingAdditions, CenterForImageSize)
{
    // The middle of the size is sent through the transform: (50, 25) doubled and moved by (10, -5)
    // is (110, 45).
    EXPECT_EQ(LMAdditional::centerForImageSize(QTransform(), QSizeF(100, 50)), QPointF(50, 25));
    EXPECT_EQ(
        LMAdditional::centerForImageSize(QTransform(2, 0, 0, 2, 10, -5), QSizeF(100, 50)), QPointF(110, 45));
}

TEST(VectorAdditions, PointsAndComponents)
{
    // Components after the second are ignored, and absent ones read as 0.
    EXPECT_EQ(LMAdditional::pointValue(CIVector{3, 4, 5}), QPointF(3, 4));
    EXPECT_EQ(LMAdditional::pointValue(CIVector{}), QPointF(0, 0));

    CIVector vector{1, 2};
    const CIVector before = vector;
    LMAdditional::setValue(vector, 9, 1);
    EXPECT_EQ(vector, (CIVector{1, 9}));
    EXPECT_EQ(before, (CIVector{1, 2})); // an earlier copy keeps its value
    // Indexes outside the vector are ignored; they neither grow it nor change a component.
    LMAdditional::setValue(vector, 7, 2);
    LMAdditional::setValue(vector, 7, -1);
    EXPECT_EQ(vector, (CIVector{1, 9}));
}

TEST(ZoomStep, StepsGrowWithThePictureSizeAndStayBounded)
{
    struct Case {
        QSizeF size;
        bool gesture;
        double step;
    };
    // For the same picture a gesture gives a smaller step, 4 against 14 at 1000 x 600. Steps are
    // whole numbers and stop at 300; empty, negative, NaN and infinite sizes give 0.
    const Case cases[] = {
        { { 1000, 600 }, true, 4 },
        { { 1000, 600 }, false, 14 },
        { { 100, 50 }, false, 1 },
        { { 100, 50 }, true, 0 }, // small pictures: a pinch is below one slider position
        { { 4100, 3000 }, false, 63 },
        { { 0, 0 }, false, 0 },
        { { -50, 10 }, false, 0 },
        { { 1e9, 1e9 }, false, 300 },
        { { NAN, 10 }, true, 0 },
        { { INFINITY, 10 }, false, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomInStep(c.size, c.gesture), c.step) << c.size.width() << "x" << c.size.height();
}

TEST(SizeLimitAlert, ShowsTheLimitAsASheet)
{
    QWidget window;
    // The call returns while the box is still open, so the test can look at it and press its
    // button. The guarded pointer turns null once the box is deleted.
    QPointer<QMessageBox> box = pictureSetSizeOverflowAlertSheet(&window, 16000);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), QStringLiteral("Set the width and height to a value between 0 and 16000."));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Size Limit"));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->buttons().size(), 1);
    box->buttons().first()->click();
    // Deletion is only queued by the click and no event loop runs here, so the queue is emptied by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box);
}

} // namespace
