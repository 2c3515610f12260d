// The engine's filter catalogue: the program's catalogue over the process's image-filter
// engine, its plug-ins and the running platform's version.
#include "CIFMain.h"

#include "FilterCatalog.h"

QVariantList CIFMain::initCIFList()
{
    return FilterCatalog::initCIFList(&CIFMain::classLocalizedString, FilterCatalog::PlatformTests::current(),
                                      FilterCatalog::Engine::shared());
}
