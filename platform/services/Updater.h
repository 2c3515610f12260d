#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class Preferences;

// Software update. The updater keeps the user's choice of automatic checks and their interval
// in the preferences, and a check opens the program's update page (the update address with
// the version appended) in the browser. Nothing is downloaded or run; only http and https
// addresses are opened. Because a check needs the browser, the program never starts one
// unasked: the automatic-check choice is kept and shown, and acted on by nothing else.
class Updater : public QObject {
    Q_OBJECT
public:
    static const QString automaticChecksKey; // "YES" / "NO"; absent until the user chooses
    static const QString checkIntervalKey;   // seconds
    static constexpr double defaultCheckInterval = 86400.0;

    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit Updater(Preferences& preferences, QObject* parent = nullptr);

    // The program's updater, on the standard preferences.
    static Updater& sharedUpdater();

    // The stored automatic-check choice as it stands; an invalid value when there is none.
    QVariant storedAutomaticChecksChoice() const;

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);

    // Seconds between automatic checks; the default while none is stored or the stored one is
    // not a positive number.
    double updateCheckInterval() const;
    void setUpdateCheckInterval(double seconds);

    // The page a check opens: `address` followed by `version`.
    void setUpdateAddress(const QString& address, const QString& version);
    // The update page, or an empty address when it is not a valid http(s) address.
    QUrl updatePage() const;

    // Opens the update page; false (and a log line) when there is no valid page or it
    // cannot be opened.
    bool checkForUpdates(QObject* sender = nullptr);

    // How addresses are opened; the default hands them to the desktop's browser.
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

private:
    Preferences& preferences_;
    QString address_;
    UrlOpener opener_;
};
