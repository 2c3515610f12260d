/*
 * Finds filter libraries in the plug-in folders, opens them and lets each register its filters
 * with the shared registry. A folder scan hands canonical paths to loadPlugIn, which checks the
 * file, opens it, looks up its entry point and calls it with a Registrar. The set of loaded paths,
 * guarded by one mutex, keeps a library from registering twice in a process.
 */
#include "imaging/CIPlugIn.h"

#include "imaging/CIFilterRegistry.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

// Holds no state and forwards to the shared registry, so each load can use a fresh one. loadPlugIn
// keeps it on the stack: a plug-in must not keep the pointer after its entry function returns.
class Registrar final : public CIPlugInRegistrar {
public:
    int interfaceVersion() const override { return kInterfaceVersion; }
    bool registerFilterName(const QString& name, CIFilter::Constructor constructor,
                            const QVariantMap& classAttributes) override
    {
        return imaging::FilterRegistry::shared().add(name, std::move(constructor), classAttributes);
    }
};

std::mutex& loadMutex()
{
    static std::mutex m;
    return m;
}

QSet<QString>& loadedLibraries()
{
    static QSet<QString> loaded;
    return loaded;
}

// A library another user could have replaced is not run: it must be a regular file owned
// by us or by root, writable by its owner only.
bool isTrustworthy(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return false;
    // Mode 0644 passes; 0664 and 0646 fail on the group or other write bit.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

QStringList CIPlugIn::plugInFolders()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lumitrope/Filters"),
            QStringLiteral("/usr/lib/lumitrope/filters")};
}

void CIPlugIn::loadAllPlugIns()
{
    for (const QString& folder : plugInFolders())
        loadPlugInsInFolder(folder);
}

int CIPlugIn::loadPlugInsInFolder(const QString& folder)
{
    int loaded = 0;
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        // Symbolic links are resolved, so two links to one library share a single entry in the
        // loaded set.
        const QString path = file.canonicalFilePath();
        bool known = false;
        {
            // The lock ends before loadPlugIn, which takes the same non-recursive mutex. Checking
            // here keeps libraries loaded earlier out of the count, since loadPlugIn answers true
            // for them too.
            std::lock_guard lock(loadMutex());
            known = loadedLibraries().contains(path);
        }
        if (!known && loadPlugIn(path))
            ++loaded;
    }
    return loaded;
}

bool CIPlugIn::loadPlugIn(const QString& givenPath)
{
    const QString path = QFileInfo(givenPath).canonicalFilePath();
    if (path.isEmpty()) {
        qWarning().noquote() << QStringLiteral("CIPlugIn: no plug-in at %1").arg(givenPath);
        return false;
    }
    // Held through the entry call, so two threads cannot register one library twice; an entry
    // function must therefore not call loadPlugIn itself.
    std::lock_guard lock(loadMutex());
    if (loadedLibraries().contains(path))
        return true;
    if (!isTrustworthy(path)) {
        qWarning().noquote() << QStringLiteral("CIPlugIn: %1 is writable by others or owned by another user; not loaded")
                                    .arg(path);
        return false;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the library's symbols from resolving references in libraries loaded later.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning().noquote() << QStringLiteral("CIPlugIn: cannot load %1: %2").arg(path, QString::fromLocal8Bit(::dlerror()));
        return false;
    }
    auto entry = reinterpret_cast<LumitropeRegisterFilters>(::dlsym(handle, "lumitrope_register_filters"));
    if (!entry) {
        qWarning().noquote() << QStringLiteral("CIPlugIn: %1 has no lumitrope_register_filters").arg(path);
        ::dlclose(handle);
        return false;
    }
    // Marked before the call: a library that registered some filters stays loaded for good.
    loadedLibraries().insert(path);
    Registrar registrar;
    const int status = entry(&registrar);
    if (status != 0) {
        qWarning().noquote() << QStringLiteral("CIPlugIn: %1 reported failure %2").arg(path).arg(status);
        return false;
    }
    return true;
}
