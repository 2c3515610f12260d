/*
 * Builds the help and feedback addresses from the application information and opens an address
 * after checking it. open() passes its text through openableAddress(), then hands the URL to the
 * replaceable opener if one is set, else to the desktop.
 */
#include "HelpLinks.h"

#include "documents/ApplicationInfo.h"

#include <QDesktopServices>
#include <QtDebug>

namespace HelpLinks {

namespace {

// A local static exists from its first use on; the returned reference is what setUrlOpener()
// writes through.
UrlOpener& opener()
{
    static UrlOpener current;
    return current;
}

} // namespace

QUrl openableAddress(const QString& address)
{
    if (address.trimmed().isEmpty())
        return QUrl();
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
    const bool mail = scheme == QLatin1String("mailto") && !url.path().isEmpty();
    return url.isValid() && (web || mail) ? url : QUrl();
}

QString helpAddress(const ApplicationInfo& info)
{
    return info.string(QStringLiteral("KQUsefulRecourcesURL"));
}

QString feedbackAddress(const ApplicationInfo& info)
{
    const QString mail = info.string(QStringLiteral("KQFeedbackMailURL"));
    if (mail.isEmpty())
        return QString();
    return mail + info.version() + QLatin1Char(')');
}

bool open(const QString& address)
{
    const QUrl url = openableAddress(address);
    if (url.isEmpty()) {
        qWarning() << "not an address to open:" << address;
        return false;
    }
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener replacement)
{
    opener() = std::move(replacement);
}

} // namespace HelpLinks
