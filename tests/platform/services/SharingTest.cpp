/*
 * Checks which desktop sharing services are offered and how a chosen one starts its helper
 * program. The registry is given two functions, one that turns a program name into a path and one
 * that tells whether a portal is present, so the tests can pretend any desktop. One test goes
 * through combinations of these answers; the other runs a real script in place of the helper and
 * reads back the arguments it got.
 */
#include "services/Sharing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A helper program that writes each argument it gets on a line of `record`.
QString recordingProgram(const QTemporaryDir& folder, const QString& record)
{
    const QString path = folder.filePath("helper");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // The quoted "$@" keeps an argument with spaces whole, and the redirection around the loop
    // creates the record even without arguments. Only %1 is replaced by arg(), so printf still
    // gets its %s.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(record).toUtf8());
    script.close();
    // The owner's execute bit is needed to start the script directly.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST(DesktopSharing, ServicesExistOnlyWithTheirPrograms)
{
    struct Case {
        QStringList installed;
        bool portal;
        bool email;
        QString openWithTitle; // empty: no service
    };
    // A portal wins over xdg-open, as the second row shows, and needs no program, as the fourth
    // does. Email depends on xdg-email alone.
    const Case cases[] = {
        {{"xdg-email", "xdg-open"}, false, true, "Open in Default Program"},
        {{"xdg-email", "xdg-open"}, true, true, "Open With…"},
        {{"xdg-open"}, false, false, "Open in Default Program"},
        {{}, true, false, "Open With…"},
        {{}, false, false, ""},
    };
    for (const Case& c : cases) {
        // An empty path means the program is not installed. Each row gets a fresh registry, so no
        // service carries over.
        DesktopSharingRegistry registry(
            [&c](const QString& program) { return c.installed.contains(program) ? "/usr/bin/" + program : QString(); },
            [&c] { return c.portal; });
        EXPECT_EQ(registry.sharingServiceNamed(SharingServiceRegistry::composeEmail) != nullptr, c.email);
        SharingService* open = registry.sharingServiceNamed(SharingServiceRegistry::openWith);
        EXPECT_EQ(open ? open->title() : QString(), c.openWithTitle);
        EXPECT_EQ(registry.sharingServiceNamed("Elsewhere"), nullptr);
        // The same service each time it is asked for.
        EXPECT_EQ(registry.sharingServiceNamed(SharingServiceRegistry::openWith), open);
    }
}

TEST(DesktopSharing, HelperGetsThePathAsOneArgumentWithoutAShell)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString record = folder.filePath("arguments");
    const QString helper = recordingProgram(folder, record);
    DesktopSharingRegistry registry([&helper](const QString&) { return helper; }, [] { return false; });
    SharingService* mail = registry.sharingServiceNamed(SharingServiceRegistry::composeEmail);
    ASSERT_NE(mail, nullptr);

    // A shell would split this name at the space and the semicolon and run both `touch` and `id`.
    // The file is never created; just its path is passed.
    const QString awkward = folder.filePath("a b; $(touch owned) `id`.jpg");
    bool finished = false;
    mail->performWithFile(awkward, [&finished] { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 20000));
    // The record is complete only after the helper has run, so it is read after the callback.
    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), "--attach\n" + awkward + "\n");
    // A relative `touch` would write to the helper's working directory, so both likely places are
    // checked.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("owned")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("owned")));

    // A helper that cannot start still ends the share.
    DesktopSharingRegistry missing([](const QString&) { return QStringLiteral("/nonexistent/xdg-open"); },
                                   [] { return false; });
    bool ended = false;
    missing.sharingServiceNamed(SharingServiceRegistry::openWith)->performWithFile(awkward, [&ended] { ended = true; });
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 20000));
}

} // namespace
