// Sharing the document's picture: the window's Share menu lists the desktop's sharing services,
// and each hands over the picture exactly as a JPEG export would write it.
#include "CEDocument.h"

#include "services/Sharing.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtDebug>

namespace {

// A file name made of the document's name, safe on every file system.
QString sharedFileName(const QString& documentName)
{
    QString base = QFileInfo(documentName).completeBaseName();
    if (base.isEmpty())
        base = documentName;
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')))
            c = QLatin1Char('_');
    base = base.trimmed().left(100);
    if (base.isEmpty() || base.startsWith(QLatin1Char('-')))
        base.prepend(QStringLiteral("Picture"));
    return base + QStringLiteral(".jpg");
}

} // namespace

QStringList CEDocument::sharingServiceNames()
{
    return {SharingServiceRegistry::composeEmail, SharingServiceRegistry::openWith};
}

void CEDocument::createSharingContentForMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    SharingServiceRegistry& registry = SharingServiceRegistry::shared();
    for (const QString& name : sharingServiceNames()) {
        SharingService* service = registry.sharingServiceNamed(name);
        if (!service)
            continue;
        QAction* item = menu->addAction(service->image(), service->title());
        item->setData(QVariant::fromValue<QObject*>(service));
        connect(item, &QAction::triggered, this, [this, item] { sharingMenuItemAction(item); });
    }
}

bool CEDocument::sharingMenuItemAction(QAction* item)
{
    auto* service = item ? qobject_cast<SharingService*>(item->data().value<QObject*>()) : nullptr;
    if (!service)
        return false;
    const QByteArray data = dataRepresentationOfType(QStringLiteral("public.jpeg"), nullptr);
    if (data.isEmpty() || QImage::fromData(data, "jpeg").isNull())
        return false;
    // The picture goes to the other program as a file in a folder of its own, readable only
    // by the user, removed as soon as the service is done with it.
    auto folder = std::make_shared<QTemporaryDir>();
    if (!folder->isValid()) {
        qWarning() << "no folder for the shared picture:" << folder->errorString();
        return false;
    }
    QFile file(folder->filePath(sharedFileName(displayName())));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        qWarning() << "the shared picture could not be written:" << file.errorString();
        return false;
    }
    file.close();
    service->performWithFile(file.fileName(), [folder]() mutable { folder.reset(); });
    return true;
}

void CEDocument::saveDocumentMenuShow(QWidget* sender)
{
    QMenu* menu = nullptr;
    if (auto* push = qobject_cast<QPushButton*>(sender))
        menu = push->menu();
    else if (auto* tool = qobject_cast<QToolButton*>(sender))
        menu = tool->menu();
    if (!menu)
        return;
    // The menu opens with its corner 40 points beyond the button's top edge.
    menu->popup(sender->mapToGlobal(sharingMenuOrigin()));
}
