// QCComposition: a loaded composition, a graph of engine filters with published inputs.
//
// A composition is a JSON file ("*.lmcomp.json"): its identifier, name, category and
// protocols, its published input ports, and its nodes, each an engine filter whose inputs
// are constants, published inputs ("$key"), other nodes' outputs ("#node"), the render
// time ("$time") or points on the picture ({"point": [x, y]}, fractions of the render
// size). It holds no code and no paths. A composition is immutable once loaded.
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
    // One coordinate of a point: a published input ("$key") or a constant fraction.
    struct Coordinate {
        QString input;
        double fraction = 0;
    };
    // A value given to a node input.
    struct Value {
        enum class Kind { Constant, Input, Node, Time, Point };
        Kind kind = Kind::Constant;
        QVariant constant;  // Constant: already of the class the filter input takes
        QString input;      // Input: the published key
        int node = -1;      // Node: index into nodes()
        Coordinate x, y;    // Point: fractions of the render size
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
