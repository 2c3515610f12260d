/*
 * Converts trees of QVariant values to property list XML and back, in memory with toXml and
 * fromXml and on disk with writeFile and readFile. Most tests start from the tree built by
 * sample() or damage the XML made from it. A failed read gives an invalid QVariant and a failed
 * write gives false, each with a message in the error string passed in.
 */
#include "foundation/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QVariantMap sample()
{
    // Covers each scalar type, nesting and empty containers. The byte array needs its explicit
    // length of 3, because its first byte is zero and would otherwise end it at once.
    return QVariantMap{
        {"name", QString::fromUtf8("Wood & Glass \xc3\xa9")},
        {"count", qint64(42)},
        {"negative", qint64(-7)},
        {"ratio", 0.75},
        {"shadow", true},
        {"hidden", false},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"made", QDateTime(QDate(2012, 5, 6), QTime(7, 8, 9), Qt::UTC)},
        {"List", QVariantList{"Masks/oval.png", QVariantList{}, QVariantMap{{"left", 12}, {"width", 960.5}}}},
        {"empty", QVariantMap{}},
    };
}

TEST(PropertyList, RoundTripsEveryKindOfValue)
{
    QString error;
    const QByteArray xml = PropertyList::toXml(sample(), &error);
    ASSERT_FALSE(xml.isEmpty()) << error.toStdString();
    EXPECT_TRUE(xml.contains("<plist"));
    const QVariant back = PropertyList::fromXml(xml, &error);
    ASSERT_TRUE(back.isValid()) << error.toStdString();
    const QVariantMap map = back.toMap();
    // The loop below visits the keys that came back, so a lost key would go unnoticed without this
    // comparison.
    EXPECT_EQ(map.keys(), sample().keys());
    for (auto it = map.begin(); it != map.end(); ++it)
        EXPECT_EQ(it.value(), sample().value(it.key())) << it.key().toStdString();
    // QVariant can treat numbers of different types as equal, so 42 read back as a double would
    // pass the loop. The types are therefore checked separately.
    EXPECT_EQ(map.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("ratio").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("shadow").typeId(), QMetaType::Bool);
}

TEST(PropertyList, ReadsAHandWrittenList)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>List</key>
	<array>
		<string>Simple/Oval.png</string>
		<string>Simple/Star.png</string>
	</array>
	<key>Inset</key>
	<real>0.4</real>
	<key>Data</key>
	<data>AAEC/w==</data>
</dict>
</plist>
)";
    const QVariantMap map = PropertyList::fromXml(xml).toMap();
    EXPECT_EQ(map.value("List").toList(), (QVariantList{"Simple/Oval.png", "Simple/Star.png"}));
    EXPECT_DOUBLE_EQ(map.value("Inset").toDouble(), 0.4);
    // The data begins with a zero byte, so the expected array needs its length of 4; taken as
    // plain text it would be empty.
    EXPECT_EQ(map.value("Data").toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
}

TEST(PropertyList, DamagedInputFailsWithAMessage)
{
    const QByteArray xml = PropertyList::toXml(sample());
    const QByteArray damaged[] = {
        QByteArray(),
        "not a property list",
        xml.left(xml.indexOf("<key>made</key>")), // cut in the middle of the dictionary
        xml.left(xml.size() / 3),
        "<plist><dict><key>a</key><string>b</dict></plist>", // tags that do not match
        "bplist00\x01\x02",
    };
    // For input that was cut short, the entries before the cut must not be returned as if they
    // were the whole list.
    for (const QByteArray& text : damaged) {
        // A new string for each text, so a message left from an earlier failure cannot satisfy the
        // check.
        QString error;
        EXPECT_FALSE(PropertyList::fromXml(text, &error).isValid()) << text.left(40).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// The zero bytes are joined in as a QByteArray of three, because text taken from a plain literal
// would end at the first of them.
TEST(PropertyList, AStringHoldingANulByteReads)
{
    // The library's own string getter aborts the whole process on such a string.
    const QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                      "<key>title</key><string>Gold ")
        + QByteArray(3, '\0') + QByteArray("leaf</string></dict></plist>");
    QString error;
    const QVariant value = PropertyList::fromXml(xml, &error);
    // Either outcome is accepted, since the point is that the call returns. The prefix check
    // allows text that ends at the zero bytes as well as text that keeps or drops them.
    if (value.isValid())
        EXPECT_TRUE(value.toMap().value("title").toString().startsWith(QStringLiteral("Gold")));
    else
        EXPECT_FALSE(error.isEmpty());
}

TEST(PropertyList, FilesAndUnwritableValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Borders.plist");
    QString error;
    ASSERT_TRUE(PropertyList::writeFile(sample(), path, &error)) << error.toStdString();
    EXPECT_EQ(PropertyList::readFile(path).toMap(), sample());

    // A value no list can hold writes nothing and leaves the old file alone.
    EXPECT_FALSE(PropertyList::writeFile(QVariantMap{{"c", QVariant::fromValue(QPointF(1, 2))}}, path, &error));
    EXPECT_TRUE(error.contains("QPointF")) << error.toStdString();
    // The earlier contents still read back whole, so the conversion has to succeed before the file
    // is touched.
    EXPECT_EQ(PropertyList::readFile(path).toMap(), sample());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Dropping the last 200 bytes removes the closing tags. The file is then closed so that the
    // text is on disk before readFile opens it by path.
    file.write(PropertyList::toXml(sample()).chopped(200));
    file.close();
    EXPECT_FALSE(PropertyList::readFile(path, &error).isValid());
    // Reading from a file has to name that file in the message, so the user can tell which one is
    // damaged.
    EXPECT_TRUE(error.contains("Borders.plist"));
    EXPECT_FALSE(PropertyList::readFile(dir.filePath("missing.plist"), &error).isValid());
}

} // namespace
