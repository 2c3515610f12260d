/*
 * Builds the path of a resource file under a root folder, which is the override when one is set
 * and otherwise "resources" beside the executable. pathForResource joins the parts, rejects a
 * result outside the root, and then checks that the file exists.
 */
#include "foundation/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

QMutex gMutex;
QString gOverride;

bool staysInside(const QString& root, const QString& candidate)
{
    // The trailing slash makes the match end at a folder boundary: with root "/app/resources",
    // "/app/resources-old/a" is refused. cleanPath resolves ".." parts before the comparison.
    const QString cleanRoot = QDir::cleanPath(root) + QLatin1Char('/');
    return QDir::cleanPath(candidate).startsWith(cleanRoot);
}

} // namespace

namespace ResourceLocator {

QString resourcesPath()
{
    {
        QMutexLocker lock(&gMutex);
        if (!gOverride.isEmpty())
            return gOverride;
    }
    // Without an application object the executable's folder is not known, so the current folder
    // stands in.
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                      : QDir::currentPath();
    return QDir(base).absoluteFilePath(QStringLiteral("resources"));
}

void setResourcesPath(const QString& path)
{
    QMutexLocker lock(&gMutex);
    gOverride = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString pathForResource(const QString& name, const QString& type, const QString& subfolder)
{
    if (name.isEmpty())
        return QString();
    const QString root = resourcesPath();
    QString fileName = name;
    if (!type.isEmpty())
        fileName += QLatin1Char('.') + type;
    const QString dir = subfolder.isEmpty() ? root : QDir(root).filePath(subfolder);
    const QString path = QDir(dir).filePath(fileName);
    if (!staysInside(root, path))
        return QString();
    const QFileInfo info(path);
    return info.exists() ? info.absoluteFilePath() : QString();
}

} // namespace ResourceLocator
