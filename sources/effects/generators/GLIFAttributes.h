#pragma once

#include <QColor>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <span>

// Keys of the generator attributes that every generator shares.
namespace GLIFKey {
inline const QString colorScheme = QStringLiteral("GLIFColorScheme");
inline const QString schemeKeyColor = QStringLiteral("GLIFSchemeKeyColor");
inline const QString colorRangeMin = QStringLiteral("GLIFColorRangeMin");
inline const QString colorRangeMax = QStringLiteral("GLIFColorRangeMax");
inline const QString useBackgroundColor = QStringLiteral("GLIFUseBackgroundColor");
inline const QString backgroundColor = QStringLiteral("GLIFBackgroundColor");
inline const QString randomSeed = QStringLiteral("GLIFRandomSeed");
inline const QString brush = QStringLiteral("GLIFBrush");
inline const QString width = QStringLiteral("GLIFWidth");
inline const QString height = QStringLiteral("GLIFHeight");
// Keys of one entry of an attribute description.
inline const QString minValue = QStringLiteral("GLIFMinValue");
inline const QString maxValue = QStringLiteral("GLIFMaxValue");
inline const QString defValue = QStringLiteral("GLIFDefValue");
} // namespace GLIFKey

// One input of a generator as it declares it: its key, the kind of its value, and its
// range and default. A generator's table of these, in the order of its input keys, is
// the one source of its input keys, its attribute description and the clamping of the
// values it reads.
struct GLIFInput {
    enum class Kind { Integer, Real, Boolean, Colour };
    // How the input appears in the attribute description: with its range and default,
    // as an empty dictionary, or not at all (the key is still an input key).
    enum class Described { Fully, Empty, No };

    const char* key;
    Kind kind;
    double minimum = 0;
    double maximum = 0;
    double defaultValue = 0;
    QRgb defaultColour = 0xffffffff; // Colour inputs only
    Described described = Described::Fully;
    // An integer input whose declared default is nevertheless a real number.
    bool realDefault = false;
};

using GLIFInputTable = std::span<const GLIFInput>;

namespace GLIFAttributes {

// The input keys of a table, in its order.
QStringList inputKeys(GLIFInputTable inputs);

// The attribute description of a table: per key {GLIFMinValue, GLIFMaxValue,
// GLIFDefValue} (integers, reals or booleans as the kind says), a colour input only
// {GLIFDefValue}.
QVariantMap description(GLIFInputTable inputs);

// The defaults of an attribute description: each key that has a GLIFDefValue, with it.
QVariantMap defaults(const QVariantMap& description);

// The declared input of that key, or none.
const GLIFInput* find(GLIFInputTable inputs, const QString& key);

// A value read from the attributes when the key is present and holds a finite number
// (integers truncated toward zero), pinned to the declared range when the table
// declares the key; nothing when the key is absent or holds something else.
std::optional<std::int64_t> integerValue(const QVariantMap& attributes, const QString& key,
                                         GLIFInputTable inputs);
std::optional<double> doubleValue(const QVariantMap& attributes, const QString& key,
                                  GLIFInputTable inputs);
std::optional<bool> boolValue(const QVariantMap& attributes, const QString& key);
std::optional<QColor> colorValue(const QVariantMap& attributes, const QString& key);

// Attribute dictionaries compared the way the change test needs: the same keys, numbers
// equal by value whatever their type (5, 5.0 and YES = 1 alike), everything else by the
// value's own equality.
bool equal(const QVariantMap& a, const QVariantMap& b);

} // namespace GLIFAttributes
