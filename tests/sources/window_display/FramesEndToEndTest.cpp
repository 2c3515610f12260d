// Masks, mask frames and borders as a new user meets them on a real display: the frames
// panel opened, a picture of each kind chosen and seen on the picture, and the framed
// picture exported as a PNG file.
#include "WindowTestSupport.h"

#include "BitmapDrawing.h"
#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CEPictCatalog.h"
#include "ui_Document.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

QImage shownPicture(CEWindowController& controller)
{
    if (controller.pictureView() == controller.editorGLView())
        return controller.editorGLView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    return controller.editorView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

bool isLightGrey(QRgb pixel)
{
    return qRed(pixel) > 170 && std::abs(qRed(pixel) - qGreen(pixel)) < 12
        && std::abs(qRed(pixel) - qBlue(pixel)) < 12;
}

void screenshot(QMainWindow* window, const char* name)
{
    const QByteArray folder = qgetenv("LUMITROPE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    window->grab().save(
        QDir(QString::fromLocal8Bit(folder)).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

class FramesEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        controller->mainWindow()->resize(1180, 760);
        controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->mainWindow()));
    }

    // Steps through the category pop-up with the keyboard until it shows `category`.
    void chooseCategory(const QString& category)
    {
        QComboBox* popUp = controller->ui().borderPopUpButton;
        popUp->setFocus();
        const int wanted = popUp->findData(category);
        ASSERT_GE(wanted, 0);
        for (int step = 0; step < 12 && popUp->currentIndex() != wanted; ++step)
            QTest::keyClick(popUp, popUp->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(popUp->currentData().toString(), category);
    }

    void clickCell(int row, int column)
    {
        CEPictCatalog* catalog = controller->maskCatalogMatrix();
        catalog->scrollCellToVisible(row, column);
        QTest::mouseClick(
            catalog, Qt::LeftButton, {}, catalog->cellFrameAtRow(row, column).center().toPoint());
        QTest::qWait(50);
    }

    // What the view shows at a point of the picture (picture units, y up).
    QRgb shownAt(const QPointF& point)
    {
        const QImage shown = shownPicture(*controller);
        const QSizeF picture = window->document->srcImage()->size();
        const double zoom = controller->pictureView()->getScaleFactor();
        const QPointF centre(shown.width() / 2.0, shown.height() / 2.0);
        const QPoint at(
            (centre + QPointF(point.x() - picture.width() / 2, picture.height() / 2 - point.y()) * zoom)
                .toPoint());
        return shown.pixel(at);
    }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    CEWindowController* controller = nullptr;
};

TEST_F(FramesEndToEndTest, NewUserLaysAMaskAMaskFrameAndABorderAndExportsTheFramedPicture)
{
    CEDocument& document = *window->document;
    ASSERT_TRUE(document.image());
    const QSizeF picture = document.image()->size();
    const QRgb background = environment.preferencesController->backgroundColor().rgb();
    const QPointF middle(picture.width() / 2, picture.height() / 2);
    const QPointF corner(picture.width() * 0.02, picture.height() * 0.98);
    const QRgb fishMiddle = shownAt(middle);
    const QRgb fishCorner = shownAt(corner);
    ASSERT_GT(distance(fishCorner, background), 40);

    // The panel is closed and opened again with its button.
    // The panel slides out and in again with its button; the picture area takes its room.
    QToolButton* toggle = controller->ui().maskToggleButton;
    const int pictureArea = controller->ui().pictureTabView->width();
    const int panel = controller->ui().maskContainerView->width();
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(controller->ui().maskContainerView->isVisible());
    QApplication::processEvents();
    EXPECT_GE(controller->ui().pictureTabView->width(), pictureArea + panel);
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(controller->ui().maskContainerView->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(controller->ui().maskContainerView->width(), panel);
    EXPECT_EQ(controller->ui().pictureTabView->width(), pictureArea);

    // A mask: "Circle" keeps the middle and cuts the corners away.
    chooseCategory(QStringLiteral("Masks"));
    clickCell(1, 0);
    EXPECT_EQ(document.maskFullName(), QStringLiteral("Circle.png"));
    EXPECT_FALSE(document.maskIsFrame());
    EXPECT_LT(distance(shownAt(middle), fishMiddle), 30);
    EXPECT_LT(distance(shownAt(corner), background), 30);
    screenshot(controller->mainWindow(), "frames-1-mask");

    // A mask frame: a soft edge, the middle kept.
    chooseCategory(QStringLiteral("Border Masks"));
    clickCell(0, 0);
    EXPECT_FALSE(document.maskIsFrame());
    EXPECT_FALSE(document.maskFullName().isEmpty());
    EXPECT_LT(distance(shownAt(middle), fishMiddle), 30);
    EXPECT_LT(distance(shownAt(QPointF(1, picture.height() - 1)), background), 40);
    screenshot(controller->mainWindow(), "frames-2-mask-frame");

    // A border: light grey art round the picture, the picture in its opening.
    chooseCategory(QStringLiteral("Borders"));
    clickCell(0, 0);
    ASSERT_TRUE(document.maskIsFrame());
    ASSERT_TRUE(document.maskImage());
    const QRectF fit = getFitRect(document.maskImage()->size(), picture);
    const QPointF band(fit.x() + fit.width() * 0.03, fit.center().y());
    EXPECT_TRUE(isLightGrey(shownAt(band))) << std::hex << shownAt(band);
    const QRgb opening = shownAt(fit.center());
    EXPECT_FALSE(isLightGrey(opening));
    EXPECT_GT(distance(opening, background), 40);
    screenshot(controller->mainWindow(), "frames-3-border");

    // Exported as PNG, the file holds the frame round the picture.
    QString error;
    const QByteArray png = document.dataRepresentationOfType(QStringLiteral("public.png"), {}, &error);
    ASSERT_FALSE(png.isEmpty()) << error.toStdString();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("framed.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    const QImage written(path);
    ASSERT_FALSE(written.isNull());
    EXPECT_TRUE(isLightGrey(written.pixel(int(written.width() * 0.03), written.height() / 2)));
    EXPECT_FALSE(isLightGrey(written.pixel(written.width() / 2, written.height() / 2)));
    EXPECT_EQ(qAlpha(written.pixel(written.width() / 2, written.height() / 2)), 255);
}

} // namespace
