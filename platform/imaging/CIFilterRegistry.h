// The registry of filters the engine can make by name. Its one-time initialisation
// registers every family of platform filters (filters/FilterFamilies.cpp); the program's
// own filters and plug-ins register through CIFilter::registerFilterName.
#pragma once

#include "imaging/CIFilter.h"
#include "imaging/CIFilterDescription.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <mutex>

namespace imaging {

class FilterRegistry {
public:
    // The process's registry, with the platform filters registered on first use.
    static FilterRegistry& shared();

    // Registers a platform filter from its declaration; false (logged) for a name taken.
    bool add(CIFilterDescription description);
    bool add(const QString& name, CIFilter::Constructor constructor, const QVariantMap& classAttributes);

    std::unique_ptr<CIFilter> make(const QString& name) const;
    bool contains(const QString& name) const;
    QStringList names(const QStringList& categories) const;

private:
    FilterRegistry() = default;
    struct Entry {
        CIFilter::Constructor constructor;
        QVariantMap classAttributes;
        QStringList categories;
    };
    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace imaging
