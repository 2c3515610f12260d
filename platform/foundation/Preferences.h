#pragma once

// The user's preferences, read and written through typed accessors over QSettings (INI format,
// under the application's organisation and name). Values keep the forms other versions of the
// program wrote: a boolean reads "YES"/"NO", true/false and 1/0, and a key written as the
// string "YES" stays that string; a colour is stored as "#AARRGGBB". A missing or unreadable
// value answers the accessor's "nothing" (false, 0, an empty string, list or map, an invalid
// colour). There are no registered defaults: the object that needs a key writes its default
// at first use (setDefaultValue). Every change is written to disk at once. Main thread only.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

class Preferences {
public:
    // Preferences kept in the INI file at `path` (tests, tools).
    explicit Preferences(const QString& path);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The user's preferences of this application, made at first use.
    static Preferences& standardUserDefaults();
    // Points standardUserDefaults() at another INI file; an empty path goes back to the
    // user's own. For tests that must not share one preferences file.
    static void setStandardFile(const QString& path);

    QString fileName() const;

    bool contains(const QString& key) const;
    QVariant objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QColor colorForKey(const QString& key) const;

    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setDouble(double value, const QString& key);
    void setString(const QString& value, const QString& key);
    void setColor(const QColor& value, const QString& key);
    void removeObjectForKey(const QString& key);

    // Writes `value` under `key` when the key has no value yet; answers whether it wrote.
    bool setDefaultValue(const QVariant& value, const QString& key);

    // Re-reads the file (values another process wrote) and writes pending changes.
    void synchronize();

    // The readings of one stored value, shared with other stores of the same conventions.
    static bool boolFromVariant(const QVariant& value, bool* ok = nullptr);
    static QColor colorFromString(const QString& text);
    static QString stringFromColor(const QColor& color);

private:
    void write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
};
