#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

// Ways of handing a picture file to another program of the desktop: writing an e-mail with
// the file attached, or opening it with a program the user picks. A service is offered only
// when the desktop has what it needs; helper programs are started with argument lists, never
// through a shell.
class SharingService : public QObject {
    Q_OBJECT
public:
    SharingService(const QString& name, const QString& title, const QIcon& image, QObject* parent = nullptr);

    QString name() const { return name_; }
    QString title() const { return title_; }
    QIcon image() const { return image_; }

    // Hands over the file at `path`. `finished` is called exactly once, when the service no
    // longer reads the file (possibly later, possibly at once on failure).
    virtual void performWithFile(const QString& path, std::function<void()> finished) = 0;

private:
    QString name_;
    QString title_;
    QIcon image_;
};

// The services of the running desktop by name. The program asks the shared registry; tests
// put one of their own in its place.
class SharingServiceRegistry {
public:
    static const QString composeEmail; // "ComposeEmail": a new e-mail with the file attached
    static const QString openWith;     // "OpenWith": the file opened in a program the user picks

    virtual ~SharingServiceRegistry();

    // The service of that name, or null when the desktop offers none. The registry owns it.
    virtual SharingService* sharingServiceNamed(const QString& name) = 0;

    static SharingServiceRegistry& shared();
    // Replaces the shared registry (null restores the desktop's); the caller keeps ownership.
    static void setShared(SharingServiceRegistry* registry);
};

// The desktop's services: e-mail through `xdg-email --attach` when that program is installed;
// "Open With" through the desktop portal's chooser when the portal runs, else the default
// program through `xdg-open` when that is installed.
class DesktopSharingRegistry : public SharingServiceRegistry {
public:
    // Finds a program by name on the search path; empty when it is not installed.
    using ProgramFinder = std::function<QString(const QString& program)>;
    // Whether the desktop portal answers on the session bus.
    using PortalProbe = std::function<bool()>;

    DesktopSharingRegistry();
    DesktopSharingRegistry(ProgramFinder finder, PortalProbe portal);
    ~DesktopSharingRegistry() override;

    SharingService* sharingServiceNamed(const QString& name) override;

    // The program and arguments a helper-program service starts for `path`.
    struct Command {
        QString program;
        QStringList arguments;
    };
    static Command emailCommand(const QString& xdgEmail, const QString& path);
    static Command openCommand(const QString& xdgOpen, const QString& path);

private:
    ProgramFinder finder_;
    PortalProbe portal_;
    std::map<QString, std::unique_ptr<SharingService>> services_;
};
