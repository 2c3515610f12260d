// The effects' second pictures in the window: the texture, material and brush pop-ups and
// what the preview gets from each, the open panels (chosen, cancelled, refused), and the
// actions that keep a picture in the effect's parameters and the process-wide storage.
#include "WindowTestSupport.h"

#include "CIFBorderlessWindow.h"
#include "CIFContentLibrary.h"
#include "CIFPopUpImageController.h"
#include "CIFPopUpImageView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "ui_Document.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The tag of the "Other..." item, by which the tests find it in the texture and brush pop-ups.
constexpr int otherTag = 100;

// The pop-ups keep two values per item: the catalogue name under the default role and the tag one
// role above it. With nothing selected the item data is invalid and the result is 0.
int selectedTag(const QComboBox* popUp)
{
    return popUp->itemData(popUp->currentIndex(), Qt::UserRole + 1).toInt();
}

class PictureInputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The picture storage is shared by the whole process, so a picture kept by an earlier test
        // would turn up in this window. It has to be cleared before the window is built; TearDown
        // clears it again for the tests that follow.
        CIFContentLibrary::forgetProcessStateForTesting();
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
        ui = &controller->ui();
        // Document and controller each get the picture, as the effects need a source picture to
        // run on.
        document->setImage(filledPicture(QSize(64, 48), Qt::green));
        controller->setImage(document->image());
    }

    void TearDown() override { CIFContentLibrary::forgetProcessStateForTesting(); }

    void choose(const QString& item)
    {
        controller->tableView()->selectIndex(controller->outlineModel().indexOfItem(item));
    }

    // Picks the item at `index` of a pop-up as the user does.
    static void pick(QComboBox* popUp, int index)
    {
        // findData returns -1 for a missing item, so a pop-up without the wanted entry fails here
        // and activated is not emitted.
        ASSERT_GE(index, 0);
        popUp->setCurrentIndex(index);
        // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so the
        // signal that stands for the user's click is sent by hand.
        emit popUp->activated(index);
    }
    static void pickOther(QComboBox* popUp) { pick(popUp, popUp->findData(otherTag, Qt::UserRole + 1)); }

    // Finds a panel by its place in the widget tree, as a child of the main window, and gives null
    // when there is none.
    QFileDialog* openPanel() const { return controller->mainWindow()->findChild<QFileDialog*>(); }

    // Answers the open panel on screen; false when there is none.
    bool answerPanel(const QString& path)
    {
        QFileDialog* panel = openPanel();
        if (!panel || !panel->isVisible())
            return false;
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("Select Image"));
        if (path.isEmpty()) {
            panel->reject();
        } else {
            panel->selectFile(path);
            // QFileDialog declares its accept as protected, so the call goes through the base
            // class, where it is public. It is virtual and still ends in the file dialog's own
            // version.
            static_cast<QDialog*>(panel)->accept(); // QFileDialog's own checks the file
        }
        // No event loop runs between the steps of a test, so a panel given to deleteLater would
        // linger. Deleting it now keeps the next openPanel from finding the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    // QImage::save picks the format from the suffix, so the name decides how the file is written.
    // The folder is removed with the fixture.
    QString pictureFile(const QString& name, const QImage& image)
    {
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // A message box stays a child of the main window until it is deleted, so a test that expects
    // several has to delete each one before looking for the next.
    QMessageBox* message() const { return controller->mainWindow()->findChild<QMessageBox*>(); }
    QVariant parameter(const QString& key) const { return controller->attributes()->value(key); }

    WindowEnvironment environment;
    QTemporaryDir files;
    std::unique_ptr<TestWindow> window;
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
    Ui::Document* ui = nullptr;
};

TEST_F(PictureInputsTest, TheTexturePopUpChoosesTheTextureOfThePreview)
{
    choose(QStringLiteral("LMTestWindowTexture"));
    QComboBox* textures = ui->texturePopUpButton10;
    ASSERT_GE(textures->count(), 3);
    // Taken before the choice, so that the later comparison shows a new run of the effect. It asks
    // for more runs and not for exactly one.
    const int runs = window->engine->filterRuns;
    pick(textures, 1);
    // The item's data is the catalogue name. Asking the engine for that name must give the same
    // picture object that the controller and the effect's parameters hold.
    const PicturePtr second = window->engine->CIFGlassTextureWithName(textures->itemData(1).toString());
    ASSERT_TRUE(second);
    EXPECT_EQ(controller->textureImage(), second);
    EXPECT_EQ(parameter(QStringLiteral("inputTexture")).value<PicturePtr>(), second);
    EXPECT_GT(window->engine->filterRuns, runs);
    // A choice on a fixed layout is not kept for the wells of other panels.
    EXPECT_NE(window->engine->CIFImageStorage().value(QStringLiteral("inputTexture")), second);

    // "Other..." and a picture file: the user's picture is the texture.
    pickOther(textures);
    const QString file
        = pictureFile(QStringLiteral("mine.png"), filledPicture(QSize(20, 10), Qt::red)->renderedImage());
    ASSERT_TRUE(answerPanel(file));
    const PicturePtr mine = controller->customTextureImage();
    ASSERT_TRUE(mine);
    // The size of 20 x 10 identifies the picture as the one just saved to the file.
    EXPECT_EQ(bitmapOf(mine).size(), QSize(20, 10));
    EXPECT_EQ(parameter(QStringLiteral("inputTexture")).value<PicturePtr>(), mine);

    // Cancelling a second panel keeps "Other..." and the user's picture.
    pickOther(textures);
    ASSERT_TRUE(answerPanel(QString()));
    // The second panel was opened from "Other..." while a user's picture was already in place, so
    // Cancel has something to return to. The brush pop-up behaves differently and drops its
    // picture.
    EXPECT_EQ(selectedTag(textures), otherTag);
    EXPECT_EQ(controller->textureImage(), mine);
}

TEST_F(PictureInputsTest, APictureTooLargeOrNoPictureAtAllIsRefusedWithAMessageAndNothingIsLost)
{
    choose(QStringLiteral("LMTestWindowTexture"));
    QComboBox* textures = ui->texturePopUpButton10;
    pickOther(textures);
    ASSERT_TRUE(answerPanel(pictureFile(QStringLiteral("mine.png"), QImage(8, 8, QImage::Format_RGB32))));
    // The accepted picture is kept for comparison: each refusal below must leave this same object
    // in place.
    const PicturePtr mine = controller->customTextureImage();
    ASSERT_TRUE(mine);

    struct Case {
        const char* what;
        QString path;
    };
    // The suffix says PNG but the content is text, so this case is refused for what the file holds
    // and not for its name.
    QFile text(files.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // One pixel over the limit of 16000 and a single row high, with one byte per pixel, so the
    // picture passes the limit while taking about 16 KB.
    QImage wide(16001, 1, QImage::Format_Grayscale8);
    wide.fill(0);
    for (const Case& c : { Case { "wider than 16000 pixels", pictureFile(QStringLiteral("wide.png"), wide) },
             Case { "text named like a picture", text.fileName() } }) {
        pickOther(textures);
        ASSERT_TRUE(answerPanel(c.path)) << c.what;
        QMessageBox* box = message();
        ASSERT_TRUE(box) << c.what;
        // The message must name the file, so the user can tell which choice was refused.
        EXPECT_TRUE(box->text().contains(QFileInfo(c.path).fileName())) << c.what;
        EXPECT_FALSE(box->informativeText().isEmpty()) << c.what;
        // The lookup goes by type, so a box left over from the first case would be found again in
        // the second and hide a missing message.
        delete box;
        EXPECT_EQ(controller->customTextureImage(), mine) << c.what;
        // Both are checked, because the user's picture could survive while the texture in use had
        // changed, or the other way round.
        EXPECT_EQ(controller->textureImage(), mine) << c.what;
    }
}

TEST_F(PictureInputsTest, TheBrushPopUpGivesACatalogueBrushOrTheUsersGreyPictureAsAMask)
{
    QComboBox* brushes = ui->dabsTypePopUpButton;
    ASSERT_GE(brushes->count(), 2);
    pick(brushes, 0);
    // The first two items stand for the catalogue brushes "Stroke 1" and "Stroke 2", in this
    // order.
    EXPECT_EQ(controller->brushImage(), window->engine->CIFBrushWithName(QStringLiteral("Stroke 1")));
    pick(brushes, 1);
    EXPECT_EQ(controller->brushImage(), window->engine->CIFBrushWithName(QStringLiteral("Stroke 2")));

    // A grey picture of the user's: its grey becomes the brush's alpha.
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(200);
    pickOther(brushes);
    ASSERT_TRUE(answerPanel(pictureFile(QStringLiteral("brush.png"), grey)));
    const PicturePtr brush = controller->brushImage();
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush, controller->customBrushImage());
    // The flat grey of 200 comes back as alpha 200. The same value is expected at every pixel, so
    // (1, 1) can stand for the whole brush.
    EXPECT_EQ(qAlpha(brush->renderedImage().pixel(1, 1)), 200);

    // Cancelling the panel drops the user's brush and goes back to the first one.
    pickOther(brushes);
    ASSERT_TRUE(answerPanel(QString()));
    // Unlike the texture pop-up, which keeps the user's picture on Cancel, the brush goes back to
    // item 0, and pop-up and brush must agree on that.
    EXPECT_FALSE(controller->customBrushImage());
    EXPECT_EQ(brushes->currentIndex(), 0);
    EXPECT_EQ(controller->brushImage(), window->engine->CIFBrushWithName(QStringLiteral("Stroke 1")));
}

TEST_F(PictureInputsTest, TheMaterialPopUpGivesTheMaterialOfItsItem)
{
    QComboBox* materials = ui->texturePopUpButton20;
    ASSERT_GE(materials->count(), 2);
    EXPECT_EQ(materials->itemData(0).toString(), QStringLiteral("Sand"));
    pick(materials, 1);
    // As with textures, the item's data is the name under which the engine keeps the material, and
    // the controller must hand out that same object.
    const PicturePtr second = window->engine->CIFShadingMaterialWithName(materials->itemData(1).toString());
    ASSERT_TRUE(second);
    EXPECT_EQ(controller->shadedMaterialImage(), second);
}

TEST_F(PictureInputsTest, PictureActionsOfOtherPanelsDoNothingOnAFixedLayout)
{
    // The inverting effect takes no second picture, so a mask or gradient turning up in its
    // parameters could come only from the actions called below.
    choose(QStringLiteral("CIColorInvert"));
    // The map is held by value, so later changes to the storage do not reach it and the comparison
    // is a real one.
    const CIFImageStorageMap stored = window->engine->CIFImageStorage();
    const int runs = window->engine->filterRuns;
    QObject sender;
    // The actions read the parameter key from this property of their sender, so a bare QObject is
    // enough to stand in for the control.
    sender.setProperty("representedObject", QStringLiteral("inputMaskImage"));
    controller->maskPopUpButton(&sender);
    controller->gradientPopUpButton(&sender);
    EXPECT_FALSE(controller->attributes()->contains(QStringLiteral("inputMaskImage")));
    EXPECT_FALSE(controller->attributes()->contains(QStringLiteral("inputGradientImage")));
    EXPECT_EQ(window->engine->CIFImageStorage(), stored);
    EXPECT_EQ(window->engine->filterRuns, runs);

    // An Open button whose key no picture view of the shown layout has reads nothing.
    QPushButton open;
    open.setProperty("representedObject", QStringLiteral("inputNowhere"));
    controller->additionalImageButton(&open);
    // The panel does open and the file is a readable picture. The unknown key alone stops it, and
    // silently: no parameter and no message.
    ASSERT_TRUE(answerPanel(pictureFile(QStringLiteral("any.png"), QImage(4, 4, QImage::Format_RGB32))));
    EXPECT_FALSE(controller->attributes()->contains(QStringLiteral("inputNowhere")));
    EXPECT_FALSE(message());
}

} // namespace

namespace {

// A window on the program's own catalogue, whose effects take every kind of second picture.
struct CatalogueWindow {
    // Builds the window on a CIFMain of its own, where the other fixture uses the test window's
    // engine with its run counter. The preferences belong to the environment, which therefore has
    // to outlive this object.
    explicit CatalogueWindow(WindowEnvironment& environment)
        : document(std::make_unique<CEDocument>(*environment.preferences))
    {
        auto window = std::make_unique<CEWindowController>(std::make_unique<CIFMain>(),
            environment.preferences.get(), environment.preferencesController.get());
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        // The document owns the controller from then on, so the pointer is good for as long as the
        // document keeps it.
        controller = window.get();
        document->addWindowController(std::move(window));
        document->setImage(filledPicture(QSize(48, 32), Qt::darkGreen));
        controller->setImage(document->image());
    }
    // Looks among the controls generated for the current effect, so the result has to be fetched
    // again after another effect is selected. Null means that the effect has no well for the key.
    CIFPopUpImageView* well(const QString& key) const
    {
        for (auto* well : controller->ui().filterGeneratedControlsView->findChildren<CIFPopUpImageView*>())
            if (well->controlParameterKey() == key)
                return well;
        return nullptr;
    }
    QVariant parameter(const QString& key) const { return controller->attributes()->value(key); }
    // A key that was not stored gives a null picture, which lets the tests compare before and
    // after without checking for its presence.
    PicturePtr stored(const QString& key) const { return controller->engine().CIFImageStorage().value(key); }

    std::unique_ptr<CEDocument> document;
    CEWindowController* controller = nullptr;
};

// Picks the picture at `index` in the well's pop-up, as a click in its grid does.
PicturePtr pickInPopUp(CIFPopUpImageView* well, int index)
{
    CIFPopUpImageController* popUp = well->showPopUp();
    EXPECT_TRUE(popUp);
    // The gtest ASSERT macros need a function returning void, so this one records the failure with
    // EXPECT and returns null by itself.
    if (!popUp)
        return nullptr;
    EXPECT_GT(well->fullImages().size(), index);
    popUp->imageGridView()->selectIndex(index);
    // An index past the end gives a null picture here, so the callers' check of the result also
    // covers a catalogue that is too short.
    return well->fullImages().value(index);
}

class CataloguePictureInputsTest : public ::testing::Test {
protected:
    void SetUp() override { CIFContentLibrary::forgetProcessStateForTesting(); }
    void TearDown() override
    {
        // The pop-ups are top-level windows, so the test looks for them among the application's
        // windows. They are closed and their pending deletion is carried out before the next test
        // starts.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (qobject_cast<CIFBorderlessWindow*>(shown))
                shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CIFContentLibrary::forgetProcessStateForTesting();
    }
    // The windows are local to the test bodies and so are gone before this member is destroyed.
    WindowEnvironment environment;
};

TEST_F(CataloguePictureInputsTest, APickGoesIntoTheParametersAndTheStorageByKind)
{
    CatalogueWindow window(environment);
    struct Case {
        const char* effect;
        const char* key;
        bool stored; // kept for the wells of later panels
    };
    // The cases share one window and run in this order. The blend effect comes twice because it
    // has two wells, and a pick in one must go in under that well's own key.
    for (const Case& c : { Case { "CIGlassDistortion", "inputTexture", true },
             Case { "CIDisplacementDistortion", "inputDisplacementImage", true },
             Case { "CIFShadingFilter", "inputShadingImage", false },
             Case { "CIBlendWithMask", "inputMaskImage", true },
             Case { "CIBlendWithMask", "inputBackgroundImage", true },
             Case { "CIColorMap", "inputGradientImage", true } }) {
        SCOPED_TRACE(c.key);
        window.controller->selectFilterWithIdentifier(QString::fromLatin1(c.effect));
        CIFPopUpImageView* well = window.well(QString::fromLatin1(c.key));
        ASSERT_TRUE(well);
        // The well starts with the picture the effect runs with.
        EXPECT_TRUE(well->image());
        EXPECT_EQ(window.parameter(c.key).value<PicturePtr>(), well->image());
        // Read before the pick, because for the material the storage must come out unchanged,
        // whatever it held.
        const PicturePtr before = window.stored(c.key);

        const PicturePtr picked = pickInPopUp(well, 1);
        ASSERT_TRUE(picked);
        EXPECT_EQ(well->image(), picked);
        EXPECT_EQ(window.parameter(c.key).value<PicturePtr>(), picked);
        // For a stored kind the picked picture is expected, for the material the earlier entry.
        EXPECT_EQ(window.stored(c.key), c.stored ? picked : before);
    }

    // The stored texture is the first of a later window's texture well.
    CatalogueWindow later(environment);
    later.controller->selectFilterWithIdentifier(QStringLiteral("CIGlassDistortion"));
    ASSERT_TRUE(later.well(QStringLiteral("inputTexture")));
    EXPECT_EQ(
        later.well(QStringLiteral("inputTexture"))->image(), window.stored(QStringLiteral("inputTexture")));
    // A material is not: the next panel starts from the catalogue's first material again.
    later.controller->selectFilterWithIdentifier(QStringLiteral("CIFShadingFilter"));
    ASSERT_TRUE(later.well(QStringLiteral("inputShadingImage")));
    // The first window had picked the material at index 1, so getting "Sand" here shows that this
    // pick was not carried over.
    EXPECT_EQ(later.well(QStringLiteral("inputShadingImage"))->image(),
        later.controller->engine().CIFShadingMaterialWithName(QStringLiteral("Sand")));
}

TEST_F(CataloguePictureInputsTest, APastedPictureReachesTheEffectAndAnOverSizeOneIsRefused)
{
    CatalogueWindow window(environment);
    window.controller->selectFilterWithIdentifier(QStringLiteral("CIGlassDistortion"));
    CIFPopUpImageView* well = window.well(QStringLiteral("inputTexture"));
    ASSERT_TRUE(well);

    // The clipboard takes ownership of the data and deletes it when new data replaces it, so the
    // test does not delete either object.
    auto* small = new QMimeData;
    small->setImageData(filledPicture(QSize(20, 16), Qt::yellow)->renderedImage());
    QGuiApplication::clipboard()->setMimeData(small);
    well->paste();
    ASSERT_TRUE(well->image());
    // 20 x 16 marks the picture as the pasted one.
    EXPECT_EQ(bitmapOf(well->image()).size(), QSize(20, 16));
    EXPECT_EQ(window.parameter(QStringLiteral("inputTexture")).value<PicturePtr>(), well->image());
    EXPECT_EQ(window.stored(QStringLiteral("inputTexture")), well->image());

    // Wider than 16000 pixels: refused with a message, and the well, the effect and the
    // storage keep the picture they had.
    const PicturePtr kept = well->image();
    // One pixel over the limit. The image is already decoded on the clipboard, so the check cannot
    // rest on reading a file.
    QImage wide(16001, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    auto* huge = new QMimeData;
    huge->setImageData(wide);
    QGuiApplication::clipboard()->setMimeData(huge);
    well->paste();
    auto* box = window.controller->mainWindow()->findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->text().isEmpty());
    // The box is a child of the main window and would otherwise stay there until the window goes.
    delete box;
    EXPECT_EQ(well->image(), kept);
    EXPECT_EQ(window.parameter(QStringLiteral("inputTexture")).value<PicturePtr>(), kept);
    EXPECT_EQ(window.stored(QStringLiteral("inputTexture")), kept);
}

TEST_F(CataloguePictureInputsTest, TheCompositeLayoutGetsItsWellOnceAndItsOpenButtonFillsIt)
{
    CatalogueWindow window(environment);
    Ui::Document& ui = window.controller->ui();
    window.controller->selectFilterWithIdentifier(
        QStringLiteral("CISourceOverCompositing"), QStringLiteral("CompositeFilters"));
    ASSERT_EQ(ui.filterControlsTabView->selectedIdentifier(), QStringLiteral("70"));
    CIFPopUpImageView* well = window.controller->backgroundImageWell();
    ASSERT_TRUE(well);
    // isVisibleTo asks whether the widget would show if its ancestor did, so the check does not
    // depend on the window being on screen. The well takes the place of the layout's own image
    // view, which must be hidden.
    EXPECT_TRUE(well->isVisibleTo(ui.filterControlsTabView));
    EXPECT_FALSE(ui.filtersImageView70->isVisibleTo(ui.filterControlsTabView));
    EXPECT_EQ(well->controlParameterKey(), QStringLiteral("inputBackgroundImage"));
    // It starts with the stored background, which the effect runs with.
    ASSERT_TRUE(window.stored(QStringLiteral("inputBackgroundImage")));
    EXPECT_EQ(well->image(), window.stored(QStringLiteral("inputBackgroundImage")));
    EXPECT_EQ(window.parameter(QStringLiteral("inputBackgroundImage")).value<PicturePtr>(), well->image());

    // Index 2 is picked and must reach four places: the well, the controller, the effect's
    // parameters and the storage.
    const PicturePtr picked = pickInPopUp(well, 2);
    ASSERT_TRUE(picked);
    EXPECT_EQ(window.controller->backgroundWellImage(), picked);
    EXPECT_EQ(window.parameter(QStringLiteral("inputBackgroundImage")).value<PicturePtr>(), picked);
    EXPECT_EQ(window.stored(QStringLiteral("inputBackgroundImage")), picked);

    // Another composite effect keeps the well.
    window.controller->selectFilterWithIdentifier(
        QStringLiteral("CIMultiplyCompositing"), QStringLiteral("CompositeFilters"));
    // The same widget is expected and not merely an equal one: selecting a second composite effect
    // must not build another well on top of the first.
    EXPECT_EQ(window.controller->backgroundImageWell(), well);

    // The layout's Open button puts a picture file into the well.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("back.png"));
    ASSERT_TRUE(filledPicture(QSize(6, 6), Qt::blue)->renderedImage().save(path));
    ui.filtersOpenButton70->click();
    // The click opens the panel without blocking, so the test can find it right after and answer
    // it. The cast serves to reach accept, which is protected in QFileDialog.
    auto* panel = window.controller->mainWindow()->findChild<QFileDialog*>();
    ASSERT_TRUE(panel);
    panel->selectFile(path);
    static_cast<QDialog*>(panel)->accept();
    ASSERT_TRUE(well->image());
    // The saved picture is 6 x 6, which tells it from the one picked before.
    EXPECT_EQ(bitmapOf(well->image()).size(), QSize(6, 6));
    EXPECT_EQ(window.parameter(QStringLiteral("inputBackgroundImage")).value<PicturePtr>(), well->image());
    EXPECT_EQ(window.controller->backgroundWellImage(), well->image());
}

} // namespace

namespace {

TEST_F(PictureInputsTest, DocumentDefaultPicturesComeFromTheContentLibraryOnly)
{
    // Builds a defaults map with the one entry under the very key that is asked for, so each check
    // below differs only in key and entry.
    const auto picture = [this](const char* key, const char* entry) {
        const QVariantMap defaults { { QString::fromLatin1(key), QString::fromLatin1(entry) } };
        return controller->ourDefaultImageKeyName(QString::fromLatin1(key), defaults);
    };
    // A path below the library's folder, else a name of the input's own catalogue.
    const PicturePtr aurora = picture("inputBackgroundImage", "Gradients/Aurora.png");
    ASSERT_TRUE(aurora);
    // The same gradient is reached by path and by name. The sizes are compared, which does not
    // require both ways to give one shared object.
    EXPECT_EQ(bitmapOf(aurora).size(),
        bitmapOf(window->engine->CIFGradientWithName(QStringLiteral("Aurora.png"))).size());
    EXPECT_TRUE(picture("CIFInputGradientImage", "Aurora.png"));
    EXPECT_EQ(picture("inputShadingImage", "Sand"),
        window->engine->CIFShadingMaterialWithName(QStringLiteral("Sand")));
    // For the texture the entry's text does not matter: the result is the texture the controller
    // has at the moment.
    EXPECT_EQ(picture("inputTexture", "anything"), controller->textureImage());
    // Nothing for no entry, an input of no kind, or a path that leaves the library.
    EXPECT_FALSE(controller->ourDefaultImageKeyName(QStringLiteral("inputMaskImage"), {}));
    // "Sand" is a valid material name, as shown above, so the refusal comes from the key.
    EXPECT_FALSE(picture("inputSmallImage", "Sand"));
    // The same key took a path inside the library above, so it is the step out of the folder that
    // is refused here; the next line does the same with an absolute path.
    EXPECT_FALSE(picture("inputBackgroundImage", "../resources/fish.png"));
    EXPECT_FALSE(picture("inputMaskImage", "/etc/passwd"));
}

} // namespace
