// Test entry point: every test runs inside a QApplication, with settings and standard
// folders in Qt's test locations, and with the build's resources folder in place.
#include "foundation/Preferences.h"
#include "foundation/ResourceLocator.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

// The leak checker stops every thread of the process at exit to scan their stacks. The
// software OpenGL driver's rasteriser and shader-cache threads wind down at that moment, and
// a thread that vanishes while it is being stopped crashes the checker's tracer. Rendering on
// the calling thread and without the disk cache leaves the driver no threads of its own; the
// program's own threads and allocations stay checked.
static void keepOpenGLDriverOnOneThread()
{
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "0");
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("mesa_glthread", "false");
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
    keepOpenGLDriverOnOneThread();
    keepOpenGLDriverLoaded();
#endif
    // Held from the start so that the engine's worker threads can be joined at the end.
    tbb::task_scheduler_handle workers{tbb::attach{}};
    int result = 0;
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication app(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Orravane Software"));
        QApplication::setApplicationName(QStringLiteral("LumitropeTests"));
        ResourceLocator::setResourcesPath(QStringLiteral(LUMITROPE_TEST_RESOURCES_DIR));

        // ctest runs tests in parallel processes: each gets preferences of its own.
        QTemporaryDir preferencesDir;
        if (preferencesDir.isValid())
            Preferences::setStandardFile(preferencesDir.filePath(QStringLiteral("Lumitrope.ini")));
        result = RUN_ALL_TESTS();
    }

    // The leak checker stops every thread to scan its stack; a thread that exits while it is
    // being stopped crashes the checker. The worker threads are otherwise left to wind down
    // while the process exits, so join them first and check for leaks while nothing moves.
    tbb::finalize(workers, std::nothrow);
#if defined(__SANITIZE_ADDRESS__) && defined(LUMITROPE_TEST_NEEDS_DISPLAY)
    // With the OpenGL driver and the X connection loaded, the leak checker's thread-stopping
    // tracer still crashes now and then ("Tracer caught signal 11") after every test has
    // passed. Display tests therefore end without the leak check; the same program code runs
    // its leak-checked tests offscreen.
    std::fflush(nullptr);
    std::_Exit(result);
#elif defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    return result;
}
