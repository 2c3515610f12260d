// The picture catalog filled from the shipped resources and from generated folders: which
// pictures it shows, under which names and tooltips, and how its columns follow its width.
#include "CEPictCatalog.h"

#include "FrameCompositing.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The resources path, the folder cache and the borders description are shared beyond one catalog,
// so the fixture clears the caches before and after each test. Tests write files first, switch the
// path and then fill the catalog with setup.
class PictureCatalogTest : public ::testing::Test {
protected:
    // setWidget hands the catalog over to the scroll area, which deletes it; that is why the
    // pointer below has no delete of its own.
    void SetUp() override
    {
        area.setWidget(catalog);
        area.resize(170, 400);
        CEPictCatalog::forgetFoldersForTesting();
        forgetBordersDescriptionForTesting();
    }
    // A path left on a temporary folder would point the next test at files that are already gone.
    void TearDown() override
    {
        ResourceLocator::setResourcesPath(QString());
        CEPictCatalog::forgetFoldersForTesting();
        forgetBordersDescriptionForTesting();
    }

    // The caches are dropped after the path is changed, so the next filling reads from the new
    // root and not from what was found under the old one.
    void usePictures(const QString& root)
    {
        ResourceLocator::setResourcesPath(root);
        CEPictCatalog::forgetFoldersForTesting();
        forgetBordersDescriptionForTesting();
    }

    // Walks the cells row by row. With two columns, i = 5 is row 2, column 1. Cells without a name
    // are left out, and an empty catalog ends the loop before anything is divided by the column
    // count.
    QStringList names() const
    {
        QStringList found;
        for (int i = 0; i < catalog->numberOfRows() * catalog->numberOfColumns(); ++i) {
            const QString name
                = catalog->cellImageName(i / catalog->numberOfColumns(), i % catalog->numberOfColumns());
            if (!name.isEmpty())
                found << name;
        }
        return found;
    }

    QScrollArea area;
    CEPictCatalog* catalog = new CEPictCatalog;
};

// Creates the folders first, as QImage::save does not. ASSERT_TRUE leaves only this helper when it
// fails; the failure is recorded, but the calling test goes on.
void writePicture(const QString& path, QColor color)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(20, 16, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path));
}

TEST_F(PictureCatalogTest, ShippedCatalogsShowEveryPictureWithItsTitle)
{
    const QString resources = ResourceLocator::resourcesPath();
    // The first two catalogs are chosen by tag alone and the last three by folder and category.
    const struct {
        QString folder;
        int tag;
        QString category;
    } catalogs[] = { { QString(), 100, QString() }, { QString(), 101, QString() },
        { QDir(resources).filePath("Borders/Images/Borders"), 0, "Borders" },
        { QDir(resources).filePath("Borders/Images/Frames"), 0, "Frames" },
        { QDir(resources).filePath("Borders/Images/Paintable Frames"), 0, "Paintable Frames" } };
    for (const auto& c : catalogs) {
        const std::optional<QStringList> listed = getBordersArray(c.category);
        catalog->setup(c.folder, c.tag, listed);
        const QString images = c.tag == 101 ? QDir(resources).filePath("MaskFrames/Images")
            : c.tag == 100                  ? QDir(resources).filePath("Masks/Images")
                                            : c.folder;
        // Where the category has a list, the list decides the count; otherwise the files in the
        // folder do.
        const qint64 expected = listed ? listed->size() : QDir(images).entryList(QDir::Files).size();
        // Guards the comparison below: with a missing folder both sides would be 0 and would
        // agree.
        EXPECT_GT(expected, 3) << c.tag;
        EXPECT_EQ(catalog->countImages(), expected) << c.category.toStdString();
        EXPECT_EQ(catalog->numberOfColumns(), 2);
        // Rounded up, so 5 pictures take (5 + 1) / 2 = 3 rows, the last one half empty.
        EXPECT_EQ(catalog->numberOfRows(), (expected + 1) / 2);
        if (listed) {
            // Frames are named after their category, with the title of their description.
            EXPECT_EQ(catalog->cellImageName(0, 0), c.category + "/" + listed->first());
            const QString base = QFileInfo(listed->first()).completeBaseName();
            EXPECT_EQ(catalog->cellToolTip(0, 0), getBorderDesc(base)->value("title").toString());
        }
    }
}

TEST_F(PictureCatalogTest, GeneratedFoldersListPicturesThatHaveAThumbnailAndSkipTheRest)
{
    QTemporaryDir root;
    const QDir dir(root.path());
    for (const char* name : { "a", "b", "c" }) {
        writePicture(dir.filePath(QStringLiteral("Masks/Images/%1.png").arg(name)), Qt::white);
        writePicture(dir.filePath(QStringLiteral("Masks/Thumbnails/%1.jpg").arg(name)), Qt::gray);
    }
    writePicture(dir.filePath("Masks/Images/sub/d.png"), Qt::white);
    writePicture(dir.filePath("Masks/Thumbnails/sub/d.jpg"), Qt::gray);
    writePicture(dir.filePath("Masks/Images/e.png"), Qt::white); // no thumbnail: skipped
    writePicture(dir.filePath("Masks/Images/f.jpg"), Qt::white); // its own thumbnail
    QFile notes(dir.filePath("Masks/Images/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    usePictures(root.path());

    catalog->setup(QString(), 100, std::nullopt);
    // The picture in the subfolder keeps its relative path and comes last. The parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(names(), (QStringList { "a.png", "b.png", "c.png", "f.jpg", "sub/d.png" }));
    EXPECT_EQ(catalog->countImages(), 5);
    EXPECT_EQ(catalog->numberOfRows(), 3);
    EXPECT_EQ(catalog->numberOfColumns(), 2);
    EXPECT_EQ(catalog->cellToolTip(2, 0), "d");
    // The sixth cell is empty and inert.
    EXPECT_EQ(catalog->cellImage(2, 1), nullptr);
    EXPECT_TRUE(catalog->cellToolTip(2, 1).isEmpty());
    QSignalSpy clicks(catalog, &CEPictCatalog::cellClicked);
    QTest::mouseClick(catalog, Qt::LeftButton, {}, catalog->cellFrameAtRow(2, 1).center().toPoint());
    EXPECT_EQ(clicks.count(), 0);
    // Row 1, column 1 is the fourth picture in the order above, f.jpg.
    QTest::mouseClick(catalog, Qt::LeftButton, {}, catalog->cellFrameAtRow(1, 1).center().toPoint());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(catalog->selectedImageName(), "f.jpg");
    // Between two cells is no cell.
    int row = -1, column = -1;
    // The first column ends at 78.5 and the second starts at 80.5, so x = 79.5 falls in the gap.
    // The next point, (81.5, 81.5), lies just inside the cell that starts at (80.5, 80.5).
    EXPECT_FALSE(catalog->getRow(&row, &column, QPointF(4.5 + 74 + 1, 10)));
    EXPECT_TRUE(catalog->getRow(&row, &column, QPointF(4.5 + 76 + 1, 2.5 + 78 + 1)));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);

    // A frame category lists the files of its description, with their titles; filling it
    // again reuses the thumbnails found the first time.
    writePicture(dir.filePath("Borders/Images/Wood/oak.png"), Qt::darkYellow);
    writePicture(dir.filePath("Borders/Images/Wood/ash.png"), Qt::yellow);
    writePicture(dir.filePath("Borders/Thumbnails/Wood/oak.jpg"), Qt::darkYellow);
    writePicture(dir.filePath("Borders/Thumbnails/Wood/ash.jpg"), Qt::yellow);
    const QVariantMap list {
        { "EntryList", QVariantMap { { "Wood", QVariantList { "oak.png", "ash.png", "gone.png" } } } },
        { "Description", QVariantMap { { "oak", QVariantMap { { "title", "Oak Veneer" } } } } }
    };
    ASSERT_TRUE(PropertyList::writeFile(list, dir.filePath("Borders.plist")));
    // The list was written after usePictures had run, so the description has to be forgotten again
    // for the new file to be read.
    forgetBordersDescriptionForTesting();
    const QString wood = dir.filePath("Borders/Images/Wood");
    catalog->setup(wood, 0, getBordersArray("Wood"));
    // The order is the list's, not the alphabet's, and gone.png is left out because there is no
    // such file.
    EXPECT_EQ(names(), (QStringList { "Wood/oak.png", "Wood/ash.png" }));
    EXPECT_EQ(catalog->cellToolTip(0, 0), "Oak Veneer");
    // ash has no description, so its file name without the extension serves as the tooltip.
    EXPECT_EQ(catalog->cellToolTip(0, 1), "ash");
    const PicturePtr first = catalog->cellImage(0, 0);
    catalog->setup(wood, 0, getBordersArray("Wood"));
    // The same picture object, not just an equal one, which shows that the thumbnail was reused.
    EXPECT_EQ(catalog->cellImage(0, 0), first);

    // A folder that does not exist shows nothing.
    catalog->setup(dir.filePath("Borders/Images/Stone"), 0, std::nullopt);
    EXPECT_EQ(catalog->countImages(), 0);
    EXPECT_EQ(catalog->numberOfRows(), 0);
}

TEST_F(PictureCatalogTest, ColumnsFollowTheWidthInTheDirectionOfTheResize)
{
    QTemporaryDir root;
    // JPEG pictures serve as their own thumbnails, so no second folder is needed.
    for (int i = 0; i < 6; ++i)
        writePicture(QDir(root.path()).filePath(QStringLiteral("Masks/Images/p%1.jpg").arg(i)), Qt::white);
    usePictures(root.path());
    catalog->setup(QString(), 100, std::nullopt);
    EXPECT_EQ(catalog->numberOfColumns(), 2);
    EXPECT_EQ(catalog->intercellSpacing(), QSizeF(2, 2));
    // Cells are 74 × 76 with 2 points between them; the matrix adds 9.5 by 7.5.
    EXPECT_EQ(catalog->width(), int(std::ceil(2 * 74 + 2 + 9.5)));
    EXPECT_EQ(catalog->cellFrameAtRow(1, 1), QRectF(4.5 + 76, 2.5 + 78, 74, 76));

    // The result depends on the direction as well as the width: 190 gives 2 columns when grown
    // from 180 but 3 when shrunk from 230. The steps build on each other, so their order matters.
    const struct {
        double from, to;
        int columns;
    } steps[] = { { 150, 200, 3 }, { 200, 180, 2 }, { 180, 190, 2 }, { 150, 230, 3 }, { 230, 190, 3 },
        { 190, 60, 1 }, { 60, 70, 1 } };
    for (const auto& s : steps) {
        catalog->fitMatrixWithSize(s.to, s.from, true);
        EXPECT_EQ(catalog->numberOfColumns(), s.columns) << s.from << " -> " << s.to;
        // Rounds up: six pictures take 2 rows in three columns, 3 rows in two and 6 rows in one.
        EXPECT_EQ(catalog->numberOfRows(), (6 + s.columns - 1) / s.columns);
    }
    // A filling lays the catalog out in two columns again, whatever the width.
    catalog->setup(QString(), 100, std::nullopt);
    // The last step left one column, so two can only come from the new filling.
    EXPECT_EQ(catalog->numberOfColumns(), 2);
}

} // namespace
