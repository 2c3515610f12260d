// The program's string tables: every text the program looks up by an upper-case key shows
// as English words, never as the key.
#include "StringTables.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <utility>

namespace {

using Key = std::pair<QString, QString>; // context, key

// The keys the program's sources look up by name: a translate call whose text is an
// upper-case key ("CHANGE_IMAGE") rather than English.
QSet<Key> keysLookedUpInTheSources()
{
    static const QRegularExpression lookUp(
        QStringLiteral(R"re(translate\(\s*"([^"]+)"\s*,\s*"([A-Z0-9]+(?:_[A-Z0-9]+)+)"\s*\))re"));
    QSet<Key> keys;
    QDirIterator files(QStringLiteral(LUMITROPE_SOURCES_DIR), { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : lookUp.globalMatch(text))
            keys.insert({ match.captured(1), match.captured(2) });
    }
    return keys;
}

bool looksLikeAKey(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^[A-Z0-9_]+$"));
    return key.match(text).hasMatch();
}

TEST(StringTablesTest, KeysShowAsEnglishWords)
{
    // Before the tables are installed, a key answers itself.
    EXPECT_EQ(QCoreApplication::translate("Localizable", "CHANGE_IMAGE"), QStringLiteral("CHANGE_IMAGE"));
    {
        const auto tables = StringTables::install();
        ASSERT_FALSE(tables.empty());

        // The undo names and messages the program names by key.
        const struct {
            const char* context;
            const char* key;
            const char* english;
        } known[] = {
            { "Localizable", "CHANGE_IMAGE", "Change Image" }, // paste, drops: the picture replaced
        };
        for (const auto& k : known)
            EXPECT_EQ(QCoreApplication::translate(k.context, k.key), QString::fromUtf8(k.english)) << k.key;

        // Every key any source looks up has English words.
        const QSet<Key> used = keysLookedUpInTheSources();
        EXPECT_TRUE(used.contains({ QStringLiteral("Localizable"), QStringLiteral("CHANGE_IMAGE") }));
        for (const Key& key : used) {
            const QString shown = QCoreApplication::translate(key.first.toUtf8().constData(), key.second.toUtf8().constData());
            EXPECT_FALSE(looksLikeAKey(shown)) << key.first.toStdString() << " " << key.second.toStdString();
        }
        // Texts looked up by their English text still answer themselves.
        EXPECT_EQ(QCoreApplication::translate("Localizable", "Size Limit"), QStringLiteral("Size Limit"));
    }
    // The tables go with their owner.
    EXPECT_EQ(QCoreApplication::translate("Localizable", "CHANGE_IMAGE"), QStringLiteral("CHANGE_IMAGE"));
}

} // namespace
