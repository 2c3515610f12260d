/*
 * Stores typed values in an INI file and reads them back, including text that the setters would
 * not have written. Each test has its own temporary directory; it fills the file at path() through
 * writeRaw or the setters and reads it through a Preferences object, sometimes a second one. The
 * standard preferences are shared by the whole process, so the last test puts their file setting
 * back.
 */
#include "foundation/Preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("prefs.ini"); }
    // Writes the raw lines another version of the program (or the user) left in the file.
    void writeRaw(const QByteArray& text)
    {
        // WriteOnly empties the file first, so each call replaces the earlier contents. The QFile
        // closes when the function returns, which flushes the text before a reader opens it.
        // General is the section where QSettings keeps keys without a group.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + text);
    }
    QTemporaryDir dir;
};

TEST_F(PreferencesTest, BooleansReadEveryStoredForm)
{
    // Words are read in either case and a number other than 0, such as 2, is true. An unknown word
    // and a missing key both give false.
    writeRaw("a=YES\nb=NO\nc=true\nd=false\ne=1\nf=0\ng=yes\nh=banana\ni=2\n");
    const Preferences prefs(path());
    const struct {
        const char* key;
        bool expected;
    } cases[] = {{"a", true}, {"b", false}, {"c", true},  {"d", false}, {"e", true},
                 {"f", false}, {"g", true}, {"h", false}, {"i", true}, {"missing", false}};
    for (const auto& c : cases)
        EXPECT_EQ(prefs.boolForKey(c.key), c.expected) << c.key;
}

TEST_F(PreferencesTest, ValuesSurviveAReopen)
{
    {
        // The inner scope destroys this object before the file is read, so whatever it holds back
        // has to be stored by then.
        Preferences prefs(path());
        prefs.setString("YES", "LMXFitPage"); // written as the string, read as a boolean
        prefs.setBool(true, "LMXUseOpenGL");
        prefs.setBool(false, "LMXZoomByScrollWheel");
        prefs.setInteger(800, "LMXWidthGeneratorImage");
        prefs.setDouble(0.25, "Scale");
        prefs.setColor(QColor(99, 99, 99), "LMXBackgroundColorEx");
        prefs.setObject(QVariantMap{{"CompressionFactor", 7.0}, {"UseBleeds", false}}, "KQExportJPEGOptions");
        prefs.setObject(QVariantList{1, "two"}, "List");
    }
    const Preferences prefs(path());
    EXPECT_EQ(prefs.stringForKey("LMXFitPage"), "YES");
    EXPECT_TRUE(prefs.boolForKey("LMXFitPage"));
    EXPECT_TRUE(prefs.boolForKey("LMXUseOpenGL"));
    // A missing key also reads as false, so its presence is checked first to show that false was
    // really stored.
    EXPECT_TRUE(prefs.contains("LMXZoomByScrollWheel"));
    EXPECT_FALSE(prefs.boolForKey("LMXZoomByScrollWheel"));
    EXPECT_EQ(prefs.integerForKey("LMXWidthGeneratorImage"), 800);
    EXPECT_DOUBLE_EQ(prefs.doubleForKey("Scale"), 0.25);
    EXPECT_EQ(prefs.colorForKey("LMXBackgroundColorEx"), QColor(99, 99, 99));
    const QVariantMap options = prefs.dictionaryForKey("KQExportJPEGOptions");
    EXPECT_DOUBLE_EQ(options.value("CompressionFactor").toDouble(), 7.0);
    // The type is checked because the text "false" would also convert to false. A value inside a
    // dictionary has to stay a real boolean.
    EXPECT_EQ(options.value("UseBleeds").typeId(), QMetaType::Bool);
    EXPECT_EQ(prefs.arrayForKey("List"), (QVariantList{1, "two"}));

    // The colour is kept as readable text, alpha first.
    const QSettings raw(path(), QSettings::IniFormat);
    // 99 is 63 in hexadecimal, so the opaque grey is FF for alpha followed by 63 three times.
    // Reading through QSettings shows the stored text without the conversion in colorForKey.
    EXPECT_EQ(raw.value("LMXBackgroundColorEx").toString(), "#FF636363");
}

TEST_F(PreferencesTest, ColoursRoundTripAndDamagedOnesReadAsNothing)
{
    Preferences prefs(path());
    // Alpha 4 and alpha 0 show that transparency is kept, and that a fully transparent colour
    // still differs from no colour.
    for (const QColor& colour : {QColor(1, 2, 3, 4), QColor(255, 255, 255, 0), QColor(10, 200, 30)}) {
        prefs.setColor(colour, "c");
        EXPECT_EQ(prefs.colorForKey("c"), colour);
    }
    writeRaw("short=#12345\nwords=grey\nrgb=#102030\n");
    // The file was replaced behind this open object, which may still hold the old values. It has
    // to read the file again before the checks below.
    prefs.synchronize();
    EXPECT_FALSE(prefs.colorForKey("short").isValid());
    EXPECT_FALSE(prefs.colorForKey("words").isValid());
    // Six digits carry no alpha, so the colour comes back opaque.
    EXPECT_EQ(prefs.colorForKey("rgb"), QColor(0x10, 0x20, 0x30));
    EXPECT_FALSE(prefs.colorForKey("missing").isValid());
}

TEST_F(PreferencesTest, WrongValuesGiveNothingNotGarbage)
{
    // Text that is no number, infinity and values beyond the range of an integer read as 0. The
    // fraction of 600.7 is cut off, not rounded to 601, and YES counts as 1.
    writeRaw("w=wide\nh=600.7\ninf=inf\nbig=1e300\nflag=YES\n");
    const Preferences prefs(path());
    EXPECT_EQ(prefs.integerForKey("w"), 0);
    EXPECT_EQ(prefs.integerForKey("h"), 600);
    EXPECT_EQ(prefs.integerForKey("inf"), 0);
    EXPECT_EQ(prefs.integerForKey("big"), 0);
    EXPECT_EQ(prefs.integerForKey("flag"), 1);
    EXPECT_EQ(prefs.doubleForKey("inf"), 0.0);
    EXPECT_TRUE(prefs.dictionaryForKey("w").isEmpty());
    EXPECT_TRUE(prefs.arrayForKey("missing").isEmpty());
}

TEST_F(PreferencesTest, DefaultsAreWrittenOnlyWhenMissing)
{
    Preferences prefs(path());
    prefs.setInteger(800, "LMXWidthGeneratorImage");
    // The result tells whether a value was written: false here because 800 is already stored, true
    // for the height, which is missing.
    EXPECT_FALSE(prefs.setDefaultValue(600, "LMXWidthGeneratorImage"));
    EXPECT_TRUE(prefs.setDefaultValue(600, "LMXHeightGeneratorImage"));
    EXPECT_EQ(prefs.integerForKey("LMXWidthGeneratorImage"), 800);
    EXPECT_EQ(prefs.integerForKey("LMXHeightGeneratorImage"), 600);
    // The refused default left no trace, so removing the stored 800 leaves the key absent instead
    // of bringing 600 back.
    prefs.removeObjectForKey("LMXWidthGeneratorImage");
    EXPECT_FALSE(prefs.contains("LMXWidthGeneratorImage"));
}

TEST_F(PreferencesTest, StandardPreferencesUseTheApplicationsIniFile)
{
    Preferences::setStandardFile(QString());
    // The directory depends on the platform and the user, so just the end of the path is compared.
    const QString file = Preferences::standardUserDefaults().fileName();
    EXPECT_TRUE(file.endsWith(QCoreApplication::organizationName() + "/" + QCoreApplication::applicationName()
                              + ".ini"))
        << file.toStdString();

    Preferences::setStandardFile(path());
    // Written through the shared object and then read through a separate one on the same path,
    // which shows that both use the same file.
    Preferences::standardUserDefaults().setBool(true, "LMXUseOpenGL");
    EXPECT_EQ(Preferences::standardUserDefaults().fileName(), path());
    EXPECT_TRUE(Preferences(path()).boolForKey("LMXUseOpenGL"));
    // The setting would otherwise outlast this test and point into a temporary directory that is
    // about to be deleted.
    Preferences::setStandardFile(QString());
}

} // namespace
