// QCComposition: a loaded composition, a graph of engine filters with published inputs.
//
// A composition is a JSON file ("*.lmcomp.json"): its identifier, name, category and
// protocols, its published input ports, and its nodes, each an engine filter whose inputs
// are constants, published inputs ("$key"), other nodes' outputs ("#node"), the render
// time ("$time"), vectors ([1, "$key"]), colours ({"color": [r, g, b, a]}), points on the
// picture ({"point": [x, y]} or {"point": [x, y, z]}, x and y fractions of the render size),
// rectangles ({"rect": [x, y, width, height]}, fractions of the render size) or transforms
// ({"transform": [a, b, c, d, tx, ty]}, the translation in fractions of the render size).
// It holds no code and no paths: filter inputs that take text, data or objects cannot be
// set. A composition is immutable once loaded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

class QCComposition;
using QCCompositionPtr = std::shared_ptr<const QCComposition>;

class QCComposition {
public:
    // The largest composition file read, and the most nodes a composition may have.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;
    static constexpr int kMaxNodes = 64;

    // The composition of a file, or nullptr (with *error = "<file>: <reason>") when the
    // file is refused.
    static QCCompositionPtr compositionWithFile(const QString& path, QString* error = nullptr);
    static QCCompositionPtr compositionWithData(const QByteArray& json, const QString& sourceName,
                                                QString* error = nullptr);

    QString identifier() const { return m_identifier; }
    // The name and category (each absent when the file has none).
    QVariantMap attributes() const { return m_attributes; }
    QStringList protocols() const { return m_protocols; }
    // Published inputs in file order, the protocol's ports included.
    QStringList inputKeys() const;
    // QCPortAttributeTypeKey, NameKey, Minimum/MaximumValueKey, DefaultValueKey,
    // MenuItemsKey as the port has them; empty for an unknown key.
    QVariantMap attributesForInputKey(const QString& key) const;

    // ---- What the renderer reads ----
    // One component of a vector, a point, a rectangle or a transform: a published number
    // input ("$key") or a constant, multiplied by the render width or height where the
    // component is a fraction of the picture.
    struct Component {
        enum class Scale { None, Width, Height };
        QString input;
        double constant = 0;
        Scale scale = Scale::None;
    };
    // A value given to a node input.
    struct Value {
        enum class Kind {
            Constant,  // constant, already of the class the filter input takes
            Input,     // the published input `input`
            Node,      // the output picture of nodes()[node]
            Time,      // the render time
            Vector,    // a vector of components
            Transform, // a transform of six components (a, b, c, d, tx, ty)
        };
        Kind kind = Kind::Constant;
        QVariant constant;
        QString input;
        int node = -1;
        std::vector<Component> components;
    };
    struct Node {
        QString id;
        QString filter;
        std::vector<std::pair<QString, Value>> settings;
    };
    struct Port {
        QString key;
        QString type;       // one of the QCPortType* values
        QVariantMap attributes;
    };
    // Nodes in an order in which every node comes after the nodes it reads.
    const std::vector<Node>& nodes() const { return m_nodes; }
    const std::vector<Port>& ports() const { return m_ports; }
    const Port* port(const QString& key) const;
    int outputNode() const { return m_output; }

private:
    friend class QCCompositionLoader;
    QCComposition() = default;

    QString m_identifier;
    QVariantMap m_attributes;
    QStringList m_protocols;
    std::vector<Port> m_ports;
    std::vector<Node> m_nodes;
    int m_output = -1;
};
