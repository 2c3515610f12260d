/*
 * Checks that resources are found by name, type and subfolder, and that a name leading out of the
 * resources folder gets an empty path. The folder is static state in the locator, so the fixture
 * saves it before each test and puts it back afterwards. That leaves a test free to point the
 * locator at a temporary folder or to reset it.
 */
#include "foundation/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Restores the locator to the tests' resources folder whatever a test did.
class ResourceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override { saved = ResourceLocator::resourcesPath(); }
    // GoogleTest calls this after a failed ASSERT too, so a test that stops early does not leave
    // its folder to the next one.
    void TearDown() override { ResourceLocator::setResourcesPath(saved); }
    QString saved;
};

TEST_F(ResourceLocatorTest, BuildResourcesHoldTheSamplePicture)
{
    const QString path = ResourceLocator::pathForResource(QStringLiteral("fish"), QStringLiteral("png"));
    ASSERT_FALSE(path.isEmpty());
    const QImage fish(path);
    EXPECT_EQ(fish.size(), QSize(800, 600));
    // The picture is drawn, not blank: the corner is water, the middle is the fish.
    EXPECT_NE(fish.pixel(5, 5), fish.pixel(fish.width() / 2, fish.height() / 2));
}

TEST_F(ResourceLocatorTest, LooksUpByNameTypeAndSubfolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folders must exist first, since opening a file does not create them.
    QDir(dir.path()).mkpath(QStringLiteral("Masks/round"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The lookups need the files to exist, not to hold a picture.
    QFile(dir.filePath(QStringLiteral("Masks/round/soft.png"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("Borders.plist"))).open(QIODevice::WriteOnly);
    ResourceLocator::setResourcesPath(dir.path());

    struct Case {
        QString name, type, subfolder;
        bool found;
    };
    // What counts is where the path ends, not whether it contains "..": one step up from Masks
    // lands in the resources folder again, while one step up from the resources folder itself
    // leaves it.
    const Case cases[] = {
        {"Borders", "plist", "", true},
        {"Borders.plist", "", "", true},
        {"Borders", "png", "", false},
        {"soft", "png", "Masks/round", true},
        {"round/soft.png", "", "Masks", true},
        {"", "plist", "", false},
        {"../Borders", "plist", "Masks", true}, // still inside the folder
        {"../../etc/passwd", "", "", false},    // outside: never answered
        {"soft", "png", "../", false},
    };
    for (const Case& c : cases) {
        const QString path = ResourceLocator::pathForResource(c.name, c.type, c.subfolder);
        EXPECT_EQ(!path.isEmpty(), c.found) << c.name.toStdString() << " / " << c.subfolder.toStdString();
        if (c.found) {
            EXPECT_TRUE(path.startsWith(dir.path()));
        }
    }
}

TEST_F(ResourceLocatorTest, EmptyOverrideRestoresTheFolderBesideTheExecutable)
{
    ResourceLocator::setResourcesPath(QString());
    EXPECT_TRUE(ResourceLocator::resourcesPath().endsWith(QStringLiteral("/resources")));
    EXPECT_TRUE(ResourceLocator::resourcesPath().startsWith(QCoreApplication::applicationDirPath()));
}

} // namespace
