/*
 * Stores preferences in an INI file through QSettings and reads them back as the type the caller
 * asks for. INI is text, so a number or switch often returns as a string; the typed getters
 * therefore look at the stored type, convert what they understand and otherwise return zero, false
 * or an empty value. Setters go through write(), or removeObjectForKey() when there is no valid
 * value, and both sync to the file right away. The shared instance is created on first use.
 */
#include "foundation/Preferences.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <cmath>

namespace {

std::unique_ptr<Preferences> gStandard;
QString gStandardFile;

// The user's own preferences file: INI, in the user's configuration folder, under the
// application's organisation and name.
QString userPreferencesFile()
{
    // Opened only to learn the path QSettings would choose. The organisation and application names
    // must be set before this runs, since the shared instance keeps the path it was created with.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                             QCoreApplication::organizationName(), QCoreApplication::applicationName());
    return settings.fileName();
}

} // namespace

Preferences::Preferences(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

Preferences::~Preferences()
{
    settings_->sync();
}

Preferences& Preferences::standardUserDefaults()
{
    // A file set through setStandardFile() wins over the user's own.
    if (!gStandard)
        gStandard = std::make_unique<Preferences>(gStandardFile.isEmpty() ? userPreferencesFile() : gStandardFile);
    return *gStandard;
}

void Preferences::setStandardFile(const QString& path)
{
    gStandardFile = path;
    // Destroying the current instance syncs it to its old file, and the next
    // standardUserDefaults() opens the new one. References obtained earlier are invalid from here
    // on.
    gStandard.reset();
}

QString Preferences::fileName() const
{
    return settings_->fileName();
}

bool Preferences::contains(const QString& key) const
{
    return settings_->contains(key);
}

QVariant Preferences::objectForKey(const QString& key) const
{
    return settings_->value(key);
}

// Tells a stored false from an unreadable value through `ok`; both return false. Lists, maps and
// missing values count as unreadable.
bool Preferences::boolFromVariant(const QVariant& value, bool* ok)
{
    bool parsed = true;
    bool result = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        result = value.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        result = value.toDouble() != 0.0;
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Words are tried before numbers, ignoring case and outer spaces: " yes " is true, "2" is
        // true, "0.0" is false, and "maybe" is false with `ok` false.
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            result = true;
        } else if (text.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0
                   || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            result = false;
        } else {
            const double number = text.toDouble(&parsed);
            result = parsed && number != 0.0;
        }
        break;
    }
    default:
        parsed = false;
        break;
    }
    if (ok)
        *ok = parsed;
    return parsed && result;
}

bool Preferences::boolForKey(const QString& key) const
{
    return boolFromVariant(settings_->value(key));
}

qint64 Preferences::integerForKey(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const qint64 integer = value.toLongLong(&ok);
    if (ok)
        return integer;
    // "600.0" or a stored real: the whole part, when it is a finite number in range.
    const double real = value.toDouble(&ok);
    // Text such as "-2.9" arrives here and is cut towards zero, to -2. The limits lie just inside
    // the 64-bit range of about 9.22e18, because casting a larger value is undefined; NaN fails
    // both comparisons.
    if (ok && real > -9.2e18 && real < 9.2e18)
        return static_cast<qint64>(real);
    // A switch stored as a word ("YES", "true") counts as 1, like a stored boolean.
    const QString word = value.toString().trimmed();
    return word.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0
                   || word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
               ? 1
               : 0;
}

double Preferences::doubleForKey(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double real = value.toDouble(&ok);
    // Text that is no number, NaN and the infinities all become 0.0, so callers get a finite value
    // in every case.
    return ok && std::isfinite(real) ? real : 0.0;
}

QString Preferences::stringForKey(const QString& key) const
{
    const QVariant value = settings_->value(key);
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    case QMetaType::Bool:
        // Written as words that boolFromVariant() reads back to the same value.
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    default:
        return QString();
    }
}

QVariantList Preferences::arrayForKey(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    // QSettings hands a list of plain strings back as a QStringList, so each string is wrapped to
    // give callers one list type.
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString& item : value.toStringList())
            list.append(item);
        return list;
    }
    return QVariantList();
}

QVariantMap Preferences::dictionaryForKey(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    // A hash is copied into a map, which puts the keys in sorted order.
    if (value.typeId() == QMetaType::QVariantHash) {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return QVariantMap();
}

QByteArray Preferences::dataForKey(const QString& key) const
{
    const QVariant value = settings_->value(key);
    // Text is not converted to bytes: a key holding a string gives an empty array.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QColor Preferences::colorFromString(const QString& text)
{
    const QString hex = text.trimmed();
    // Nine characters are "#AARRGGBB" and seven are "#RRGGBB"; other lengths, including the short
    // "#RGB", give an invalid colour.
    if (!hex.startsWith(QLatin1Char('#')) || (hex.size() != 9 && hex.size() != 7))
        return QColor();
    bool ok = false;
    const uint value = QStringView(hex).mid(1).toUInt(&ok, 16);
    if (!ok)
        return QColor();
    // "#80FF0000" is red with alpha 128. Six digits carry no alpha, so "#FF8000" becomes
    // 0xFFFF8000, fully opaque.
    return hex.size() == 9 ? QColor::fromRgba(value) : QColor::fromRgb(value | 0xff000000u);
}

QString Preferences::stringFromColor(const QColor& color)
{
    // Writes the alpha even for opaque colours, so red becomes "#FFFF0000", a form
    // colorFromString() accepts. An invalid colour gives an empty string.
    return color.isValid() ? color.name(QColor::HexArgb).toUpper() : QString();
}

QColor Preferences::colorForKey(const QString& key) const
{
    const QVariant value = settings_->value(key);
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    // A missing key has no string type and ends here as an invalid colour, which callers can test
    // with isValid().
    if (value.typeId() != QMetaType::QString)
        return QColor();
    return colorFromString(value.toString());
}

// The common path of the setters. An empty key is ignored, and the sync puts the change in the
// file before the call returns.
void Preferences::write(const QString& key, const QVariant& value)
{
    if (key.isEmpty())
        return;
    settings_->setValue(key, value);
    settings_->sync();
}

void Preferences::setObject(const QVariant& value, const QString& key)
{
    // Storing an invalid variant means removing the key, so later reads see it as missing.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    // Colours take the setColor() route to be stored as readable hex text rather than in
    // QSettings' own encoding for such types.
    if (value.typeId() == QMetaType::QColor) {
        setColor(value.value<QColor>(), key);
        return;
    }
    write(key, value);
}

void Preferences::setBool(bool value, const QString& key)
{
    write(key, value);
}

void Preferences::setInteger(qint64 value, const QString& key)
{
    write(key, value);
}

void Preferences::setDouble(double value, const QString& key)
{
    write(key, value);
}

void Preferences::setString(const QString& value, const QString& key)
{
    write(key, value);
}

void Preferences::setColor(const QColor& value, const QString& key)
{
    // No text form exists for an invalid colour, so the key is removed instead of being left with
    // its old value.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    write(key, stringFromColor(value));
}

void Preferences::removeObjectForKey(const QString& key)
{
    if (key.isEmpty())
        return;
    settings_->remove(key);
    settings_->sync();
}

bool Preferences::setDefaultValue(const QVariant& value, const QString& key)
{
    // A key that is already present keeps its value, even one of false or 0, because presence is
    // tested and not content. An invalid default is refused here, before setObject() would treat
    // it as a removal.
    if (contains(key) || !value.isValid())
        return false;
    setObject(value, key);
    return true;
}

void Preferences::synchronize()
{
    // The setters have synced their own changes already; this also picks up changes another
    // process made to the file.
    settings_->sync();
}
