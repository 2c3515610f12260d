// A filter whose panel is built from its inputs, used as a new user would on a real display:
// choose it, move one of its sliders with the keyboard and see the picture change.
#include "WindowTestSupport.h"

#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "ui_Document.h"

#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/Stepper.h"

#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

QImage shownPicture(CEWindowController& controller)
{
    if (controller.pictureView() == controller.editorGLView())
        return controller.editorGLView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    return controller.editorView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The mean grey level difference of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

TEST(GeneratedPanelEndToEndTest, NewUserMovesAGeneratedSliderAndThePreviewFollows)
{
    WindowEnvironment environment;
    TestWindow window(environment);
    CEWindowController& controller = *window.controller;
    controller.mainWindow()->resize(1180, 760);
    controller.mainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.mainWindow()));

    CWizardTypeTableView* outline = controller.tableView();
    const QModelIndex row = controller.outlineModel().indexOfItem(QStringLiteral("CIVignetteEffect"));
    ASSERT_TRUE(row.isValid());
    outline->scrollTo(row);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(row).center());
    ASSERT_EQ(controller.filterName(), QStringLiteral("CIVignetteEffect"));
    EXPECT_EQ(controller.ui().filterControlsTabView->currentWidget(),
        controller.ui().filterGeneratedControlsView->parentWidget());

    // The radius row is on the page, visible, with its field and stepper.
    DoubleSlider* radius = nullptr;
    for (DoubleSlider* slider :
        controller.ui().filterGeneratedControlsView->findChildren<DoubleSlider*>(Qt::FindDirectChildrenOnly))
        if (slider->property("representedObject") == QStringLiteral("inputRadius"))
            radius = slider;
    ASSERT_TRUE(radius);
    EXPECT_TRUE(radius->isVisible());
    EXPECT_GT(radius->width(), 20);
    const QImage before = shownPicture(controller);

    radius->setFocus();
    QTest::keyClick(radius, Qt::Key_Home);
    QTRY_COMPARE(controller.attributes()->value(QStringLiteral("inputRadius")).toDouble(), radius->minValue());
    QCoreApplication::processEvents();
    const QImage after = shownPicture(controller);
    EXPECT_GT(meanDifference(before, after), 5.0) << "the preview shows the new radius";

    // The row's field and stepper follow the slider.
    for (QWidget* control :
        controller.ui().filterGeneratedControlsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->property("representedObject") != QStringLiteral("inputRadius"))
            continue;
        if (auto* field = qobject_cast<FormattedNumberField*>(control)) {
            EXPECT_DOUBLE_EQ(field->number().value_or(-1), radius->minValue());
        }
        if (auto* stepper = qobject_cast<Stepper*>(control)) {
            EXPECT_DOUBLE_EQ(stepper->doubleValue(), radius->minValue());
        }
    }
}

} // namespace
