// The content library on small resource folders made by the tests: listing order, loading
// and its sharing rules, the mask list, the image storage, and refused names.
#include "CIFContentLibrary.h"
#include "CIFMain.h"

#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a temporary resource root of its own and so sees just the files it makes through
// the helpers. The resource path and the library's kept state belong to the whole process, which
// is why both are set before and put back after each test.
class ContentLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the assertion below can end SetUp: TearDown runs even then, and it writes
        // this value back.
        saved_ = ResourceLocator::resourcesPath();
        ASSERT_TRUE(root_.isValid());
        ResourceLocator::setResourcesPath(root_.path());
        // Comes after the path has changed, so that nothing kept from an earlier folder answers
        // for the new one.
        CIFContentLibrary::forgetProcessStateForTesting();
    }
    void TearDown() override
    {
        // Drops what this test loaded, because the temporary folder behind it is deleted with the
        // fixture, right after TearDown.
        CIFContentLibrary::forgetProcessStateForTesting();
        ResourceLocator::setResourcesPath(saved_);
    }

    QString path(const QString& relative) const { return QDir(root_.path()).filePath(relative); }

    // A picture file of `width` × 4 points (the width tells files apart), in the format
    // its extension names.
    void picture(const QString& relative, int width = 8) const
    {
        // QImage::save makes no folders, so the parents are made first. mkpath also succeeds when
        // they already exist.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QImage image(width, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // 72 / 0.0254 is 2834.6, rounded up. The tests compare sizes in points with the pixel
        // width given here, so without this line the two could differ.
        image.setDotsPerMeterX(2835); // 72 dpi: one point per pixel
        image.setDotsPerMeterY(2835);
        const QString suffix = QFileInfo(relative).suffix().toLower();
        // The byte array behind constData() is a temporary that lives just long enough for the
        // save; a pointer to it kept in a variable beforehand would dangle. A failed assertion
        // here leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(image.save(
            path(relative), suffix == QLatin1String("jpg") ? "JPG" : suffix.toUpper().toLatin1().constData()))
            << relative.toStdString();
    }
    // The extension decides the role of the file: with .txt it is one to pass over, with .jpg a
    // damaged picture, with .plist a damaged mask list.
    void text(const QString& relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    void folder(const QString& relative) const { QDir().mkpath(path(relative)); }
    // The list lies in the resource root, while its entries are relative to the Masks folder:
    // "Images/a.png" stands for Masks/Images/a.png.
    void maskList(const QStringList& entries) const
    {
        ASSERT_TRUE(PropertyList::writeFile(QVariantMap { { QStringLiteral("List"), entries } },
            path(QStringLiteral("LMImageWellMaskList.plist"))));
    }

    // Built before SetUp changes the resource path and before any file exists, so the tests rely
    // on folders being looked up when a question is asked, not when the engine is made. Content
    // questions need neither catalogues nor a generator side, hence the empty arguments.
    CIFMain engine { QVariantList(), QVariantList(), nullptr };

private:
    QString saved_;
    QTemporaryDir root_;
};

TEST_F(ContentLibraryTest, BaseNamesArePicturesDirectlyInTheFolderInNaturalOrder)
{
    picture(QStringLiteral("Textures/Glass Textures/Ripple.JPG"));
    text(QStringLiteral("Textures/Glass Textures/Notes.txt"));
    picture(QStringLiteral("Textures/Glass Textures/Inside/Deep.png"));
    // The extension is cut off, and both the text file and the picture one folder further down are
    // left out.
    EXPECT_EQ(engine.CIFGlassTextureNames(), QStringList { QStringLiteral("Ripple") });
    // The extension in capitals is found on a file system that tells cases apart.
    EXPECT_NE(engine.CIFGlassTextureWithName(QStringLiteral("Ripple")), nullptr);

    picture(QStringLiteral("Textures/Shading Materials/stone.jpg"));
    picture(QStringLiteral("Textures/Shading Materials/Sand.jpg"));
    picture(QStringLiteral("Textures/Shading Materials/Brick.png"));
    // Natural order alone would give Brick, Sand, stone. Sand is taken to the front and the others
    // keep their order.
    EXPECT_EQ(engine.CIFShadingMaterialNames(),
        (QStringList { QStringLiteral("Sand"), QStringLiteral("Brick"), QStringLiteral("stone") }));

    // Brushes are asked for by menu position as "Stroke <position + 1>": the menu's order
    // and the picture behind each item agree past nine brushes too.
    for (int n : { 10, 2, 1, 12, 9, 11, 3, 4, 5, 6, 7, 8 })
        picture(QStringLiteral("Brushes/Stroke %1.png").arg(n), 20 + n);
    // The files were made out of order, and plain text order would put "Stroke 10" right after
    // "Stroke 1". Widths run from 21 for the first brush to 32 for the twelfth, so a name paired
    // with the wrong file shows in the size below.
    const QStringList brushes = engine.CIFBrushNames();
    ASSERT_EQ(brushes.size(), 12);
    for (int position = 0; position < 12; ++position) {
        const QString name = QStringLiteral("Stroke %1").arg(position + 1);
        EXPECT_EQ(brushes[position], name);
        const PicturePtr brush = engine.CIFBrushWithName(name);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->size().width(), 20 + position + 1);
    }
}

TEST_F(ContentLibraryTest, MissingEmptyAndPictureLessFolders)
{
    // A missing folder and an empty one both give nullopt, while a folder that has files but no
    // pictures gives an empty list.
    EXPECT_EQ(CIFMain::resourceContentDirectoryAtPath(CIFMain::sharedGlassTexturesPath()), std::nullopt);
    folder(QStringLiteral("Brushes"));
    EXPECT_EQ(CIFMain::resourceContentDirectoryAtPath(CIFMain::sharedBrushTexturesPath()), std::nullopt);
    text(QStringLiteral("Brushes/Readme.txt"));
    EXPECT_EQ(CIFMain::resourceContentDirectoryAtPath(CIFMain::sharedBrushTexturesPath()), QStringList());
    // The engine's own lists do not pass this difference on: Brushes has a text file and Gradients
    // does not exist, yet both come out empty.
    EXPECT_TRUE(engine.CIFBrushNames().isEmpty());
    EXPECT_TRUE(engine.CIFGradientNames().isEmpty());
    EXPECT_EQ(engine.CIFGlassTextureWithName(QStringLiteral("Ripple")), nullptr);
    EXPECT_EQ(engine.CIFBackgroundWithName(QStringLiteral("sky.png")), nullptr);
}

TEST_F(ContentLibraryTest, RelativePathsReachAnyDepthAndAreListedAnew)
{
    picture(QStringLiteral("Gradients/b.png"));
    picture(QStringLiteral("Gradients/Warm/a 10.png"));
    picture(QStringLiteral("Gradients/Warm/a 9.png"));
    text(QStringLiteral("Gradients/Warm/about.txt"));
    // These names keep their extension and their path below the folder. "a 9" precedes "a 10"
    // because runs of digits compare as numbers.
    EXPECT_EQ(engine.CIFGradientNames(),
        (QStringList {
            QStringLiteral("b.png"), QStringLiteral("Warm/a 9.png"), QStringLiteral("Warm/a 10.png") }));
    picture(QStringLiteral("Gradients/a.png"));
    // The new file appears although the process state was not forgotten in between, so this
    // listing is read again for each question, unlike the mask names.
    EXPECT_EQ(engine.CIFGradientNames().first(), QStringLiteral("a.png"));

    picture(QStringLiteral("Backgrounds/Sky/dawn.jpg"));
    EXPECT_EQ(engine.CIFBackgroundNames(), QStringList { QStringLiteral("Sky/dawn.jpg") });
    EXPECT_NE(engine.CIFBackgroundWithName(QStringLiteral("Sky/dawn.jpg")), nullptr);
}

TEST_F(ContentLibraryTest, BaseNamePicturesAreSharedRelativePathPicturesAreNew)
{
    picture(QStringLiteral("Textures/Glass Textures/Ripple.png"));
    picture(QStringLiteral("Gradients/g.png"));
    const PicturePtr texture = engine.CIFGlassTextureWithName(QStringLiteral("Ripple"));
    ASSERT_NE(texture, nullptr);
    // The second engine is a temporary and still gives the very same object, so the sharing spans
    // the process and not one engine.
    EXPECT_EQ(
        CIFMain(QVariantList(), QVariantList(), nullptr).CIFGlassTextureWithName(QStringLiteral("Ripple")),
        texture);
    // The name is made of the prefix, the full folder path and the base name, without the file's
    // extension.
    EXPECT_EQ(texture->name(),
        QStringLiteral("CIF_RES_")
            + QDir(CIFMain::sharedGlassTexturesPath()).filePath(QStringLiteral("Ripple")));

    const PicturePtr first = engine.CIFGradientWithName(QStringLiteral("g.png"));
    const PicturePtr second = engine.CIFGradientWithName(QStringLiteral("g.png"));
    ASSERT_NE(first, nullptr);
    // Two loads of one file give two objects, in contrast to the texture above.
    EXPECT_NE(first, second);

    // A name that loaded nothing is not remembered: the file's arrival is noticed.
    EXPECT_EQ(engine.CIFBrushWithName(QStringLiteral("Stroke 1")), nullptr);
    picture(QStringLiteral("Brushes/Stroke 1.tif"));
    EXPECT_NE(engine.CIFBrushWithName(QStringLiteral("Stroke 1")), nullptr);
    // A damaged file does not load; the next extension in turn does.
    text(QStringLiteral("Brushes/Stroke 2.jpg"));
    picture(QStringLiteral("Brushes/Stroke 2.png"), 13);
    const PicturePtr brush = engine.CIFBrushWithName(QStringLiteral("Stroke 2"));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->size().width(), 13);
}

TEST_F(ContentLibraryTest, NamesThatWouldLeaveTheirFolderAreRefused)
{
    // Real pictures wait wherever an unchecked name would lead.
    picture(QStringLiteral("Brushes/Inside/Stroke.png"));
    picture(QStringLiteral("Outside.png"));
    picture(QStringLiteral("Gradients/Sub/g.png"));
    const QString outside = path(QStringLiteral("Outside.png"));

    // These lookups add the extension themselves, so the absolute path is passed with its last
    // four characters, ".png", cut off. A base name may not even step down into a subfolder, as
    // "Inside/Stroke" shows.
    for (const QString& name : { QStringLiteral("../Outside"), QStringLiteral("Inside/Stroke"),
             QStringLiteral(".."), QStringLiteral("."), outside.chopped(4), QString() }) {
        EXPECT_EQ(engine.CIFBrushWithName(name), nullptr) << name.toStdString();
    }
    // Subfolders are allowed here, but only in plain spelling. "Sub//g.png" and "./Sub/g.png"
    // point at a real file inside Gradients and are refused all the same; "Sub/../../Outside.png"
    // goes down one level and then up two.
    for (const QString& name : { QStringLiteral("../Outside.png"), QStringLiteral("Sub/../../Outside.png"),
             outside, QStringLiteral("Sub//g.png"), QStringLiteral("./Sub/g.png"), QString() }) {
        EXPECT_EQ(engine.CIFGradientWithName(name), nullptr) << name.toStdString();
        EXPECT_EQ(engine.CIFMaskWithName(name), nullptr) << name.toStdString();
    }
    // The counter-check: the same file loads under its plain name, so the refusals above come from
    // the spelling and not from an unreadable picture.
    EXPECT_NE(engine.CIFGradientWithName(QStringLiteral("Sub/g.png")), nullptr);
}

TEST_F(ContentLibraryTest, MaskListOffersItsExistingEntriesAndIsKept)
{
    picture(QStringLiteral("Masks/Images/a.png"));
    picture(QStringLiteral("Masks/Images/z.png"));
    picture(QStringLiteral("Outside.png"));
    // Listing z before a shows that the list's order is kept and not sorted. The missing entry and
    // the one that climbs out of Masks are dropped, although Outside.png exists.
    maskList({ QStringLiteral("Images/z.png"), QStringLiteral("Images/missing.png"),
        QStringLiteral("../Outside.png"), QStringLiteral("Images/a.png") });
    const QStringList expected { QStringLiteral("Images/z.png"), QStringLiteral("Images/a.png") };
    EXPECT_EQ(engine.CIFMaskNames(), expected);
    EXPECT_NE(engine.CIFMaskWithName(expected.first()), nullptr);

    // Neither the shorter list nor the extra picture changes the answer: the mask names are worked
    // out at the first question and kept until the process state is forgotten.
    maskList({ QStringLiteral("Images/a.png") });
    picture(QStringLiteral("Masks/Images/b.png"));
    EXPECT_EQ(engine.CIFMaskNames(), expected);
}

TEST_F(ContentLibraryTest, WithoutUsableMaskListEveryPictureUnderImagesIsOffered)
{
    // The folder counts as Images in either case and is listed as it is spelt on disk, while
    // Thumbnails beside it is left out.
    picture(QStringLiteral("Masks/Images/b.png"));
    picture(QStringLiteral("Masks/images/c.tif"));
    picture(QStringLiteral("Masks/Thumbnails/b.png"));
    text(QStringLiteral("Masks/Images/notes.txt"));
    const QStringList offered { QStringLiteral("Images/b.png"), QStringLiteral("images/c.tif") };

    // `entries` matters only when `writeList` is set, which is how a missing list differs from an
    // empty one. `what` names the case in a failure message.
    struct Case {
        const char* what;
        bool writeList;
        QStringList entries;
    };
    const Case cases[] = {
        { "no list", false, {} },
        { "only missing entries", true, { QStringLiteral("Images/missing.png") } },
        { "an empty list", true, {} },
    };
    for (const Case& c : cases) {
        // The names are kept after the first question, so without this the later cases would only
        // repeat the first one's answer.
        CIFContentLibrary::forgetProcessStateForTesting();
        // Takes away the list of the case before. On the first pass there is none, and remove()
        // just returns false.
        QFile::remove(path(QStringLiteral("LMImageWellMaskList.plist")));
        if (c.writeList)
            maskList(c.entries);
        EXPECT_EQ(engine.CIFMaskNames(), offered) << c.what;
    }
    // A damaged list counts as none.
    CIFContentLibrary::forgetProcessStateForTesting();
    text(QStringLiteral("LMImageWellMaskList.plist"));
    EXPECT_EQ(engine.CIFMaskNames(), offered);
}

TEST_F(ContentLibraryTest, ImageStorageStartsWithTheFirstPictureOfEachFolder)
{
    picture(QStringLiteral("Textures/Glass Textures/Ripple.png"), 11);
    picture(QStringLiteral("Textures/Glass Textures/Frost.png"), 12);
    picture(QStringLiteral("Backgrounds/b.png"), 21);
    picture(QStringLiteral("Backgrounds/a.png"), 22);
    picture(QStringLiteral("Masks/Images/m.png"), 31);
    folder(QStringLiteral("Gradients"));

    // Held by reference, so the insertion further down goes into the shared map and not into a
    // copy.
    CIFImageStorageMap& storage = engine.CIFImageStorage();
    // Gradients exists but is empty: its key is absent altogether and does not hold a null
    // picture.
    EXPECT_FALSE(storage.contains(QStringLiteral("inputGradientImage")));
    ASSERT_TRUE(storage.value(QStringLiteral("inputTexture")));
    // Texture and displacement hold one object, as base-name pictures are shared. Background and
    // target come from the same file but are separate objects, as relative-path pictures are new
    // at each load.
    EXPECT_EQ(storage.value(QStringLiteral("inputTexture")),
        storage.value(QStringLiteral("inputDisplacementImage")));
    EXPECT_EQ(storage.value(QStringLiteral("inputTexture")),
        engine.CIFGlassTextureWithName(QStringLiteral("Frost")));
    const PicturePtr background = storage.value(QStringLiteral("inputBackgroundImage"));
    const PicturePtr target = storage.value(QStringLiteral("inputTargetImage"));
    ASSERT_TRUE(background && target);
    EXPECT_NE(background, target);
    // Width 22 belongs to a.png, which was made second but sorts first.
    EXPECT_EQ(background->size(), QSizeF(22, 4));
    EXPECT_EQ(target->size(), QSizeF(22, 4));
    ASSERT_TRUE(storage.value(QStringLiteral("inputMaskImage")));
    EXPECT_EQ(storage.value(QStringLiteral("inputMaskImage"))->size(), QSizeF(31, 4));
    // Texture, displacement, background, target and mask.
    EXPECT_EQ(storage.size(), 5);

    // One storage for every window: a choice made through one engine is seen by another.
    const PicturePtr chosen = Picture::withSize(QSizeF(5, 5));
    storage.insert(QStringLiteral("inputBackgroundImage"), chosen);
    CIFMain other(QVariantList(), QVariantList(), nullptr);
    EXPECT_EQ(other.CIFImageStorage().value(QStringLiteral("inputBackgroundImage")), chosen);
}

TEST(ContentLibraryOrder, NaturalAndCaseInsensitive)
{
    QStringList names { QStringLiteral("b"), QStringLiteral("A 10"), QStringLiteral("a 9"),
        QStringLiteral("a 09x"), QStringLiteral("B"), QStringLiteral("a") };
    // "a 9" and "a 09x" have equal numbers, so the longer one follows; 10 is greater than 9,
    // whatever the case of the letter before it. "B" and "b" differ in case only and still need a
    // fixed order, because std::sort does not keep equal elements in place.
    std::sort(names.begin(), names.end(), CIFContentLibrary::naturalLessThan);
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("a"), QStringLiteral("a 9"), QStringLiteral("a 09x"),
            QStringLiteral("A 10"), QStringLiteral("B"), QStringLiteral("b") }));
    EXPECT_TRUE(CIFContentLibrary::shadingMaterialLessThan(QStringLiteral("Sand"), QStringLiteral("Amber")));
    EXPECT_FALSE(CIFContentLibrary::shadingMaterialLessThan(QStringLiteral("Amber"), QStringLiteral("Sand")));
    // std::sort requires that nothing is less than itself, so the rule "Sand comes first" must not
    // hold for Sand against Sand.
    EXPECT_FALSE(CIFContentLibrary::shadingMaterialLessThan(QStringLiteral("Sand"), QStringLiteral("Sand")));
}

} // namespace
