/*
 * Converts between XML property lists and QVariant trees with libplist. Reading goes from readFile
 * through fromXml, which parses the text into a node tree, to toVariant, which copies that tree
 * recursively into Qt values. Writing goes from writeFile through toXml to fromVariant, which
 * builds a node tree for the library to turn into text. One value that cannot be converted fails
 * the whole conversion: an invalid QVariant or a null node travels up through the recursion.
 */
#include "foundation/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceDateMSecs = 978307200LL * 1000;

// Frees a node together with everything below it, so a PlistPtr may hold only a root or a node not
// yet attached to a parent; an attached child would be freed twice.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

QVariant toVariant(plist_t node, QString* error);

// An empty dict gives a valid empty map; an invalid QVariant is kept for failure, with the message
// already set by toVariant.
QVariant dictToVariant(plist_t node, QString* error)
{
    QVariantMap map;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    if (!it)
        return map;
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        // The library allocates the key and the caller frees it, whereas the item still belongs to
        // the dict. A null item marks the end.
        plist_dict_next_item(node, it, &key, &item);
        if (!item) {
            std::free(key);
            break;
        }
        const QString name = QString::fromUtf8(key);
        std::free(key);
        QVariant value = toVariant(item, error);
        if (!value.isValid()) {
            std::free(it);
            return QVariant();
        }
        map.insert(name, value);
    }
    std::free(it);
    return map;
}

// Copies one node and what lies below it, so the tree can be freed afterwards. Cases that break
// out of the switch end in the common error at the bottom.
QVariant toVariant(plist_t node, QString* error)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value != 0);
    }
    case PLIST_UINT: {
        // The library keeps every integer in 64 bits; negative ones come back two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant::fromValue(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        // Read with its length: a string may hold a NUL character (written as "&#0;"), on
        // which the library's copying getter stops the whole program.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (length > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            break;
        return QString::fromUtf8(text ? text : "", text ? static_cast<qsizetype>(length) : 0);
    }
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_key_val(node, &text);
        const QString value = QString::fromUtf8(text ? text : "");
        std::free(text);
        return value;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(node, &length);
        if (length > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            break;
        // Data of length 0 still gives a valid QVariant, because validity follows the type and not
        // the content, so it is not mistaken for a failure.
        return QByteArray(data, static_cast<qsizetype>(length));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // The seconds are widened before the multiplication, which would overflow 32 bits after
        // about 25 days. Parts below a millisecond are dropped: -2 s and 500999 microseconds give
        // 1500 ms before the reference date.
        const qint64 msecs = referenceDateMSecs + qint64(seconds) * 1000 + microseconds / 1000;
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        list.reserve(static_cast<qsizetype>(count));
        for (uint32_t i = 0; i < count; ++i) {
            QVariant value = toVariant(plist_array_get_item(node, i), error);
            if (!value.isValid())
                return QVariant();
            list.append(value);
        }
        return list;
    }
    case PLIST_DICT:
        return dictToVariant(node, error);
    default:
        break;
    }
    setError(error, QStringLiteral("The property list holds a value of an unsupported kind."));
    return QVariant();
}

plist_t fromVariant(const QVariant& value, QString* error);

// Builds an array node that the caller owns, or returns null after fromVariant has set the
// message. Until release() the PlistPtr owns the array, so a failure halfway frees it with the
// nodes already appended.
plist_t listFromVariant(const QVariantList& list, QString* error)
{
    PlistPtr array(plist_new_array());
    for (const QVariant& item : list) {
        plist_t node = fromVariant(item, error);
        if (!node)
            return nullptr;
        plist_array_append_item(array.get(), node);
    }
    return array.release();
}

plist_t mapFromVariant(const QVariantMap& map, QString* error)
{
    PlistPtr dict(plist_new_dict());
    for (auto it = map.begin(); it != map.end(); ++it) {
        plist_t node = fromVariant(it.value(), error);
        if (!node)
            return nullptr;
        plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), node);
    }
    return dict.release();
}

// Builds the node for one value, chosen by its stored type: the string "1" stays a string. The
// caller owns the result; null means failure with the message set.
plist_t fromVariant(const QVariant& value, QString* error)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            break;
        const qint64 msecs = date.toMSecsSinceEpoch() - referenceDateMSecs;
        // Rounds down to whole seconds, also before the reference date, so that the rest lies in 0
        // ... 999 ms. For -1500 ms, (1500 + 999) / 1000 is 2, giving -2 s and a rest of 500 ms;
        // plain division would give -1 s and -500 ms.
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        // The library takes 32-bit seconds, which reach about 68 years either side of 2001; dates
        // outside are refused rather than wrapped.
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
            break;
        const qint64 rest = msecs - seconds * 1000;
        return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(rest * 1000));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return listFromVariant(value.toList(), error);
    case QMetaType::QVariantMap:
        return mapFromVariant(value.toMap(), error);
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return mapFromVariant(map, error);
    }
    default:
        break;
    }
    setError(error, QStringLiteral("A value of type %1 cannot be written to a property list.")
                        .arg(QString::fromLatin1(value.isValid() ? value.typeName() : "invalid")));
    return nullptr;
}

} // namespace

namespace PropertyList {

QVariant fromXml(const QByteArray& xml, QString* error)
{
    if (xml.isEmpty()) {
        setError(error, QStringLiteral("The property list is empty."));
        return QVariant();
    }
    // The limit also keeps the size within the 32 bits that plist_from_xml takes.
    if (xml.size() > maximumSize) {
        setError(error, QStringLiteral("The property list is too large."));
        return QVariant();
    }
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) {
        setError(error, QStringLiteral("The property list is damaged or is not an XML property list."));
        return QVariant();
    }
    const PlistPtr owner(root);
    return toVariant(root, error);
}

QVariant readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("The property list \"%1\" cannot be opened: %2").arg(path, file.errorString()));
        return QVariant();
    }
    if (file.size() > maximumSize) {
        setError(error, QStringLiteral("The property list \"%1\" is too large.").arg(path));
        return QVariant();
    }
    // Asking for one byte more than the limit lets fromXml refuse a file that grew after the size
    // check; otherwise it would be cut at the limit and parsed as if complete.
    const QByteArray xml = file.read(maximumSize + 1);
    QString reason;
    QVariant value = fromXml(xml, &reason);
    if (!value.isValid())
        setError(error, QStringLiteral("The property list \"%1\" cannot be read. %2").arg(path, reason));
    return value;
}

QByteArray toXml(const QVariant& value, QString* error)
{
    const PlistPtr root(fromVariant(value, error));
    if (!root)
        return QByteArray();
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) {
        setError(error, QStringLiteral("The property list could not be written."));
        return QByteArray();
    }
    QByteArray text(xml, static_cast<qsizetype>(length));
    plist_to_xml_free(xml);
    return text;
}

bool writeFile(const QVariant& value, const QString& path, QString* error)
{
    const QByteArray xml = toXml(value, error);
    if (xml.isEmpty())
        return false;
    QSaveFile file(path);
    // The text goes to a temporary file that commit() moves over the old one. A short write skips
    // commit(), and the QSaveFile then discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
        setError(error, QStringLiteral("The property list \"%1\" cannot be written: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace PropertyList
