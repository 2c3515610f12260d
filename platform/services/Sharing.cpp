/*
 * Finds the desktop's means of sharing a file and hands files to them. DesktopSharingRegistry
 * makes a service when it is first asked for and keeps it; the service then either runs a helper
 * program or sends an asynchronous call to the desktop portal. Both kinds wrap the caller's
 * `finished` in once(), because success and failure reach it by different paths. The results come
 * as Qt signals, so the calling thread needs a running event loop.
 */
#include "services/Sharing.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

#include <fcntl.h>
#include <unistd.h>

const QString SharingServiceRegistry::composeEmail = QStringLiteral("ComposeEmail");
const QString SharingServiceRegistry::openWith = QStringLiteral("OpenWith");

namespace {

// DesktopSharingRegistry is no QObject and has no tr() of its own, so its titles are looked up
// here under the fixed context "Sharing".
QString tr(const char* text)
{
    return QCoreApplication::translate("Sharing", text);
}

// `finished` wrapped so that only its first call counts.
std::function<void()> once(std::function<void()> finished)
{
    // Copies of the returned lambda go into several signal handlers; the shared pointer makes them
    // all see the same function, so a call through one copy uses up the others. An empty
    // `finished` is simply never called.
    auto pending = std::make_shared<std::function<void()>>(std::move(finished));
    return [pending] {
        if (*pending) {
            // The function is moved out and the slot cleared before the call, so that a `finished`
            // which leads back here finds nothing left to run.
            auto call = std::move(*pending);
            *pending = nullptr;
            call();
        }
    };
}

// A service that starts a helper program with the file among its arguments; the file is
// no longer needed once the helper has ended (it hands the file on before it does).
class ProgramService : public SharingService {
public:
    using CommandMaker = std::function<DesktopSharingRegistry::Command(const QString& path)>;

    ProgramService(const QString& name, const QString& title, const QIcon& image, CommandMaker command)
        : SharingService(name, title, image)
        , command_(std::move(command))
    {
    }

    // Starts the helper and returns without waiting for it. The process is a child of the service,
    // and whichever handler reports the end also deletes it.
    void performWithFile(const QString& path, std::function<void()> finished) override
    {
        const auto done = once(std::move(finished));
        const DesktopSharingRegistry::Command command = command_(path);
        auto* process = new QProcess(this);
        process->setProgram(command.program);
        process->setArguments(command.arguments);
        // The helper's output goes straight to this program's own output channels, so none of it
        // has to be read or buffered here.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs for a normal end and for a crash alike; a non-zero code is logged, but the caller
        // is still told that the file is free.
        connect(process, &QProcess::finished, this, [process, done](int code, QProcess::ExitStatus) {
            if (code != 0)
                qWarning() << "sharing helper ended with" << code;
            done();
            process->deleteLater();
        });
        // A program that fails to start never sends finished(), so without this handler the caller
        // would wait for ever and the process object would stay.
        connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return; // a crash also ends the process, which reports it
            qWarning() << "sharing helper could not start:" << process->errorString();
            done();
            process->deleteLater();
        });
        // Started last: a failure to start may be reported from within start(), and the handlers
        // must be connected by then.
        process->start();
    }

private:
    CommandMaker command_;
};

// "Open With" through the desktop portal: the portal asks the user for a program and hands
// it the file, which it receives as an open descriptor.
class PortalOpenWithService : public SharingService {
public:
    using SharingService::SharingService;

    void performWithFile(const QString& path, std::function<void()> finished) override
    {
        const auto done = once(std::move(finished));
        // O_CLOEXEC keeps helper programs started meanwhile from inheriting the descriptor.
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            qWarning() << "cannot open the shared file";
            // Here `finished` runs before performWithFile() returns, so callers must be ready for
            // that.
            done();
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"));
        call << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(descriptor))
             << QVariantMap{{QStringLiteral("ask"), true}};
        ::close(descriptor); // the descriptor object holds its own copy
        // The call does not block. The watcher is a child of the service and deletes itself after
        // the reply, and an error reply ends in done() just as a good one does.
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done] {
            if (watcher->isError())
                qWarning() << "the desktop portal refused the file:" << watcher->error().message();
            done();
            watcher->deleteLater();
        });
    }
};

// Not owned. While it is null, shared() answers with the desktop's registry.
SharingServiceRegistry* gSharedRegistry = nullptr;

} // namespace

SharingService::SharingService(const QString& name, const QString& title, const QIcon& image, QObject* parent)
    : QObject(parent)
    , name_(name)
    , title_(title)
    , image_(image)
{
}

SharingServiceRegistry::~SharingServiceRegistry() = default;

SharingServiceRegistry& SharingServiceRegistry::shared()
{
    if (gSharedRegistry)
        return *gSharedRegistry;
    // Built on the first call that finds no replacement, and kept until the program exits.
    static DesktopSharingRegistry desktop;
    return desktop;
}

void SharingServiceRegistry::setShared(SharingServiceRegistry* registry)
{
    gSharedRegistry = registry;
}

DesktopSharingRegistry::DesktopSharingRegistry()
    : DesktopSharingRegistry([](const QString& program) { return QStandardPaths::findExecutable(program); },
                             [] {
                                 const QDBusConnection bus = QDBusConnection::sessionBus();
                                 // interface() can be null without a connection, so it is tested
                                 // before use. The portal counts as present when its name is
                                 // registered on the bus at this moment.
                                 return bus.isConnected() && bus.interface()
                                     && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"));
                             })
{
}

DesktopSharingRegistry::DesktopSharingRegistry(ProgramFinder finder, PortalProbe portal)
    : finder_(std::move(finder))
    , portal_(std::move(portal))
{
}

DesktopSharingRegistry::~DesktopSharingRegistry() = default;

DesktopSharingRegistry::Command DesktopSharingRegistry::emailCommand(const QString& xdgEmail, const QString& path)
{
    // Each argument stays a separate list entry, so a path such as "my photo.jpg" reaches the
    // helper whole, with no quoting.
    return {xdgEmail, {QStringLiteral("--attach"), path}};
}

DesktopSharingRegistry::Command DesktopSharingRegistry::openCommand(const QString& xdgOpen, const QString& path)
{
    return {xdgOpen, {path}};
}

SharingService* DesktopSharingRegistry::sharingServiceNamed(const QString& name)
{
    // A service once made is returned again without a new search. "Open With" therefore keeps the
    // form it first got: if xdg-open was chosen, a portal that starts later does not replace it.
    const auto known = services_.find(name);
    if (known != services_.end())
        return known->second.get();

    std::unique_ptr<SharingService> made;
    if (name == composeEmail) {
        const QString program = finder_(QStringLiteral("xdg-email"));
        if (!program.isEmpty())
            made = std::make_unique<ProgramService>(name, tr("Email"), QIcon::fromTheme(QStringLiteral("mail-message-new")),
                                                    [program](const QString& path) { return emailCommand(program, path); });
    } else if (name == openWith) {
        const QIcon icon = QIcon::fromTheme(QStringLiteral("document-open"));
        // The portal is preferred because it lets the user choose a program; the title changes
        // with the fallback, which offers no such choice. An unknown name passes both branches and
        // ends as null.
        if (portal_()) {
            made = std::make_unique<PortalOpenWithService>(name, tr("Open With…"), icon);
        } else {
            const QString program = finder_(QStringLiteral("xdg-open"));
            if (!program.isEmpty())
                made = std::make_unique<ProgramService>(name, tr("Open in Default Program"), icon,
                                                        [program](const QString& path) { return openCommand(program, path); });
        }
    }
    if (!made)
        return nullptr; // asked again next time: the program may be installed meanwhile
    // The plain pointer is taken before the move, which leaves `made` empty. It stays valid as
    // long as the registry, since entries are not removed.
    SharingService* service = made.get();
    services_.emplace(name, std::move(made));
    return service;
}
