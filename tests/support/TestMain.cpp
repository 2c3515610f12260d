// Test entry point: every test runs inside a QApplication, with settings and standard
// folders in Qt's test locations, and with the build's resources folder in place.
#include "foundation/Preferences.h"
#include "foundation/ResourceLocator.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);

    // Listing the tests needs no application (and no display).
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return RUN_ALL_TESTS();

#ifndef LUMITROPE_TEST_NEEDS_DISPLAY
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orravane Software"));
    QApplication::setApplicationName(QStringLiteral("LumitropeTests"));
    ResourceLocator::setResourcesPath(QStringLiteral(LUMITROPE_TEST_RESOURCES_DIR));

    // ctest runs tests in parallel processes: each gets preferences of its own.
    QTemporaryDir preferencesDir;
    if (preferencesDir.isValid())
        Preferences::setStandardFile(preferencesDir.filePath(QStringLiteral("Lumitrope.ini")));
    return RUN_ALL_TESTS();
}
