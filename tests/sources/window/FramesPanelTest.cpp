// The frames and masks panel: choosing categories and pictures, what each lays on the
// document, the frame-only turns, and the cell remembered per category.
#include "WindowTestSupport.h"

#include "CEPictCatalog.h"
#include "EditorNotifications.h"
#include "IImageEditorView.h"
#include "foundation/NotificationCenter.h"
#include "widgets/ColorPanel.h"
#include "widgets/ColorWell.h"
#include "ui_Document.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

class FramesPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
        document->setImage(filledPicture(QSize(400, 300), Qt::green));
        controller->setImage(document->image());
    }

    // Chooses a category in the pop-up as the user does.
    void chooseCategory(const QString& category)
    {
        QComboBox* popUp = controller->ui().borderPopUpButton;
        const int index = popUp->findData(category);
        ASSERT_GE(index, 0) << category.toStdString();
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
    }

    void clickCell(int row, int column)
    {
        CEPictCatalog* catalog = controller->maskCatalogMatrix();
        QTest::mouseClick(
            catalog, Qt::LeftButton, {}, catalog->cellFrameAtRow(row, column).center().toPoint());
    }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
};

TEST_F(FramesPanelTest, CategoriesLayMasksOrFramesOnThePicture)
{
    QComboBox* popUp = controller->ui().borderPopUpButton;
    QStringList categories;
    for (int i = 0; i < popUp->count(); ++i)
        categories << popUp->itemData(i).toString();
    EXPECT_EQ(categories,
        (QStringList { "Borders", "Frames", "Paintable Frames", "Border Masks", QString(), "Masks" }));

    struct Case {
        QString category;
        bool frame, border, vector;
        int pointing;
        QString strip;
    };
    const Case cases[] = {
        { "Masks", false, false, false, pointingSelection, "masks" },
        { "Border Masks", false, false, false, pointingSelection, "masks" },
        { "Borders", true, true, false, pointingBorder, "borders" },
        { "Frames", true, false, false, pointingBorder, "frames" },
        { "Paintable Frames", true, true, true, pointingBorder, "vectorFrames" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString());
        chooseCategory(c.category);
        clickCell(0, 1);
        const QString cell = controller->maskCatalogMatrix()->selectedImageName();
        ASSERT_FALSE(cell.isEmpty());
        ASSERT_NE(document->maskImage(), nullptr);
        EXPECT_EQ(document->maskIsFrame(), c.frame);
        EXPECT_EQ(document->frameIsBorder(), c.border);
        if (c.border) {
            EXPECT_EQ(document->frameIsVector(), c.vector);
        }
        // The click leaves the catalog focused (pointing at the frame); laying the picture on
        // by name sets the mode of its kind.
        EXPECT_EQ(controller->pointingMode(), pointingBorder);
        controller->maskImageWithImageNamed(cell);
        EXPECT_EQ(controller->pointingMode(), c.pointing);
        EXPECT_EQ(document->maskFullName(), cell);
        EXPECT_EQ(document->maskTransformState(), 0);
        EXPECT_TRUE(controller->ui().maskImageButton->isChecked());
        EXPECT_EQ(CEWindowController::selectedIdentifier(controller->ui().bordersTabView), c.strip);
        const QString base = QFileInfo(cell).completeBaseName();
        EXPECT_EQ(document->maskName(), c.frame ? base : "FULLSIZE_" + base);
        // A plain mask cuts the preview out: the corner of the picture goes.
        if (!c.frame) {
            const QImage preview = bitmapOf(document->filterImage());
            EXPECT_EQ(qAlpha(preview.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(preview.pixel(200, 150)), 255);
        }
    }
    // The mask button takes the picture off.
    controller->maskImageButton(false);
    EXPECT_EQ(document->maskImage(), nullptr);
    EXPECT_FALSE(document->maskIsFrame());
}

TEST_F(FramesPanelTest, FourQuarterTurnsReloadTheFrameUnturned)
{
    chooseCategory("Frames");
    clickCell(0, 0);
    const QSizeF unturned = document->maskImage()->size();
    const BorderMargins margins = controller->borderMargins(1.0);
    controller->rotateRight(1);
    EXPECT_EQ(document->maskTransformState(), 4);
    EXPECT_EQ(document->maskImage()->size(), unturned.transposed());
    // The band that was on the left is now at the top.
    EXPECT_DOUBLE_EQ(controller->borderMargins(1.0).top, margins.left);
    controller->rotateRight(1);
    controller->rotateRight(1);
    EXPECT_EQ(document->maskTransformState(), 12);
    const PicturePtr turnedThrice = document->maskImage();
    controller->rotateRight(1);
    EXPECT_TRUE(controller->isBorderMarginKindNormal());
    EXPECT_EQ(document->maskTransformState(), 0);
    EXPECT_NE(document->maskImage(), turnedThrice);
    EXPECT_EQ(document->maskImage()->size(), unturned);
    EXPECT_EQ(controller->borderMargins(1.0), margins);

    // A turned frame laid on afresh from the catalog (as the mask button does) comes back
    // unturned and is measured unturned.
    controller->rotateLeft(1);
    EXPECT_FALSE(controller->isBorderMarginKindNormal());
    controller->maskImageButton(true);
    EXPECT_TRUE(controller->isBorderMarginKindNormal());
    EXPECT_EQ(document->maskImage()->size(), unturned);
    EXPECT_EQ(controller->borderMargins(1.0), margins);

    // A frame-only mirror changes the state and the kinds; a second one restores both.
    controller->flipHorizontally(1);
    EXPECT_EQ(document->maskTransformState(), 1);
    EXPECT_FALSE(controller->isBorderMarginKindNormal());
    controller->flipHorizontally(1);
    EXPECT_TRUE(controller->isBorderMarginKindNormal());
    EXPECT_EQ(document->maskTransformState(), 0);
}

TEST_F(FramesPanelTest, DraggingMovesThePictureInsideTheFrameAndStopsAtTheOpening)
{
    chooseCategory("Frames");
    clickCell(0, 0);
    ASSERT_EQ(controller->pointingMode(), pointingBorder);
    const QPointF start = controller->borderOrigin();
    const auto drag = [](QObject* sender, QPointF delta) {
        NotificationCenter::defaultCenter().postNotificationName(
            EditorNotifications::originDidChange, sender, { { EditorNotifications::deltaOriginKey, delta } });
    };
    // Another window's view never moves this window's picture.
    QObject elsewhere;
    drag(&elsewhere, QPointF(-5, -5));
    EXPECT_EQ(controller->borderOrigin(), start);
    // Far to the right the picture's left edge stops at the opening's.
    drag(controller->pictureView()->widget(), QPointF(1000, 0));
    EXPECT_DOUBLE_EQ(controller->borderOrigin().x(), controller->borderLimitRect().x());
    EXPECT_DOUBLE_EQ(controller->borderOrigin().y(), start.y());
    // Outside pointing mode 4 a drag leaves the picture where it is.
    controller->setPointingMode(pointingSelection);
    const QPointF placed = controller->borderOrigin();
    drag(controller->pictureView()->widget(), QPointF(-30, -30));
    EXPECT_EQ(controller->borderOrigin(), placed);
}

TEST_F(FramesPanelTest, EachCategoryRemembersItsCell)
{
    chooseCategory("Borders");
    clickCell(1, 1);
    const QString chosen = controller->maskCatalogMatrix()->selectedImageName();
    chooseCategory("Frames");
    clickCell(0, 0);
    EXPECT_TRUE(document->maskName() != QFileInfo(chosen).completeBaseName());
    chooseCategory("Borders");
    EXPECT_EQ(controller->maskCatalogMatrix()->selectedImageName(), chosen);
    // The mask button is on, so the remembered picture goes on again.
    EXPECT_EQ(document->maskFullName(), chosen);
    EXPECT_EQ(document->maskName(), QFileInfo(chosen).completeBaseName());
}

TEST_F(FramesPanelTest, MasksOfAnotherShapeAreTurnedUnlessTheirDescriptionForbidsIt)
{
    const struct {
        QSize picture;
        QString name;
        bool turned;
    } cases[] = {
        { QSize(700, 500), "FULLSIZE_Wide", true }, // 2.0 against 1.4
        { QSize(700, 500), "FULLSIZE_Arch Window", false }, // "autoRotate" NO
        { QSize(800, 500), "FULLSIZE_Wide", false }, // 2.0 against 1.6
    };
    for (const auto& c : cases) {
        document->setImage(filledPicture(c.picture, Qt::green));
        QImage grey(400, 200, QImage::Format_Grayscale8);
        grey.fill(255);
        controller->maskImageWithImage(Picture::fromImage(grey), false, c.name);
        EXPECT_EQ(document->maskImage()->size(), c.turned ? QSizeF(200, 400) : QSizeF(400, 200))
            << c.name.toStdString() << " " << c.picture.width();
        EXPECT_EQ(controller->pointingMode(), pointingSelection);
    }
}

// The most opaque pixel of a frame's prepared (tinted) picture: a pixel of its drawn art.
QPoint mostOpaquePixel(const QImage& image)
{
    QPoint best;
    int alpha = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > alpha) {
                alpha = qAlpha(image.pixel(x, y));
                best = QPoint(x, y);
            }
    return best;
}

TEST_F(FramesPanelTest, AColourPickedInAFrameWellTintsTheFrameOnly)
{
    ColorPanel& panel = ColorPanel::sharedColorPanel();
    chooseCategory("Borders");
    clickCell(0, 1);
    ASSERT_TRUE(document->maskIsFrame());
    const QImage grey = bitmapOf(document->maskFilterImage());
    const QPoint art = mostOpaquePixel(grey);
    ASSERT_GT(qAlpha(grey.pixel(art)), 200);
    EXPECT_NEAR(qRed(grey.pixel(art)), qBlue(grey.pixel(art)), 2); // the light grey tint

    for (QPushButton* well : { controller->ui().borderColorWell, controller->ui().borderColorWell4 }) {
        SCOPED_TRACE(well->objectName().toStdString());
        QTest::mouseClick(well, Qt::LeftButton);
        const QColor red = well == controller->ui().borderColorWell ? QColor(255, 0, 0) : QColor(200, 0, 0);
        panel.pickColor(red);
        EXPECT_EQ(document->tintColor(), red);
        const QImage tinted = bitmapOf(document->maskFilterImage());
        ASSERT_EQ(tinted.size(), grey.size());
        EXPECT_GT(qRed(tinted.pixel(art)), 150);
        EXPECT_LT(qGreen(tinted.pixel(art)), 30);
        EXPECT_EQ(qAlpha(tinted.pixel(art)), qAlpha(grey.pixel(art)));
        // Both wells show the tint.
        for (QPushButton* each : { controller->ui().borderColorWell, controller->ui().borderColorWell4 }) {
            const auto* swatch = qobject_cast<ColorWell*>(each);
            ASSERT_TRUE(swatch);
            EXPECT_EQ(swatch->color(), red);
        }
        panel.close();
    }

    // With a plain mask laid on, a frame well's colour changes nothing.
    chooseCategory("Masks");
    clickCell(0, 1);
    ASSERT_FALSE(document->maskIsFrame());
    const QImage mask = bitmapOf(document->maskFilterImage());
    QTest::mouseClick(controller->ui().borderColorWell, Qt::LeftButton);
    panel.pickColor(QColor(0, 0, 255));
    EXPECT_EQ(bitmapOf(document->maskFilterImage()), mask);
    panel.close();
}

} // namespace
