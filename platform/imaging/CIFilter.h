// CIFilter: a filter instance, driven by input keys and described by its attribute
// dictionary, as the program drives the platform's filters.
//
// Filters are made by name (filterWithName); every filter the engine provides, every
// filter the program registers (registerFilterName) and every plug-in filter is found the
// same way. Inputs are set and read by key with QVariant values of the classes named in
// the attributes (see CIFilterConstants.h). An unknown key, or a value of the wrong class,
// is logged and ignored; nothing throws.
//
// Platform filters are CIFilter itself over a CIFilterDescription (CIFilterDescription.h).
// A program filter derives from CIFilter, passes its own description (the table of its
// inputs) and overrides outputImage(), and attributes() where it must.
#pragma once

#include "imaging/CIFilterDescription.h"
#include "imaging/CIImage.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class CIFilter {
public:
    using Constructor = std::function<std::unique_ptr<CIFilter>(const QString& name)>;

    explicit CIFilter(std::shared_ptr<const CIFilterDescription> description);
    virtual ~CIFilter();
    CIFilter(const CIFilter&) = delete;
    CIFilter& operator=(const CIFilter&) = delete;

    // ---- the registry ----
    // A new filter of that name with its inputs unset, or null for an unknown name.
    static std::unique_ptr<CIFilter> filterWithName(const QString& name);
    // Names of the filters in every one of the given categories, sorted; an empty list
    // gives every filter.
    static QStringList filterNamesInCategories(const QStringList& categories);
    static QStringList filterNamesInCategory(const QString& category);
    // Registers a filter made by constructor; classAttributes (display name, categories,
    // descriptions of inputs) are laid over the attributes of every instance. A name
    // that is already registered is refused (logged), so nothing replaces a filter.
    static bool registerFilterName(const QString& name, Constructor constructor, const QVariantMap& classAttributes);

    // ---- the instance ----
    QString name() const { return m_name; }
    virtual QStringList inputKeys() const;
    virtual QStringList outputKeys() const;
    // {kCIAttributeFilterName, kCIAttributeFilterDisplayName, kCIAttributeFilterCategories,
    //  input key: {kCIAttributeClass, kCIAttributeType, kCIAttributeDefault, ...}, ...}
    virtual QVariantMap attributes() const;
    // Sets every input that has a default to it.
    virtual void setDefaults();
    // Sets an input; an invalid QVariant (or a null picture) unsets it.
    virtual void setValue(const QString& key, const QVariant& value);
    // An input's value (invalid when unset), or the output for "outputImage".
    virtual QVariant valueForKey(const QString& key) const;
    // Sets every entry of the dictionary by key.
    void setValuesForKeysWithDictionary(const QVariantMap& values);
    // The result for the current inputs, or null (for example while a picture is missing).
    virtual CIImagePtr outputImage() const;

protected:
    const CIFilterDescription& description() const { return *m_description; }
    // The current inputs, as a build function reads them.
    CIFilterValues values() const { return CIFilterValues(*m_description, m_values); }

private:
    friend class CIFilterRegistryAccess;
    bool acceptsValue(const QString& valueClass, const QVariant& value) const;

    std::shared_ptr<const CIFilterDescription> m_description;
    QString m_name;
    QVariantMap m_classAttributes;
    QVariantMap m_values;
};
