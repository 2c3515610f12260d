/*
 * Turns the JSON text of a composition into an immutable object, or into a null pointer and a
 * reason. Each failed check throws a Refusal, which load() catches, so the helpers need no error
 * results and a half-built composition is dropped. The published inputs are read first, then the
 * identifiers of the nodes, and only then the node settings, which are checked against both and
 * against the classes the engine's filters declare. Last, the nodes are sorted so that each
 * follows those it reads, and their references are renumbered to match.
 */
#include "compositions/QCCompositionLoader.h"

#include "compositions/QCCompositionConstants.h"

#include "imaging/CIColor.h"
#include "imaging/CIFilter.h"
#include "imaging/CIFilterConstants.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

using Value = QCComposition::Value;
using Component = QCComposition::Component;
using Port = QCComposition::Port;

// The protocol names files use, and the protocol strings they stand for.
const QHash<QString, QString>& knownProtocols()
{
    static const QHash<QString, QString> protocols{{QStringLiteral("image-filter"), QCCompositionProtocolImageFilter}};
    return protocols;
}

// Port types as files spell them.
const QHash<QString, QString>& portTypes()
{
    static const QHash<QString, QString> types{
        {QStringLiteral("number"), QCPortTypeNumber}, {QStringLiteral("index"), QCPortTypeIndex},
        {QStringLiteral("boolean"), QCPortTypeBoolean}, {QStringLiteral("color"), QCPortTypeColor},
        {QStringLiteral("image"), QCPortTypeImage}};
    return types;
}

// Thrown inside the loader only; load() turns it into the reason.
struct Refusal {
    QString reason;
};

// Marked noreturn so that code after a failed check may rely on the condition, and so that read()
// can end in a refusal without a return value.
[[noreturn]] void refuse(const QString& reason)
{
    throw Refusal{reason};
}

// Refuses keys outside the list, so a misspelt key such as "defualt" gives a reason instead of
// being silently ignored.
void allowOnlyKeys(const QJsonObject& object, const QStringList& allowed, const QString& where)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.contains(it.key()))
            refuse(QStringLiteral("unknown key \"%1\" in %2").arg(it.key(), where));
}

QString requiredString(const QJsonObject& object, const QString& key, const QString& where)
{
    const QJsonValue v = object.value(key);
    // Undefined means the key is absent. A JSON null is present but not a string, so it falls to
    // the next check and gets the other message.
    if (v.isUndefined())
        refuse(QStringLiteral("%1 has no \"%2\"").arg(where, key));
    if (!v.isString() || v.toString().isEmpty())
        refuse(QStringLiteral("\"%1\" of %2 is not a non-empty string").arg(key, where));
    return v.toString();
}

std::optional<QString> optionalString(const QJsonObject& object, const QString& key, const QString& where)
{
    // Only an absent key gives nullopt. An empty string is accepted here, unlike in
    // requiredString().
    const QJsonValue v = object.value(key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        refuse(QStringLiteral("\"%1\" of %2 is not a string").arg(key, where));
    return v.toString();
}

std::optional<double> optionalNumber(const QJsonObject& object, const QString& key, const QString& where)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined())
        return std::nullopt;
    // Infinite values are kept out here, so the comparisons of minimum, maximum and default in
    // readPort() work on finite numbers only.
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        refuse(QStringLiteral("\"%1\" of %2 is not a number").arg(key, where));
    return v.toDouble();
}

const QJsonArray requiredArray(const QJsonObject& object, const QString& key, const QString& where)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined())
        refuse(QStringLiteral("%1 has no \"%2\"").arg(where, key));
    if (!v.isArray())
        refuse(QStringLiteral("\"%1\" of %2 is not a list").arg(key, where));
    return v.toArray();
}

// ---- Ports ----

Port readPort(const QJsonObject& object, int index)
{
    // Messages count inputs from 1. Once the key is known, portWhere names the port by its key
    // instead.
    const QString where = QStringLiteral("input %1").arg(index + 1);
    allowOnlyKeys(object,
                  {QStringLiteral("key"), QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("min"),
                   QStringLiteral("max"), QStringLiteral("default"), QStringLiteral("menu")},
                  where);
    Port port;
    port.key = requiredString(object, QStringLiteral("key"), where);
    const QString portWhere = QStringLiteral("input \"%1\"").arg(port.key);
    // SettingReader::read() takes "$time" as the render time before it looks at the ports, so a
    // setting could not reach a port with this key.
    if (port.key == QLatin1String("time"))
        refuse(QStringLiteral("the input key \"time\" is reserved for the render time"));
    const QString fileType = requiredString(object, QStringLiteral("type"), portWhere);
    if (!portTypes().contains(fileType))
        refuse(QStringLiteral("%1 has the unknown type \"%2\"").arg(portWhere, fileType));
    port.type = portTypes().value(fileType);
    port.attributes.insert(QCPortAttributeTypeKey, port.type);
    if (const auto name = optionalString(object, QStringLiteral("name"), portWhere))
        port.attributes.insert(QCPortAttributeNameKey, *name);

    // Number and index ports share the checks of minimum, maximum and default. An index default
    // must also be a whole number.
    const bool numeric = port.type == QCPortTypeNumber || port.type == QCPortTypeIndex;
    const auto minimum = optionalNumber(object, QStringLiteral("min"), portWhere);
    const auto maximum = optionalNumber(object, QStringLiteral("max"), portWhere);
    if ((minimum || maximum) && !numeric)
        refuse(QStringLiteral("%1 is not a number and takes no minimum or maximum").arg(portWhere));
    // Equal bounds are allowed and leave a single permitted default.
    if (minimum && maximum && *minimum > *maximum)
        refuse(QStringLiteral("%1 has a minimum above its maximum").arg(portWhere));
    if (minimum)
        port.attributes.insert(QCPortAttributeMinimumValueKey, *minimum);
    if (maximum)
        port.attributes.insert(QCPortAttributeMaximumValueKey, *maximum);

    const QJsonValue menu = object.value(QStringLiteral("menu"));
    if (!menu.isUndefined()) {
        // A menu is a list of texts for an index port. A menu on a port of another type is
        // refused, even when the list itself is well formed.
        if (port.type != QCPortTypeIndex || !menu.isArray())
            refuse(QStringLiteral("%1 has a menu but is not an index or the menu is not a list").arg(portWhere));
        QStringList items;
        for (const QJsonValue& item : menu.toArray()) {
            if (!item.isString())
                refuse(QStringLiteral("the menu of %1 holds a value that is not text").arg(portWhere));
            items.append(item.toString());
        }
        port.attributes.insert(QCPortAttributeMenuItemsKey, items);
    }

    const QJsonValue value = object.value(QStringLiteral("default"));
    // The default depends on the type: a number port with "min" 2.5 starts at 2.5, and one without
    // a minimum at 0. A picture port gets no default entry, so a reader of the attributes must
    // expect it to be missing.
    if (value.isUndefined()) {
        // A port without a default starts at the value a control of its type starts at.
        if (port.type == QCPortTypeNumber)
            port.attributes.insert(QCPortAttributeDefaultValueKey, minimum.value_or(0.0));
        else if (port.type == QCPortTypeIndex)
            port.attributes.insert(QCPortAttributeDefaultValueKey, int(minimum.value_or(0.0)));
        else if (port.type == QCPortTypeBoolean)
            port.attributes.insert(QCPortAttributeDefaultValueKey, false);
        else if (port.type == QCPortTypeColor)
            port.attributes.insert(QCPortAttributeDefaultValueKey, QColor(Qt::black));
        return port;
    }
    const QString wrong = QStringLiteral("the default of %1 is not of its type").arg(portWhere);
    if (numeric) {
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            refuse(wrong);
        const double d = value.toDouble();
        // The bounds themselves are allowed: with "min" 0 and "max" 10, a default of 10 passes and
        // 10.5 is refused.
        if ((minimum && d < *minimum) || (maximum && d > *maximum))
            refuse(QStringLiteral("the default of %1 lies outside its minimum and maximum").arg(portWhere));
        if (port.type == QCPortTypeIndex) {
            // JSON has one number type, so whole numbers are told by their value: 3.0 is stored as
            // 3 and 2.5 is refused. The limit of a million keeps the conversion to int within
            // range.
            if (d != std::floor(d) || std::abs(d) > 1e6)
                refuse(wrong);
            port.attributes.insert(QCPortAttributeDefaultValueKey, int(d));
        } else {
            port.attributes.insert(QCPortAttributeDefaultValueKey, d);
        }
    } else if (port.type == QCPortTypeBoolean) {
        if (!value.isBool())
            refuse(wrong);
        port.attributes.insert(QCPortAttributeDefaultValueKey, value.toBool());
    } else if (port.type == QCPortTypeColor) {
        // toArray() gives an empty list for a value that is not an array, so calling it ahead of
        // the isArray() check does no harm.
        const QJsonArray c = value.toArray();
        if (!value.isArray() || c.size() < 3 || c.size() > 4)
            refuse(wrong);
        // Alpha starts at 1, so a colour of three components is opaque: [1, 0, 0] becomes 1, 0, 0,
        // 1. The size check above keeps the loop inside these four places.
        double rgba[4] = {0, 0, 0, 1};
        for (qsizetype i = 0; i < c.size(); ++i) {
            // The range test is written as a negated "inside", so a value that compares false with
            // everything would be refused as well.
            if (!c[i].isDouble() || !(c[i].toDouble() >= 0 && c[i].toDouble() <= 1))
                refuse(wrong);
            rgba[i] = c[i].toDouble();
        }
        port.attributes.insert(QCPortAttributeDefaultValueKey, QColor::fromRgbF(float(rgba[0]), float(rgba[1]),
                                                                                float(rgba[2]), float(rgba[3])));
    } else {
        // Only a picture port is left here, and one without a "default" has already returned
        // above.
        refuse(QStringLiteral("%1 is a picture and takes no default").arg(portWhere));
    }
    return port;
}

// The protocol's ports have fixed types.
void checkProtocolPort(const Port& port)
{
    // Only the keys reserved by the protocol are tested. Ports with other keys pass with whatever
    // type they have.
    if (port.key == QCCompositionInputImageKey && port.type != QCPortTypeImage)
        refuse(QStringLiteral("the input \"%1\" must be a picture").arg(port.key));
    if ((port.key == QCCompositionInputXKey || port.key == QCCompositionInputYKey) && port.type != QCPortTypeNumber)
        refuse(QStringLiteral("the input \"%1\" must be a number").arg(port.key));
}

// ---- Node settings ----

class SettingReader {
public:
    // Turns one JSON setting into a Value that fits the class of its filter input. It keeps
    // references to both tables, so they must outlive the reader and be filled before read() is
    // called.
    SettingReader(const std::map<QString, const Port*>& ports, const QHash<QString, int>& nodeIndex)
        : m_ports(ports), m_nodeIndex(nodeIndex)
    {
    }

    // The value for a filter input of the class valueClass.
    Value read(const QJsonValue& json, const QString& valueClass, const QString& where) const
    {
        const QString wrong = QStringLiteral("the value of %1 is of the wrong type").arg(where);
        // The class is checked before the value, so an input that takes text, data or objects is
        // refused whatever the file gives. An input without a declared class arrives as an empty
        // string and is refused here too.
        if (valueClass != kCIClassNumber && valueClass != kCIClassImage && valueClass != kCIClassVector
            && valueClass != kCIClassColor && valueClass != kCIClassTransform && valueClass != QLatin1String("NSValue"))
            refuse(QStringLiteral("%1 takes text, data or objects, which a composition cannot give").arg(where));

        Value value;
        if (json.isString()) {
            const QString text = json.toString();
            // The first character decides what a text means: "#blur" is the output of the node
            // "blur", "$amount" the published input "amount". Text with neither prefix is refused
            // further down.
            if (text.startsWith(QLatin1Char('#'))) {
                const QString id = text.mid(1);
                if (!m_nodeIndex.contains(id))
                    refuse(QStringLiteral("%1 refers to the missing node \"%2\"").arg(where, id));
                if (valueClass != kCIClassImage)
                    refuse(wrong);
                value.kind = Value::Kind::Node;
                // This is the node's position in the file. load() replaces it with the position in
                // the sorted list once the order is known.
                value.node = m_nodeIndex.value(id);
                return value;
            }
            // Must come before the general "$" case, which would look for a port named "time" and
            // refuse the setting as a missing input.
            if (text == QLatin1String("$time")) {
                if (valueClass != kCIClassNumber)
                    refuse(wrong);
                value.kind = Value::Kind::Time;
                return value;
            }
            if (text.startsWith(QLatin1Char('$'))) {
                const Port& port = inputPort(text.mid(1), where);
                // A boolean port may drive a number input, but not a component of a vector. No
                // port type fits a whole vector or transform, so those take published numbers only
                // component by component.
                const bool fits = (valueClass == kCIClassNumber
                                   && (port.type == QCPortTypeNumber || port.type == QCPortTypeIndex
                                       || port.type == QCPortTypeBoolean))
                    || (valueClass == kCIClassColor && port.type == QCPortTypeColor)
                    || (valueClass == kCIClassImage && port.type == QCPortTypeImage);
                if (!fits)
                    refuse(wrong);
                value.kind = Value::Kind::Input;
                value.input = port.key;
                return value;
            }
            refuse(wrong);
        }
        if (json.isDouble() || json.isBool()) {
            if (valueClass != kCIClassNumber || (json.isDouble() && !std::isfinite(json.toDouble())))
                refuse(wrong);
            // The kind stays Constant, its initial value. A boolean is kept as a boolean and not
            // turned into 0 or 1.
            value.constant = json.isBool() ? QVariant(json.toBool()) : QVariant(json.toDouble());
            return value;
        }
        if (json.isArray()) {
            if (valueClass != kCIClassVector)
                refuse(wrong);
            value.kind = Value::Kind::Vector;
            // A plain list holds 0 to 64 components and passes no scales, so its numbers are used
            // as they stand and not as fractions of the picture.
            value.components = components(json.toArray(), 0, 64, where);
            return value;
        }
        if (json.isObject()) {
            const QJsonObject object = json.toObject();
            // The single key names the form, so an object with two keys would be ambiguous. An
            // empty object is refused here as well, before begin() is read.
            if (object.size() != 1)
                refuse(wrong);
            const QString form = object.begin().key();
            const QJsonValue list = object.begin().value();
            if (!list.isArray())
                refuse(wrong);
            using Scale = Component::Scale;
            if (form == QLatin1String("point") && valueClass == kCIClassVector) {
                value.kind = Value::Kind::Vector;
                // Only x and y are fractions: [0.5, 0.5, 10] at a render size of 2000 x 1500
                // stands for 1000, 750 and 10. The third component may be left out.
                value.components = components(list.toArray(), 2, 3, where, {Scale::Width, Scale::Height, Scale::None});
                return value;
            }
            if (form == QLatin1String("rect") && valueClass == kCIClassVector) {
                value.kind = Value::Kind::Vector;
                // Position and size are both fractions: [0.25, 0, 0.5, 1] at 2000 x 1500 stands
                // for x 500, y 0, width 1000 and height 1500.
                value.components = components(list.toArray(), 4, 4, where,
                                              {Scale::Width, Scale::Height, Scale::Width, Scale::Height});
                return value;
            }
            if (form == QLatin1String("transform")
                && (valueClass == kCIClassTransform || valueClass == QLatin1String("NSValue"))) {
                value.kind = Value::Kind::Transform;
                // The first four components are the factors a, b, c and d and stay as they are.
                // Only the translation follows the size of the picture.
                value.components = components(list.toArray(), 6, 6, where,
                                              {Scale::None, Scale::None, Scale::None, Scale::None, Scale::Width,
                                               Scale::Height});
                return value;
            }
            if (form == QLatin1String("color") && valueClass == kCIClassColor) {
                // components() also accepts "$key" entries, but the colour is built here as a
                // constant, before any input has a value, so such parts are refused. A published
                // colour is given as a plain "$key" instead.
                const std::vector<Component> c = components(list.toArray(), 3, 4, where);
                for (const Component& part : c)
                    if (!part.input.isEmpty())
                        refuse(wrong);
                value.constant = QVariant::fromValue(
                    CIColor(c[0].constant, c[1].constant, c[2].constant, c.size() == 4 ? c[3].constant : 1.0));
                return value;
            }
            // Reached by an unknown form and also by a known form on an input of another class,
            // such as a "point" for a colour.
            refuse(wrong);
        }
        // Text, numbers, booleans, lists and objects have all returned or been refused above, so
        // what arrives here is chiefly a JSON null.
        refuse(wrong);
    }

private:
    const Port& inputPort(const QString& key, const QString& where) const
    {
        const auto it = m_ports.find(key);
        if (it == m_ports.end())
            refuse(QStringLiteral("%1 refers to the missing input \"%2\"").arg(where, key));
        return *it->second;
    }

    // The components of a list; scales[i], where given, is what component i is a fraction of.
    std::vector<Component> components(const QJsonArray& list, qsizetype least, qsizetype most, const QString& where,
                                      const std::vector<Component::Scale>& scales = {}) const
    {
        // Both limits are inclusive. Equal limits, as for a rectangle or a transform, demand that
        // exact count.
        if (list.size() < least || list.size() > most)
            refuse(QStringLiteral("the value of %1 has %2 components, not %3 to %4")
                       .arg(where)
                       .arg(list.size())
                       .arg(least)
                       .arg(most));
        std::vector<Component> result;
        for (const QJsonValue& item : list) {
            Component c;
            if (item.isDouble() && std::isfinite(item.toDouble())) {
                c.constant = item.toDouble();
            } else if (item.isString() && item.toString().startsWith(QLatin1Char('$'))) {
                // "$time" has no special meaning inside a list. Its key is reserved, so no port
                // carries it and it is refused as a missing input.
                const Port& port = inputPort(item.toString().mid(1), where);
                if (port.type != QCPortTypeNumber && port.type != QCPortTypeIndex)
                    refuse(QStringLiteral("the value of %1 is of the wrong type").arg(where));
                c.input = port.key;
            } else {
                refuse(QStringLiteral("the value of %1 is of the wrong type").arg(where));
            }
            // The component is not yet stored, so the size of result is its index. Components
            // beyond the end of scales keep Scale::None.
            if (std::size_t(result.size()) < scales.size())
                c.scale = scales[result.size()];
            result.push_back(c);
        }
        return result;
    }

    const std::map<QString, const Port*>& m_ports;
    const QHash<QString, int>& m_nodeIndex;
};

// Orders the nodes so that each comes after the nodes it reads; refuses a cycle.
std::vector<int> topologicalOrder(const std::vector<QCComposition::Node>& nodes)
{
    const int n = int(nodes.size());
    // readers[j] lists the nodes that read node j, and pending[i] counts the reads of node i still
    // to be met. A node that reads another through two inputs is listed twice and counted twice,
    // so the two stay in step.
    std::vector<std::vector<int>> readers(n);
    std::vector<int> pending(n, 0);
    for (int i = 0; i < n; ++i)
        for (const auto& [key, value] : nodes[i].settings)
            if (value.kind == Value::Kind::Node) {
                readers[value.node].push_back(i);
                ++pending[i];
            }
    std::vector<int> order;
    // Nodes that read no other node can go first, in the order of the file.
    for (int i = 0; i < n; ++i)
        if (pending[i] == 0)
            order.push_back(i);
    // The list serves as result and queue at once and grows during the walk, so it is indexed,
    // because push_back may invalidate iterators. Example: if node 0 reads 1 and 1 reads 2,
    // pending starts as 1, 1, 0 and the order becomes 2, 1, 0.
    for (std::size_t k = 0; k < order.size(); ++k)
        for (int reader : readers[order[k]])
            if (--pending[reader] == 0)
                order.push_back(reader);
    // Nodes on a cycle wait for each other, so their counts stay above zero and the order comes
    // out short. A node that reads itself is caught in the same way.
    if (int(order.size()) != n) {
        for (int i = 0; i < n; ++i)
            if (pending[i] > 0)
                refuse(QStringLiteral("the node \"%1\" is part of a cycle").arg(nodes[i].id));
    }
    return order;
}

} // namespace

QCCompositionPtr QCCompositionLoader::load(const QByteArray& json, QString* reason)
{
    // Only Refusal is caught below. Any other exception passes through to the caller.
    try {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            refuse(QStringLiteral("is not valid JSON (%1 at byte %2)").arg(parseError.errorString()).arg(parseError.offset));
        if (!document.isObject())
            refuse(QStringLiteral("is not a JSON object"));
        const QJsonObject root = document.object();
        const QString top = QStringLiteral("the composition");
        allowOnlyKeys(root,
                      {QStringLiteral("format"), QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("category"),
                       QStringLiteral("protocols"), QStringLiteral("inputs"), QStringLiteral("nodes"),
                       QStringLiteral("output")},
                      top);
        // The version is required: a missing "format" is undefined, fails isDouble() and is
        // refused like a wrong number.
        const QJsonValue format = root.value(QStringLiteral("format"));
        if (!format.isDouble() || format.toDouble() != 1)
            refuse(QStringLiteral("has no \"format\" 1"));

        // The constructor is private and open to this class as a friend, which std::make_shared is
        // not, hence the plain new. The object stays changeable until it is returned as a pointer
        // to const.
        auto composition = std::shared_ptr<QCComposition>(new QCComposition);
        composition->m_identifier = requiredString(root, QStringLiteral("id"), top);
        if (const auto name = optionalString(root, QStringLiteral("name"), top))
            composition->m_attributes.insert(QCCompositionAttributeNameKey, *name);
        if (const auto category = optionalString(root, QStringLiteral("category"), top))
            composition->m_attributes.insert(QCCompositionAttributeCategoryKey, *category);

        const QJsonValue protocols = root.value(QStringLiteral("protocols"));
        if (!protocols.isUndefined()) {
            if (!protocols.isArray())
                refuse(QStringLiteral("\"protocols\" is not a list"));
            for (const QJsonValue& p : protocols.toArray()) {
                if (!p.isString() || !knownProtocols().contains(p.toString()))
                    refuse(QStringLiteral("names an unknown protocol"));
                // Stores the full protocol string and not the short name from the file, so
                // protocols() can be compared with the constants.
                composition->m_protocols.append(knownProtocols().value(p.toString()));
            }
        }

        // Published inputs.
        const QJsonValue inputs = root.value(QStringLiteral("inputs"));
        if (!inputs.isUndefined() && !inputs.isArray())
            refuse(QStringLiteral("\"inputs\" is not a list"));
        // Without "inputs" this is an empty list, and a composition without published inputs is
        // accepted.
        const QJsonArray inputList = inputs.toArray();
        if (inputList.size() > 256)
            refuse(QStringLiteral("has more than 256 inputs"));
        for (qsizetype i = 0; i < inputList.size(); ++i) {
            if (!inputList[i].isObject())
                refuse(QStringLiteral("input %1 is not an object").arg(i + 1));
            Port port = readPort(inputList[i].toObject(), int(i));
            checkProtocolPort(port);
            // Looks among the ports stored so far, so the second of two equal keys is the one that
            // is refused.
            if (composition->port(port.key))
                refuse(QStringLiteral("publishes the input \"%1\" twice").arg(port.key));
            composition->m_ports.push_back(std::move(port));
        }
        // Filled only after the last port has been added, because the map holds addresses inside
        // m_ports and a later push_back could move the ports.
        std::map<QString, const Port*> ports;
        for (const Port& port : composition->m_ports)
            ports.emplace(port.key, &port);

        // Nodes: their identifiers first, so that settings may refer to any of them.
        const QJsonArray nodeList = requiredArray(root, QStringLiteral("nodes"), top);
        if (nodeList.isEmpty())
            refuse(QStringLiteral("has no nodes"));
        if (nodeList.size() > QCComposition::kMaxNodes)
            refuse(QStringLiteral("has more than %1 nodes").arg(QCComposition::kMaxNodes));
        QHash<QString, int> nodeIndex;
        for (qsizetype i = 0; i < nodeList.size(); ++i) {
            const QString where = QStringLiteral("node %1").arg(i + 1);
            if (!nodeList[i].isObject())
                refuse(QStringLiteral("%1 is not an object").arg(where));
            const QString id = requiredString(nodeList[i].toObject(), QStringLiteral("id"), where);
            if (nodeIndex.contains(id))
                refuse(QStringLiteral("has two nodes named \"%1\"").arg(id));
            // The index is the place in the file, which is also the place in the nodes vector
            // filled below. topologicalOrder() and the renumbering depend on the two being equal.
            nodeIndex.insert(id, int(i));
        }
        const SettingReader reader(ports, nodeIndex);
        std::vector<QCComposition::Node> nodes;
        for (qsizetype i = 0; i < nodeList.size(); ++i) {
            const QJsonObject object = nodeList[i].toObject();
            QCComposition::Node node;
            // The first pass has already checked that the identifier is there, not empty and
            // unique, so it is read here without a check.
            node.id = object.value(QStringLiteral("id")).toString();
            const QString where = QStringLiteral("node \"%1\"").arg(node.id);
            allowOnlyKeys(object, {QStringLiteral("id"), QStringLiteral("filter"), QStringLiteral("set")}, where);
            node.filter = requiredString(object, QStringLiteral("filter"), where);
            // This instance only answers which inputs the filter has and of what class. It is
            // released at the end of each turn, and the composition keeps just the filter's name.
            const std::unique_ptr<CIFilter> filter = CIFilter::filterWithName(node.filter);
            if (!filter)
                refuse(QStringLiteral("%1 uses the unknown filter \"%2\"").arg(where, node.filter));
            const QStringList filterKeys = filter->inputKeys();
            const QVariantMap filterAttributes = filter->attributes();
            const QJsonValue set = object.value(QStringLiteral("set"));
            if (!set.isUndefined() && !set.isObject())
                refuse(QStringLiteral("\"set\" of %1 is not an object").arg(where));
            // Without "set" the object is empty, so the node is stored with no settings.
            const QJsonObject settings = set.toObject();
            for (auto it = settings.begin(); it != settings.end(); ++it) {
                const QString settingWhere = QStringLiteral("\"%1\" of node \"%2\"").arg(it.key(), node.id);
                if (!filterKeys.contains(it.key()))
                    refuse(QStringLiteral("%1 uses the unknown key \"%2\" of the filter \"%3\"")
                               .arg(where, it.key(), node.filter));
                // Each input key maps to its own map of attributes, and the class entry there
                // decides which forms of value read() accepts.
                const QString valueClass =
                    filterAttributes.value(it.key()).toMap().value(kCIAttributeClass).toString();
                node.settings.emplace_back(it.key(), reader.read(it.value(), valueClass, settingWhere));
            }
            nodes.push_back(std::move(node));
        }

        const QString output = requiredString(root, QStringLiteral("output"), top);
        if (!nodeIndex.contains(output))
            refuse(QStringLiteral("its output refers to the missing node \"%1\"").arg(output));

        // Store the nodes in reading order, renumbering the references.
        const std::vector<int> order = topologicalOrder(nodes);
        // order gives the old index for each new place, and newIndex is its inverse: with order 2,
        // 0, 1 the values are 1, 2, 0, so old node 2 is now first.
        std::vector<int> newIndex(nodes.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            newIndex[order[k]] = int(k);
        for (int old : order) {
            // Each old index occurs once in order, so no node is moved from twice.
            QCComposition::Node node = std::move(nodes[old]);
            // References still hold places in the file. Without this step they would point at the
            // wrong nodes whenever the sort changes the order.
            for (auto& [key, value] : node.settings)
                if (value.kind == Value::Kind::Node)
                    value.node = newIndex[value.node];
            composition->m_nodes.push_back(std::move(node));
        }
        // The output needs the same translation. It need not be the last node, since nodes that do
        // not feed it are kept too.
        composition->m_output = newIndex[nodeIndex.value(output)];
        return composition;
    } catch (const Refusal& refusal) {
        // The reason is written only on a refusal, so after success the caller's string is
        // unchanged. A null pointer is allowed.
        if (reason)
            *reason = refusal.reason;
        return nullptr;
    }
}
