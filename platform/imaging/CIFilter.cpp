/*
 * Runs a filter as a keyed store of values in front of a build function. A caller can get an
 * instance from the shared registry, set inputs by key and then ask for the output image, which is
 * computed from the stored values on request. The attribute dictionary, made from the description
 * with the class attributes laid over it, decides which value class an input takes and which
 * default setDefaults stores. Values are kept as given once their class fits; number limits are
 * applied later, when the build function reads them through CIFilterValues.
 */
#include "imaging/CIFilter.h"

#include "imaging/CIFilterRegistry.h"
#include "imaging/CIVector.h"

#include <QByteArray>
#include <QDebug>
#include <QTransform>

// A null description becomes an empty one, so m_description is never null and the other methods
// use it unchecked. m_name reads m_description, not the moved-from parameter, and so relies on
// m_description being declared before it in the class.
CIFilter::CIFilter(std::shared_ptr<const CIFilterDescription> description)
    : m_description(description ? std::move(description) : std::make_shared<const CIFilterDescription>()),
      m_name(m_description->name)
{
}

CIFilter::~CIFilter() = default;

std::unique_ptr<CIFilter> CIFilter::filterWithName(const QString& name)
{
    return imaging::FilterRegistry::shared().make(name);
}

QStringList CIFilter::filterNamesInCategories(const QStringList& categories)
{
    return imaging::FilterRegistry::shared().names(categories);
}

QStringList CIFilter::filterNamesInCategory(const QString& category)
{
    return imaging::FilterRegistry::shared().names(QStringList{category});
}

bool CIFilter::registerFilterName(const QString& name, Constructor constructor, const QVariantMap& classAttributes)
{
    return imaging::FilterRegistry::shared().add(name, std::move(constructor), classAttributes);
}

QStringList CIFilter::inputKeys() const
{
    QStringList keys;
    for (const CIFilterInput& in : m_description->inputs)
        keys << in.key;
    return keys;
}

QStringList CIFilter::outputKeys() const
{
    return {kCIOutputImageKey};
}

QVariantMap CIFilter::attributes() const
{
    QVariantMap a;
    for (const CIFilterInput& in : m_description->inputs)
        a.insert(in.key, in.attributes());
    a.insert(kCIOutputImageKey, QVariantMap{{kCIAttributeClass, kCIClassImage}});
    if (!m_description->displayName.isEmpty())
        a.insert(kCIAttributeFilterDisplayName, m_description->displayName);
    if (!m_description->categories.isEmpty())
        a.insert(kCIAttributeFilterCategories, m_description->categories);
    // Registered class attributes win, entry by entry inside an input's description.
    for (auto it = m_classAttributes.cbegin(); it != m_classAttributes.cend(); ++it) {
        const QVariant& given = it.value();
        // An input with minimum 0 and default 10, given a dictionary holding only default 20, ends
        // with minimum 0 and default 20. If either side is not a dictionary, the given value
        // replaces the whole entry.
        if (given.typeId() == QMetaType::QVariantMap && a.value(it.key()).typeId() == QMetaType::QVariantMap) {
            QVariantMap merged = a.value(it.key()).toMap();
            const QVariantMap over = given.toMap();
            for (auto o = over.cbegin(); o != over.cend(); ++o)
                merged.insert(o.key(), o.value());
            a.insert(it.key(), merged);
        } else {
            a.insert(it.key(), given);
        }
    }
    // Inserted last, so class attributes cannot change the reported name.
    a.insert(kCIAttributeFilterName, m_name);
    return a;
}

void CIFilter::setDefaults()
{
    // Reads the merged attributes, so a registered default wins over the description's. Inputs
    // without a default, such as pictures, keep the value they have.
    const QVariantMap a = attributes();
    for (const QString& key : inputKeys()) {
        const QVariant d = a.value(key).toMap().value(kCIAttributeDefault);
        if (d.isValid())
            setValue(key, d);
    }
}

bool CIFilter::acceptsValue(const QString& valueClass, const QVariant& value) const
{
    // Types are compared without conversion: the text "3" is refused for a number, although
    // QVariant could convert it.
    const QMetaType type = value.metaType();
    if (valueClass == kCIClassNumber) {
        switch (type.id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    }
    if (valueClass == kCIClassImage)
        return type == QMetaType::fromType<CIImagePtr>();
    if (valueClass == kCIClassVector)
        return type == QMetaType::fromType<CIVector>();
    if (valueClass == kCIClassColor)
        return type == QMetaType::fromType<CIColor>();
    if (valueClass == kCIClassTransform || valueClass == QLatin1String("NSValue"))
        return type == QMetaType::fromType<QTransform>();
    if (valueClass == kCIClassString)
        return type == QMetaType::fromType<QString>();
    if (valueClass == kCIClassData)
        return type == QMetaType::fromType<QByteArray>();
    return true; // NSObject and classes the engine does not know take anything
}

void CIFilter::setValue(const QString& key, const QVariant& value)
{
    const QVariantMap a = attributes();
    const QVariant entry = a.value(key);
    if (!inputKeys().contains(key) || entry.typeId() != QMetaType::QVariantMap) {
        qWarning().noquote() << QStringLiteral("%1: ignoring the unknown key \"%2\"").arg(m_name, key);
        return;
    }
    // Unsetting comes before the class check, so a null picture clears any known input, whatever
    // its class.
    if (!value.isValid() || (value.metaType() == QMetaType::fromType<CIImagePtr>() && !value.value<CIImagePtr>())) {
        m_values.remove(key);
        return;
    }
    const QString valueClass = entry.toMap().value(kCIAttributeClass).toString();
    if (!acceptsValue(valueClass, value)) {
        qWarning().noquote() << QStringLiteral("%1: ignoring a value of type %2 for \"%3\", which takes %4")
                                    .arg(m_name, QString::fromLatin1(value.metaType().name()), key, valueClass);
        return;
    }
    m_values.insert(key, value);
}

QVariant CIFilter::valueForKey(const QString& key) const
{
    if (key == kCIOutputImageKey) {
        const CIImagePtr out = outputImage();
        // No output gives an invalid QVariant rather than a valid one holding a null pointer, so
        // callers can test isValid().
        return out ? QVariant::fromValue(out) : QVariant();
    }
    if (!inputKeys().contains(key)) {
        qWarning().noquote() << QStringLiteral("%1: no value for the unknown key \"%2\"").arg(m_name, key);
        return QVariant();
    }
    // A number comes back as it was set, even where the build function would see it clamped.
    return m_values.value(key);
}

void CIFilter::setValuesForKeysWithDictionary(const QVariantMap& values)
{
    // Entries are applied in key order; a refused one does not stop the rest, and inputs not named
    // here keep their values.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValue(it.key(), it.value());
}

CIImagePtr CIFilter::outputImage() const
{
    if (!m_description->build)
        return nullptr;
    // The temporary CIFilterValues only refers to the description and m_values, so a build
    // function must not keep it after returning. Nothing is cached here: each call builds again.
    return m_description->build(values());
}
