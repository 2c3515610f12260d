/*
 * Checks that the updater keeps its settings in the preferences and hands only web addresses to
 * the browser. The fixture gives each test its own preferences file in a temporary folder, and the
 * updater works on that store. The address tests replace the function that opens a URL, so no
 * browser starts and each request can be counted.
 */
#include "foundation/Preferences.h"
#include "services/Updater.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QTemporaryDir folder;
    // Member order matters: the folder must exist before the preferences take a path in it, and
    // the updater refers to the preferences.
    Preferences preferences{folder.filePath(QStringLiteral("prefs.ini"))};
    Updater updater{preferences};
};

TEST_F(UpdaterTest, ChoiceAndIntervalLiveInThePreferences)
{
    // An invalid value means that no choice was stored, which differs from a stored NO although
    // both read as false.
    EXPECT_FALSE(updater.storedAutomaticChecksChoice().isValid());
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    EXPECT_EQ(updater.updateCheckInterval(), 86400.0);

    updater.setAutomaticallyChecksForUpdates(true);
    updater.setUpdateCheckInterval(604800);
    // Another updater on the same file (the next launch) sees both.
    Updater next(preferences);
    EXPECT_EQ(next.storedAutomaticChecksChoice().toString(), QStringLiteral("YES"));
    EXPECT_TRUE(next.automaticallyChecksForUpdates());
    EXPECT_EQ(next.updateCheckInterval(), 604800.0);

    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(updater.storedAutomaticChecksChoice().toString(), QStringLiteral("NO"));

    // Nonsense intervals are refused, and a damaged stored one reads as the default.
    for (double bad : {0.0, -5.0, std::nan(""), double(INFINITY)})
        updater.setUpdateCheckInterval(bad);
    // The last good interval survives zero, negative, NaN and infinite values.
    EXPECT_EQ(updater.updateCheckInterval(), 604800.0);
    // The value comes first and the key second. Writing behind the updater's back shows that it
    // reads the store on each call.
    preferences.setString(QStringLiteral("soon"), Updater::checkIntervalKey);
    EXPECT_EQ(updater.updateCheckInterval(), 86400.0);
}

TEST_F(UpdaterTest, ChecksOpenOnlyWebAddresses)
{
    QList<QUrl> opened;
    updater.setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // The scheme is matched without regard to case, and https alone is not enough: the address
    // without a host is refused too.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://orravane.org/lumitrope/update?version=", true},
        {"http://orravane.org/update/", true},
        {"HTTPS://orravane.org/u?v=", true},
        {"file:///etc/passwd?", false},
        {"javascript:alert(1)//", false},
        {"ftp://orravane.org/", false},
        {"https:///no-host", false},
        {"", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        updater.setUpdateAddress(QString::fromLatin1(c.address), QStringLiteral("0.1.0"));
        EXPECT_EQ(updater.checkForUpdates(), c.opens) << c.address;
        // This must stop the test on a mismatch, because opened[0] is read next.
        ASSERT_EQ(opened.size(), c.opens ? 1 : 0) << c.address;
        if (c.opens) {
            EXPECT_TRUE(opened[0].toString().endsWith(QStringLiteral("0.1.0"))) << c.address;
        }
    }
    // A browser that cannot be started is a failed check.
    updater.setUpdateAddress(QStringLiteral("https://orravane.org/?v="), QStringLiteral("1"));
    updater.setUrlOpener([](const QUrl&) { return false; });
    // The address is acceptable here, so the failure can come only from the opener.
    EXPECT_FALSE(updater.checkForUpdates());
}

} // namespace
