// Filter plug-ins: a library built by the tests is loaded and its filter used by name.
#include "ImagingTestSupport.h"

#include "imaging/CIFilter.h"
#include "imaging/CIPlugIn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imagingtest;

namespace {
// The folder macro is joined to the file name at compile time, so the build must define it as a
// string literal.
const QString kPlugIn = QStringLiteral(LUMITROPE_TEST_PLUGIN_DIR "/lumitrope_test_plugin.so");
}

TEST(PlugIn, LoadsAFolderOnceAndItsFiltersWorkByName)
{
    // Holds only while nothing in this process has loaded the plug-in, so tests that load it have
    // to run after this one.
    EXPECT_FALSE(CIFilter::filterWithName("LumitropeTestInvert"));
    // The result counts libraries newly loaded, hence 1 and then 0 for the same folder.
    EXPECT_EQ(CIPlugIn::loadPlugInsInFolder(QStringLiteral(LUMITROPE_TEST_PLUGIN_DIR)), 1);
    EXPECT_EQ(CIPlugIn::loadPlugInsInFolder(QStringLiteral(LUMITROPE_TEST_PLUGIN_DIR)), 0);
    EXPECT_TRUE(CIPlugIn::loadPlugIn(kPlugIn)); // loaded before: nothing happens again

    EXPECT_TRUE(CIFilter::filterNamesInCategories({}).contains("LumitropeTestInvert"));
    EXPECT_TRUE(CIFilter::filterNamesInCategory(kCICategoryColorEffect).contains("LumitropeTestInvert"));
    auto f = CIFilter::filterWithName("LumitropeTestInvert");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->attributes().value(kCIAttributeFilterDisplayName).toString(), "Test Invert");
    // Each colour becomes alpha minus itself: the half-transparent pixel gives 0.5 - 0.25 = 0.25,
    // 0.5 - 0.5 = 0 and 0.5 - 0 = 0.5.
    f->setValue(kCIInputImageKey, QVariant::fromValue(floatImage(2, 1, [](int x, int) {
                    return x ? CIPixel{0.25f, 0.5f, 0.0f, 0.5f} : CIPixel{1, 0, 0, 1};
                })));
    const FloatRender r = renderRaw(f->outputImage(), QRect(0, 0, 2, 1));
    expectPixel(r.at(0, 0), {0, 1, 1, 1});
    expectPixel(r.at(1, 0), {0.25f, 0, 0.5f, 0.5f});
}

TEST(PlugIn, LoadAllFindsTheUsersPlugInFolder)
{
    const QString folder = CIPlugIn::plugInFolders().front();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + "/lumitrope_test_plugin.so";
    // QFile::copy does not overwrite, so a copy left by an interrupted run has to go first.
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(kPlugIn, copy));
    CIPlugIn::loadAllPlugIns();
    // Deleted before the check so that later runs do not find it; a library already loaded stays
    // mapped without its file.
    QFile::remove(copy);
    EXPECT_TRUE(CIFilter::filterWithName("LumitropeTestInvert"));
}

TEST(PlugIn, RefusesLibrariesItCannotTrustOrUse)
{
    // Removes the folder and the files made in it when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Not a library at all.
    QFile junk(dir.filePath("junk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an ELF file");
    // Closing flushes the text to disk before the loader opens the file.
    junk.close();
    EXPECT_FALSE(CIPlugIn::loadPlugIn(junk.fileName()));
    // A real plug-in that anyone may overwrite is not run.
    const QString open = dir.filePath("open.so");
    ASSERT_TRUE(QFile::copy(kPlugIn, open));
    // Adds the write bits to those the copy already has; its content is still that of kPlugIn.
    QFile::setPermissions(open, QFile::permissions(open) | QFileDevice::WriteOther | QFileDevice::WriteGroup);
    EXPECT_FALSE(CIPlugIn::loadPlugIn(open));
    EXPECT_FALSE(CIPlugIn::loadPlugIn(dir.filePath("missing.so")));
    // The folder now holds junk.so and open.so, and neither may count as loaded.
    EXPECT_EQ(CIPlugIn::loadPlugInsInFolder(dir.path()), 0);
    EXPECT_EQ(CIPlugIn::loadPlugInsInFolder(dir.filePath("no such folder")), 0);
}
