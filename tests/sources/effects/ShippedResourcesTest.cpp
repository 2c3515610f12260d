// The resources folder the build makes: every kind of picture is there in the numbers the
// menus need, every name a property list gives exists with its thumbnail at the catalogue's
// size, and each frame's description fits its picture.
#include "CIFContentLibrary.h"
#include "CIFMain.h"

#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Catalogue cells show a picture in 64 × 64 points.
constexpr int thumbnailSide = 64;

// Checks the resource files on disk through the engine's look-ups and by reading the folders
// directly. The content library's process-wide state is forgotten on both sides of each test, so
// none starts from what another left behind.
class ShippedResourcesTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture, engine included, before it calls this, so the state is
    // forgotten after the engine has been made.
    void SetUp() override { CIFContentLibrary::forgetProcessStateForTesting(); }
    void TearDown() override { CIFContentLibrary::forgetProcessStateForTesting(); }

    static QString root() { return ResourceLocator::resourcesPath(); }
    static QVariantMap borders()
    {
        return PropertyList::readFile(QDir(root()).filePath(QStringLiteral("Borders.plist"))).toMap();
    }

    // The thumbnail exists, fills the catalogue's square on its longer side and has the
    // picture's proportions.
    static void expectThumbnail(const QString& thumbnailPath, const QSizeF& pictureSize)
    {
        SCOPED_TRACE(thumbnailPath.toStdString());
        const QImage thumbnail(thumbnailPath);
        // A fatal check in a helper leaves only the helper; the calling test goes on to its next
        // picture.
        ASSERT_FALSE(thumbnail.isNull());
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), thumbnailSide);
        // A 300 × 200 picture scales to 64 × 42 in whole numbers. The exact height is 42.67, so a
        // thumbnail rounded up to 43 is just as right, hence the tolerance of one pixel below.
        const QSize expected = pictureSize.toSize().scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio);
        EXPECT_LE(std::abs(thumbnail.width() - expected.width()), 1);
        EXPECT_LE(std::abs(thumbnail.height() - expected.height()), 1);
    }

    static void expectGreyMask(const PicturePtr& mask)
    {
        ASSERT_NE(mask, nullptr);
        ASSERT_FALSE(mask->representations().empty());
        const ImageRepPtr first = mask->representations().front();
        // Has to be fatal: the static cast below does no check of its own and is valid only for a
        // bitmap representation.
        ASSERT_TRUE(first->isBitmap());
        EXPECT_FALSE(first->hasAlpha());
        // One sample per pixel together with no alpha means that the grey value is all the mask
        // stores.
        EXPECT_EQ(std::static_pointer_cast<BitmapImageRep>(first)->samplesPerPixel(), 1);
    }

    // Built with empty filter lists, as these tests use only its picture look-ups.
    CIFMain engine { QVariantList(), QVariantList(), nullptr };
};

TEST_F(ShippedResourcesTest, EveryPictureKindIsThereForTheMenusAndWells)
{
    struct Kind {
        const char* what;
        QStringList names;
        qsizetype minimum;
        // A pointer to the member function that loads this kind by name, which lets one loop go
        // through all the kinds.
        PicturePtr (CIFMain::*load)(const QString&) const;
    };
    const Kind kinds[] = {
        { "glass textures", engine.CIFGlassTextureNames(), 6, &CIFMain::CIFGlassTextureWithName },
        { "shading materials", engine.CIFShadingMaterialNames(), 6, &CIFMain::CIFShadingMaterialWithName },
        { "brushes", engine.CIFBrushNames(), 8, &CIFMain::CIFBrushWithName },
        { "gradients", engine.CIFGradientNames(), 8, &CIFMain::CIFGradientWithName },
        { "backgrounds", engine.CIFBackgroundNames(), 8, &CIFMain::CIFBackgroundWithName },
        { "masks", engine.CIFMaskNames(), 12, &CIFMain::CIFMaskWithName },
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // A lower bound, so pictures can be added without touching the table.
        EXPECT_GE(kind.names.size(), kind.minimum);
        for (const QString& name : kind.names) {
            const PicturePtr picture = (engine.*kind.load)(name);
            ASSERT_NE(picture, nullptr) << name.toStdString();
            EXPECT_FALSE(picture->size().isEmpty()) << name.toStdString();
        }
    }
    EXPECT_EQ(engine.CIFShadingMaterialNames().first(), QStringLiteral("Sand"));
    // The brush menu asks for "Stroke <position + 1>".
    const QStringList brushes = engine.CIFBrushNames();
    // Positions start at 0 and names at 1, so position 0 must hold "Stroke 1". The list has to be
    // in number order: sorted as plain text, "Stroke 10" would come before "Stroke 2" and the menu
    // would pick the wrong brush.
    for (int position = 0; position < brushes.size(); ++position)
        EXPECT_EQ(brushes[position], QStringLiteral("Stroke %1").arg(position + 1));
    // Brushes are grey marks whose alpha is their shape; gradients are horizontal strips.
    const QImage stamp = engine.CIFBrushWithName(QStringLiteral("Stroke 1"))->renderedImage();
    // The corner must be fully clear and the centre nearly opaque (above 200 of 255), which shows
    // that the shape is in the alpha channel.
    EXPECT_EQ(qAlpha(stamp.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(stamp.pixel(stamp.width() / 2, stamp.height() / 2)), 200);
    for (const QString& name : engine.CIFGradientNames()) {
        const QSizeF size = engine.CIFGradientWithName(name)->size();
        // The strip is at least four times as wide as it is high: 256 × 64 just passes, 255 × 64
        // does not.
        EXPECT_GE(size.width(), 4 * size.height()) << name.toStdString();
    }

    // A picture must be stored under each of these input keys; a missing key and a null picture
    // fail alike.
    const CIFImageStorageMap& storage = engine.CIFImageStorage();
    for (const char* key : { "inputGradientImage", "inputDisplacementImage", "inputTexture",
             "inputBackgroundImage", "inputTargetImage", "inputMaskImage" })
        EXPECT_TRUE(storage.value(QLatin1String(key))) << key;

    const PicturePtr backdrop = Picture::imageNamed(QStringLiteral("masks_plashka"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->size(), QSizeF(74, 76));
}

TEST_F(ShippedResourcesTest, MasksAndMaskFramesAreGreyWithThumbnailsAndDescriptions)
{
    // Masks and mask frames have their descriptions in the borders' property list, under the same
    // "Description" map as the borders.
    const QVariantMap descriptions = borders().value(QStringLiteral("Description")).toMap();
    const QVariantMap maskList
        = PropertyList::readFile(QDir(root()).filePath(QStringLiteral("LMImageWellMaskList.plist"))).toMap();
    // Every entry of the mask list exists, so the well offers the list as it stands.
    EXPECT_EQ(engine.CIFMaskNames(), maskList.value(QStringLiteral("List")).toStringList());

    struct Catalogue {
        const char* folder;
        qsizetype minimum;
    };
    // Both folders are laid out alike, with the pictures in "Images" and a JPEG of the same base
    // name in "Thumbnails", so one loop serves for both.
    for (const Catalogue& catalogue : { Catalogue { "Masks", 12 }, Catalogue { "MaskFrames", 8 } }) {
        const QDir folder(QDir(root()).filePath(QLatin1String(catalogue.folder)));
        const QFileInfoList pictures
            = QDir(folder.filePath(QStringLiteral("Images"))).entryInfoList(QDir::Files);
        EXPECT_GE(pictures.size(), catalogue.minimum) << catalogue.folder;
        for (const QFileInfo& file : pictures) {
            SCOPED_TRACE(file.filePath().toStdString());
            const PicturePtr mask = Picture::fromFile(file.filePath());
            expectGreyMask(mask);
            expectThumbnail(folder.filePath(QStringLiteral("Thumbnails/") + file.completeBaseName()
                                + QStringLiteral(".jpg")),
                mask->size());
            const QVariantMap entry = descriptions.value(file.completeBaseName()).toMap();
            // The stored type is checked because toBool() would turn a missing entry into false
            // and hide the gap.
            EXPECT_EQ(entry.value(QStringLiteral("autoRotate")).typeId(), QMetaType::Bool);
            EXPECT_FALSE(entry.value(QStringLiteral("title")).toString().isEmpty());
        }
    }
}

TEST_F(ShippedResourcesTest, EveryListedBorderExistsWithThumbnailAndFittingMargins)
{
    const QVariantMap list = borders();
    const QVariantMap entries = list.value(QStringLiteral("EntryList")).toMap();
    // Keyed by the picture's base name alone, without its category, which is why the names have to
    // be unique across categories.
    const QVariantMap descriptions = list.value(QStringLiteral("Description")).toMap();
    const QDir images(QDir(CIFMain::sharedBordersPath()).filePath(QStringLiteral("Images")));
    const QDir thumbnails(QDir(CIFMain::sharedBordersPath()).filePath(QStringLiteral("Thumbnails")));

    // The category pop-up lists the folders; the list describes each of them.
    QStringList folders = images.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as sets because the order does not matter. A folder without a list fails, and so
    // does a list without a folder.
    EXPECT_EQ(
        QSet<QString>(folders.begin(), folders.end()), QSet<QString>(entries.keyBegin(), entries.keyEnd()));
    for (const char* category : { "Borders", "Frames", "Paintable Frames" })
        EXPECT_TRUE(entries.contains(QLatin1String(category))) << category;

    // Collects the base names of the listed borders, for the uniqueness check and for the sweep
    // over the descriptions at the end.
    QSet<QString> names;
    int count = 0;
    for (auto category = entries.cbegin(); category != entries.cend(); ++category) {
        for (const QString& file : category.value().toStringList()) {
            SCOPED_TRACE((category.key() + QLatin1Char('/') + file).toStdString());
            ++count;
            const QString name = QFileInfo(file).completeBaseName();
            EXPECT_FALSE(names.contains(name)) << "names are unique across categories";
            names.insert(name);

            const PicturePtr frame
                = Picture::fromFile(images.filePath(category.key() + QLatin1Char('/') + file));
            ASSERT_NE(frame, nullptr);
            // Holds in both directions: pictures in "Paintable Frames" must be vector, and those
            // in the other categories must not be.
            EXPECT_EQ(frame->isVector(), category.key() == QLatin1String("Paintable Frames"));
            expectThumbnail(
                thumbnails.filePath(category.key() + QLatin1Char('/') + name + QStringLiteral(".jpg")),
                frame->size());

            const QVariantMap entry = descriptions.value(name).toMap();
            const QVariantMap margins = entry.value(QStringLiteral("margins")).toMap();
            const double left = margins.value(QStringLiteral("left")).toDouble();
            const double right = margins.value(QStringLiteral("right")).toDouble();
            const double top = margins.value(QStringLiteral("top")).toDouble();
            const double bottom = margins.value(QStringLiteral("bottom")).toDouble();
            // The margins carry the size of the picture they were measured on; if the picture is
            // redrawn at another size, the two no longer agree.
            EXPECT_EQ(QSizeF(margins.value(QStringLiteral("width")).toDouble(),
                          margins.value(QStringLiteral("height")).toDouble()),
                frame->size());
            // Strict comparisons leave each band and the opening some width. They also catch a
            // missing "left" or "top", which reads as 0.
            EXPECT_TRUE(0 < left && left < right && right < frame->size().width());
            EXPECT_TRUE(0 < top && top < bottom && bottom < frame->size().height());
            // Only the key's presence is asked for, so an inset of 0 is accepted.
            EXPECT_TRUE(entry.contains(QStringLiteral("inset")));
            EXPECT_FALSE(entry.value(QStringLiteral("title")).toString().isEmpty());

            // "right" and "bottom" are the opening's far edges, measured from the left and
            // top: the opening is clear, the bands round it are covered.
            const QImage pixels = frame->renderedImage(frame->size().toSize());
            auto alphaAt = [&](double x, double y) { return qAlpha(pixels.pixel(int(x), int(y))); };
            const double midX = (left + right) / 2, midY = (top + bottom) / 2;
            EXPECT_EQ(alphaAt(midX, midY), 0);
            // Samples the middle of each band. With a width of 400, left 40 and right 360, the
            // columns are 20 for the left band, 200 for the opening and 380 for the right band.
            EXPECT_EQ(alphaAt(left / 2, midY), 255);
            EXPECT_EQ(alphaAt((right + frame->size().width()) / 2, midY), 255);
            EXPECT_EQ(alphaAt(midX, top / 2), 255);
            EXPECT_EQ(alphaAt(midX, (bottom + frame->size().height()) / 2), 255);
        }
    }
    // Guards against an empty or shortened list, for which the loops above would pass without
    // checking much.
    EXPECT_GE(count, 16);

    // Every description names a picture that exists: a border, a mask or a mask frame.
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it) {
        // The reverse check, from descriptions to files, finds entries left behind after a picture
        // was removed or renamed. Masks and mask frames are looked up as PNG files, so one stored
        // in another format would not be found here.
        const bool mask
            = QFileInfo::exists(QDir(CIFMain::sharedMaskPath())
                                    .filePath(QStringLiteral("Images/") + it.key() + QStringLiteral(".png")));
        const bool maskFrame = QFileInfo::exists(
            QDir(CIFMain::sharedContentLibraryPath())
                .filePath(QStringLiteral("MaskFrames/Images/") + it.key() + QStringLiteral(".png")));
        // The key must match at least one of the three places; the borders come from the names
        // gathered above, not from another look at the disk.
        EXPECT_TRUE(names.contains(it.key()) || mask || maskFrame) << it.key().toStdString();
    }
}

} // namespace
