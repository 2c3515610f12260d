// The generated panel in the window, on the real engine and its whole catalogue: every effect
// without a fixed layout gets a control for each input it can edit, and every control, used,
// changes that input and runs the preview again.
#include "WindowTestSupport.h"

#include "CIFPopUpImageView.h"
#include "CatalogKeys.h"
#include "ui_Document.h"

#include "imaging/CIColor.h"
#include "imaging/CIVector.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/Stepper.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The catalogue's effects whose panel is built from their inputs.
QStringList generatedPanelEffects(const CIFMain& engine)
{
    QStringList names;
    // The tag is passed beside the entry because a grouped member may have to take its tag from
    // the group, which the member's own map does not show.
    const auto take = [&](const QVariantMap& entry, int tag) {
        if (tag == 50)
            names << entry.value(CIFKey::filterIdentifier).toString();
    };
    for (const QVariant& category : engine.CIFAllFilterDescriptors())
        for (const QVariant& item : category.toMap().value(CIFKey::filterList).toList()) {
            const QVariantMap entry = item.toMap();
            if (entry.contains(CIFKey::descList)) {
                // A group is replaced by its members and is not listed itself. A member without a
                // tag takes the group's: in a group tagged 50, an untagged member is taken and one
                // tagged otherwise is left out.
                for (const QVariant& member : entry.value(CIFKey::descList).toList())
                    take(member.toMap(), member.toMap().value(CIFKey::tag, entry.value(CIFKey::tag)).toInt());
            } else {
                take(entry, entry.value(CIFKey::tag).toInt());
            }
        }
    return names;
}

// A window on the real engine with the program's own catalogue.
struct RealEngineWindow {
    // The document owns the controller after the move. Both are built on objects the environment
    // holds, so the environment has to outlive this struct; the tests declare it first for that
    // reason.
    explicit RealEngineWindow(WindowEnvironment& environment)
        : document(std::make_unique<CEDocument>(*environment.preferences))
    {
        auto window = std::make_unique<CEWindowController>(std::make_unique<CIFMain>(),
            environment.preferences.get(), environment.preferencesController.get());
        // The plain pointer has to be taken before the move, which leaves the local owner empty.
        controller = window.get();
        document->addWindowController(std::move(window));
    }
    std::unique_ptr<CEDocument> document;
    CEWindowController* controller = nullptr;
};

// A control names its input in "representedObject", either as a plain string or as a list whose
// first item is the key. An empty list or a missing property gives an empty string.
QString inputOf(const QWidget* control)
{
    const QVariant key = control->property("representedObject");
    return key.metaType() == QMetaType::fromType<QString>() ? key.toString() : key.toList().value(0).toString();
}

// Moves one control to a new value as the user would and tells its handler.
bool use(QWidget* control, CEWindowController& controller)
{
    // The order of the casts matters: a ColorWell is a push button too, so the plain QPushButton
    // branch has to come after the wells or a well would be handled as the Open button.
    if (auto* slider = qobject_cast<DoubleSlider*>(control)) {
        const double before = slider->doubleValue();
        // The slider goes to 70% of its range, or to 20% if it already stood there, so that the
        // value really changes. On a range of 0 to 10 that is 7, or 2 when it was 7 before.
        slider->setDoubleValue(slider->minValue() + 0.7 * (slider->maxValue() - slider->minValue()));
        if (slider->doubleValue() == before)
            slider->setDoubleValue(slider->minValue() + 0.2 * (slider->maxValue() - slider->minValue()));
        emit slider->edited();
    } else if (auto* stepper = qobject_cast<Stepper*>(control)) {
        stepper->setDoubleValue(stepper->minValue() + 0.3 * (stepper->maxValue() - stepper->minValue()));
        emit stepper->edited();
    } else if (auto* field = qobject_cast<FormattedNumberField*>(control)) {
        // The field goes up by 3 from its present number, and an empty field counts as 0 and
        // becomes 3.
        field->setDoubleValue(field->number().value_or(0) + 3);
        emit field->edited();
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->click();
    } else if (auto* well = qobject_cast<ColorWell*>(control)) {
        // The colour is sent while this well is the active one. Deactivating it afterwards keeps a
        // later colour from being meant for this well as well.
        well->activate();
        controller.changeColor(QColor(10, 200, 30));
        well->deactivate();
    } else if (auto* pictureWell = qobject_cast<CIFPopUpImageView*>(control)) {
        // A picture the user gave the well (a pick, drop or paste).
        pictureWell->setImage(filledPicture(QSize(12, 9), Qt::magenta));
        emit pictureWell->edited();
    } else if (auto* open = qobject_cast<QPushButton*>(control)) {
        // The Open button's panel, answered with a picture file.
        static QTemporaryDir folder;
        // The folder is static, so the picture file is written on the first call and used again by
        // later ones.
        const QString path = folder.filePath(QStringLiteral("chosen.png"));
        if (!QFileInfo::exists(path))
            filledPicture(QSize(10, 10), Qt::cyan)->renderedImage().save(path);
        // The panel itself once (it is slow to make); after that its answer alone.
        static bool panelSeen = false;
        // The exchange returns the old flag while setting it, so the first Open button goes
        // through the real panel and later ones call its end handler directly. The answer 1 equals
        // QDialog::Accepted.
        if (std::exchange(panelSeen, true)) {
            controller.openAdditionalImagePanelDidEnd(1, path, open);
        } else {
            open->click();
            // This relies on the click returning while the panel is still open. If no panel is
            // found the result is false, which stops the calling test at its assertion.
            auto* panel = controller.mainWindow()->findChild<QFileDialog*>();
            if (!panel)
                return false;
            panel->selectFile(path);
            // QFileDialog makes accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(panel)->accept();
            // Deferred deletions are not carried out by processEvents() here, so they are
            // delivered by hand. A panel left waiting for deletion could otherwise still be found
            // as a child of the window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } else {
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

TEST(GeneratedPanelTest, EveryGeneratedControlOfTheCatalogueDrivesItsInput)
{
    WindowEnvironment environment;
    RealEngineWindow window(environment);
    CEWindowController& controller = *window.controller;
    CIFMain& engine = controller.engine();
    const QStringList effects = generatedPanelEffects(engine);
    // Without a lower limit an empty list would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_GE(effects.size(), 10);

    for (const QString& name : effects) {
        SCOPED_TRACE(name.toStdString());
        controller.selectFilterWithIdentifier(name);
        ASSERT_EQ(controller.filterName(), name);
        ASSERT_TRUE(controller.attributes());
        const QStringList keys = engine.CIFQueryInputKeysForFilter(name).value_or(QStringList());
        const QVariantMap descriptions = engine.CIFQueryAttributesForFilter(name).value_or(QVariantMap());

        // Only direct children are taken, so the inner widgets of a compound control are not
        // mistaken for controls of the panel.
        const QList<QWidget*> controls
            = controller.ui().filterGeneratedControlsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QSet<QString> shown;
        for (QWidget* control : controls) {
            if (!control->property("action").isValid())
                continue; // labels
            const QString input = inputOf(control);
            shown.insert(input);
            // The old value is read again for each control. Several controls may share one input,
            // and each has to change what the one before it left there.
            const QVariant before = controller.attributes()->value(input);
            ASSERT_TRUE(use(control, controller)) << control->metaObject()->className();
            const QVariant after = controller.attributes()->value(input);
            // Validity is checked too, since a value that had vanished from the attributes would
            // also differ from the old one.
            EXPECT_TRUE(after.isValid() && after != before)
                << input.toStdString() << " not changed by " << control->metaObject()->className();
            // Only a slider with a plain string key is compared as one number. With a list key the
            // input need not be a single number.
            if (auto* slider = qobject_cast<DoubleSlider*>(control);
                slider && control->property("representedObject").metaType() == QMetaType::fromType<QString>()) {
                EXPECT_DOUBLE_EQ(after.toDouble(), slider->doubleValue());
            }
        }
        // Every number, vector, colour and transform input has its controls.
        bool transformSeen = false;
        // This pass goes the other way, from the engine's keys to the controls, and so finds
        // inputs that got no control. Only the first transform input is required to have one: the
        // exchange is reached for transforms alone, and gives true for the first and false for the
        // rest.
        for (const QString& key : keys) {
            const QString kind = descriptions.value(key).toMap().value(QStringLiteral("CIAttributeClass")).toString();
            const bool editable = kind == QLatin1String("NSNumber") || kind == QLatin1String("CIColor")
                || (kind == QLatin1String("CIVector") && key != QLatin1String("inputExtent"))
                || (kind == QLatin1String("NSAffineTransform") && !std::exchange(transformSeen, true));
            if (kind == QLatin1String("CIImage") && key != QLatin1String("inputImage")) {
                EXPECT_TRUE(controller.attributes()->value(key).canConvert<PicturePtr>())
                    << key.toStdString() << " has no picture";
            }
            if (editable) {
                EXPECT_TRUE(shown.contains(key)) << key.toStdString() << " has no control";
            }
        }
    }
}

TEST(GeneratedPanelTest, RememberedValuesComeBackAndTheOldPanelGoes)
{
    WindowEnvironment environment;
    RealEngineWindow window(environment);
    CEWindowController& controller = *window.controller;
    const QStringList effects = generatedPanelEffects(controller.engine());
    ASSERT_GE(effects.size(), 2);
    QWidget* view = controller.ui().filterGeneratedControlsView;

    // The first effect with a number row: a value the user set is there again next time.
    QString chosen;
    DoubleSlider* slider = nullptr;
    // The inner break leaves only the search among the sliders, so the second test on the pointer
    // is what ends the search over the effects and keeps the chosen effect's panel selected.
    for (const QString& name : effects) {
        controller.selectFilterWithIdentifier(name);
        for (DoubleSlider* candidate : view->findChildren<DoubleSlider*>(Qt::FindDirectChildrenOnly))
            if (candidate->property("representedObject").metaType() == QMetaType::fromType<QString>()) {
                chosen = name;
                slider = candidate;
                break;
            }
        if (slider)
            break;
    }
    ASSERT_TRUE(slider);
    // The key and the value are copied now, because the slider may no longer exist once another
    // effect is selected.
    const QString key = slider->property("representedObject").toString();
    use(slider, controller);
    const double value = slider->doubleValue();

    const QString other = effects.first() == chosen ? effects.last() : effects.first();
    controller.selectFilterWithIdentifier(other);
    // The old pointer is only compared and never followed, as its slider may already be deleted.
    for (QWidget* control : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_NE(control, slider) << "the old panel is gone";

    controller.selectFilterWithIdentifier(chosen);
    EXPECT_DOUBLE_EQ(controller.attributes()->value(key).toDouble(), value);
    bool found = false;
    for (DoubleSlider* again : view->findChildren<DoubleSlider*>(Qt::FindDirectChildrenOnly))
        if (again->property("representedObject") == key) {
            found = true;
            EXPECT_DOUBLE_EQ(again->doubleValue(), value);
        }
    // The loop alone would pass if no slider had the key, so finding one is checked separately.
    EXPECT_TRUE(found);
}

} // namespace
