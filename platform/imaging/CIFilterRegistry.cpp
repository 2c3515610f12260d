/*
 * Keeps one process-wide table from filter names to constructors and class attributes, and makes
 * filters from it. Both ways of registering end in the same insert, where the first holder of a
 * name keeps it. Making a filter looks up the entry, runs its constructor and then puts the name
 * and attributes on the result. One mutex guards the table and is held for the table access, not
 * while a constructor runs.
 */
#include "imaging/CIFilterRegistry.h"

#include "imaging/filters/FilterFamilies.h"

#include <QDebug>

#include <algorithm>

// Gives the registry access to a new instance's name and class attributes.
class CIFilterRegistryAccess {
public:
    // Runs after the constructor has finished, so it replaces any name or attributes set there,
    // and constructor code cannot rely on these values.
    static void adopt(CIFilter& filter, const QString& name, const QVariantMap& classAttributes)
    {
        filter.m_name = name;
        filter.m_classAttributes = classAttributes;
    }
};

namespace imaging {

FilterRegistry& FilterRegistry::shared()
{
    // The static's initialiser runs once, and other threads wait for it, so none sees a
    // half-filled registry. Family registration must use the reference it is given: calling
    // shared() from inside it would re-enter this initialisation.
    static FilterRegistry* registry = [] {
        auto* r = new FilterRegistry; // lives for the process, past static destruction
        registerAllFilterFamilies(*r);
        return r;
    }();
    return *registry;
}

bool FilterRegistry::add(CIFilterDescription description)
{
    auto shared = std::make_shared<const CIFilterDescription>(std::move(description));
    QVariantMap classAttributes;
    // An empty display name leaves the key out, so a lookup finds no attribute instead of an empty
    // one.
    if (!shared->displayName.isEmpty())
        classAttributes.insert(kCIAttributeFilterDisplayName, shared->displayName);
    classAttributes.insert(kCIAttributeFilterCategories, shared->categories);
    return add(
        shared->name, [shared](const QString&) { return std::make_unique<CIFilter>(shared); }, classAttributes);
}

bool FilterRegistry::add(const QString& name, CIFilter::Constructor constructor, const QVariantMap& classAttributes)
{
    if (name.isEmpty() || !constructor) {
        qWarning("CIFilter: a filter needs a name and a constructor to be registered");
        return false;
    }
    std::lock_guard lock(m_mutex);
    // Tested under the same lock as the insert, so two threads cannot both register one name;
    // QHash::insert alone would replace the older entry.
    if (m_entries.contains(name)) {
        qWarning().noquote() << QStringLiteral("CIFilter: \"%1\" is registered already; the new filter is ignored").arg(name);
        return false;
    }
    Entry e;
    e.constructor = std::move(constructor);
    e.classAttributes = classAttributes;
    // Unpacked once here for names(). Without the attribute the list is empty, and the filter then
    // matches only a query with no categories.
    e.categories = classAttributes.value(kCIAttributeFilterCategories).toStringList();
    m_entries.insert(name, std::move(e));
    return true;
}

std::unique_ptr<CIFilter> FilterRegistry::make(const QString& name) const
{
    Entry entry;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.constFind(name);
        if (it == m_entries.cend())
            return nullptr;
        // Copied, because once the lock is released another thread's insert may rehash the table
        // and invalidate the iterator.
        entry = it.value();
    }
    // Made outside the lock: a constructor may itself make filters.
    std::unique_ptr<CIFilter> filter = entry.constructor(name);
    if (filter)
        CIFilterRegistryAccess::adopt(*filter, name, entry.classAttributes);
    return filter;
}

bool FilterRegistry::contains(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return m_entries.contains(name);
}

QStringList FilterRegistry::names(const QStringList& categories) const
{
    QStringList out;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            // A filter must have every category asked for: {A, B} leaves out one that has only A.
            // An empty query is true for all entries and lists the whole table.
            const bool inAll = std::all_of(categories.cbegin(), categories.cend(),
                                           [&](const QString& c) { return it.value().categories.contains(c); });
            if (inAll)
                out << it.key();
        }
    }
    // QHash iterates in no defined order, so sorting makes the result repeatable.
    out.sort();
    return out;
}

} // namespace imaging
