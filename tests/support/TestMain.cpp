// Test entry point: every test runs inside a QApplication, with settings and standard
// folders in Qt's test locations, and with the build's resources folder in place.
#include "foundation/Preferences.h"
#include "foundation/ResourceLocator.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#if defined(LUMITROPE_TEST_NEEDS_DISPLAY) && defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

// The OpenGL driver is unloaded when the display closes, before the leak checker runs; what
// it keeps for the process is then reported from unknown code that no suppression can name.
// Keeping the driver loaded lets the suppressions of tests/support/lsan.supp apply.
static void keepOpenGLDriverLoaded()
{
    for (const char* library : { "libGLX_mesa.so.0", "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
        dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
}
#endif

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);

    // Listing the tests needs no application (and no display). InitGoogleTest has taken the
    // flag out of argv by now, so ask it.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

#ifndef LUMITROPE_TEST_NEEDS_DISPLAY
    qputenv("QT_QPA_PLATFORM", "offscreen");
#elif defined(__SANITIZE_ADDRESS__)
    keepOpenGLDriverLoaded();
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
