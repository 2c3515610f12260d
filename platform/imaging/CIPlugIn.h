// Filter plug-ins: shared libraries that add filters to the registry.
//
// A plug-in exports one C function,
//
//     extern "C" int lumitrope_register_filters(CIPlugInRegistrar* registrar);
//
// which registers its filters through the registrar (after checking its
// interfaceVersion()) and answers 0 on success. Plug-ins are looked for in
// $XDG_DATA_HOME/Lumitrope/Filters and /usr/lib/lumitrope/filters; each library loads
// once per process and stays loaded, so its filters stay registered.
#pragma once

#include "imaging/CIFilter.h"

#include <QStringList>

class CIPlugInRegistrar {
public:
    static constexpr int kInterfaceVersion = 1;
    virtual ~CIPlugInRegistrar() = default;
    virtual int interfaceVersion() const = 0;
    virtual bool registerFilterName(const QString& name, CIFilter::Constructor constructor,
                                    const QVariantMap& classAttributes) = 0;
};

extern "C" {
using LumitropeRegisterFilters = int (*)(CIPlugInRegistrar* registrar);
}

class CIPlugIn {
public:
    // Loads every plug-in of the plug-in folders that is not loaded yet.
    static void loadAllPlugIns();
    // Loads the plug-ins ("*.so") of one folder; answers how many loaded now.
    static int loadPlugInsInFolder(const QString& folder);
    // Loads one library; false (logged) when it is refused, cannot be opened, lacks the
    // registration function or reports a failure. A library loaded before answers true.
    static bool loadPlugIn(const QString& path);
    static QStringList plugInFolders();
};
