/*
 * Keeps the update settings in the preferences and opens the update page on request.
 * setUpdateAddress() must come before a check; checkForUpdates() has updatePage() validate the
 * joined address and passes it to a replaceable opener function.
 */
#include "services/Updater.h"

#include "foundation/Preferences.h"

#include <QDesktopServices>
#include <QtDebug>

#include <cmath>

const QString Updater::automaticChecksKey = QStringLiteral("UpdaterAutomaticChecks");
const QString Updater::checkIntervalKey = QStringLiteral("UpdaterCheckInterval");

// The preferences are held by reference and must outlive the updater.
Updater::Updater(Preferences& preferences, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

Updater& Updater::sharedUpdater()
{
    static Updater updater(Preferences::standardUserDefaults());
    return updater;
}

QVariant Updater::storedAutomaticChecksChoice() const
{
    // An invalid QVariant lets the caller tell "never chosen" from a stored "NO", which
    // boolForKey() alone would not show.
    return preferences_.contains(automaticChecksKey) ? preferences_.objectForKey(automaticChecksKey) : QVariant();
}

bool Updater::automaticallyChecksForUpdates() const
{
    return preferences_.boolForKey(automaticChecksKey);
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    preferences_.setString(on ? QStringLiteral("YES") : QStringLiteral("NO"), automaticChecksKey);
}

double Updater::updateCheckInterval() const
{
    const double stored = preferences_.doubleForKey(checkIntervalKey);
    // A stored 0, -5, NaN or infinity gives the default of 86400 seconds, one day.
    return std::isfinite(stored) && stored > 0 ? stored : defaultCheckInterval;
}

void Updater::setUpdateCheckInterval(double seconds)
{
    if (std::isfinite(seconds) && seconds > 0)
        preferences_.setDouble(seconds, checkIntervalKey);
}

void Updater::setUpdateAddress(const QString& address, const QString& version)
{
    // Joined with no separator: an address ending in "?v=" and version "2.1" end in "?v=2.1".
    address_ = address + version;
}

QUrl Updater::updatePage() const
{
    const QUrl url(address_, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Requiring a host as well as the scheme turns away local paths and incomplete addresses.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QUrl();
    return url;
}

bool Updater::checkForUpdates(QObject*)
{
    const QUrl page = updatePage();
    if (page.isEmpty()) {
        qWarning() << "no valid update address:" << address_;
        return false;
    }
    if (!opener_ || !opener_(page)) {
        qWarning() << "cannot open the update page" << page.toString();
        return false;
    }
    return true;
}
