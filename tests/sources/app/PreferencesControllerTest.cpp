/*
 * Checks the preferences controller and its dialog against a preferences file and an updater that
 * the fixture supplies. Values are stored before the controller is built, or changed through the
 * dialog's controls, and then compared in the getters, in the preferences object and in a second
 * object opened on the same file. Other cases follow a colour change to the document windows and
 * an interval to the updater.
 */
#include "AppFixture.h"
#include "CEPreferencesController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <map>

namespace {

class PreferencesTest : public AppFixture {
protected:
    // Built on first use, so a test can store values beforehand and see them picked up. Later
    // calls answer the same controller.
    CEPreferencesController& preferencesController()
    {
        if (!controllerUnderTest)
            controllerUnderTest = std::make_unique<CEPreferencesController>(*preferences, *updater);
        return *controllerUnderTest;
    }
    QDialog* shownDialog()
    {
        preferencesController().showDialog();
        return preferencesController().dialog();
    }
    // Finds a control by its object name and shows the dialog again each time. A name or type that
    // does not match gives null.
    template <typename Control>
    Control* control(const char* name)
    {
        return shownDialog()->findChild<Control*>(QString::fromLatin1(name));
    }
    void TearDown() override
    {
        // The controller was given the fixture's preferences and updater, so it is destroyed
        // before the base class takes its own parts down.
        controllerUnderTest.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<CEPreferencesController> controllerUnderTest;
};

TEST_F(PreferencesTest, FirstUseWritesTheEightDefaults)
{
    const CEPreferencesController& prefs = preferencesController();
    EXPECT_EQ(prefs.backgroundColor(), QColor(99, 99, 99));
    EXPECT_FALSE(prefs.isUseBackgroundColor());
    EXPECT_FALSE(prefs.isUseWorkPath());
    EXPECT_EQ(prefs.workPath(), QDir::home().filePath(QStringLiteral("Pictures")));
    EXPECT_TRUE(prefs.isUseOpenGL());
    EXPECT_FALSE(prefs.isZoomByScrollWheel());
    EXPECT_FALSE(prefs.isSaveAsEditor());
    EXPECT_FALSE(prefs.isRotateClockwise());

    // The getters alone could answer from built-in values. Asking the store for each key shows
    // that the defaults were written; these six, the colour and the work path make eight.
    const struct {
        const char* key;
        QVariant value;
    } written[] = {
        {"LMXUseBackgroundColor", false}, {"LMXUseWorkPath", false},       {"LMXUseOpenGL", true},
        {"LMXZoomByScrollWheel", false},  {"LMXRequestSaveAs", false},     {"LMXRotateClockwise", false},
    };
    for (const auto& w : written) {
        ASSERT_TRUE(preferences->contains(QString::fromLatin1(w.key))) << w.key;
        EXPECT_EQ(preferences->boolForKey(QString::fromLatin1(w.key)), w.value.toBool()) << w.key;
    }
    // The colour is stored as text with the alpha first: FF for opaque, then 99 as hexadecimal 63
    // three times.
    EXPECT_EQ(preferences->stringForKey(QStringLiteral("LMXBackgroundColorEx")), QStringLiteral("#FF636363"));
    EXPECT_EQ(preferences->stringForKey(QStringLiteral("LMXWorkPath")), prefs.workPath());
}

TEST_F(PreferencesTest, StoredValuesWinOverDefaultsAndShowInTheDialog)
{
    // Switches are stored as the words YES and NO. These have to be in place before the controller
    // is first built.
    preferences->setString(QStringLiteral("YES"), QStringLiteral("LMXUseWorkPath"));
    preferences->setString(QStringLiteral("/srv/pictures"), QStringLiteral("LMXWorkPath"));
    preferences->setString(QStringLiteral("NO"), QStringLiteral("LMXUseOpenGL"));
    preferences->setString(QStringLiteral("#FF102030"), QStringLiteral("LMXBackgroundColorEx"));
    const CEPreferencesController& prefs = preferencesController();
    EXPECT_TRUE(prefs.isUseWorkPath());
    EXPECT_FALSE(prefs.isUseOpenGL());
    EXPECT_EQ(prefs.backgroundColor(), QColor(0x10, 0x20, 0x30));
    EXPECT_TRUE(control<QCheckBox>("useWorkPathCheckBox")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("workPathField")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("workPathField")->text(), QStringLiteral("/srv/pictures"));
    EXPECT_FALSE(control<QCheckBox>("useOpenGLCheckBox")->isChecked());
    // Filling in defaults leaves a key that already has a value as it was.
    EXPECT_EQ(preferences->stringForKey(QStringLiteral("LMXUseWorkPath")), QStringLiteral("YES"));
}

TEST_F(PreferencesTest, UnreadableColourGivesTheDefaultGrey)
{
    // Three ways to be wrong: a word that is no colour, hexadecimal digits that are too few, and a
    // value that is not text.
    for (const QVariant& bad : {QVariant(QStringLiteral("bluish")), QVariant(QStringLiteral("#12")), QVariant(42)}) {
        preferences->setObject(bad, QStringLiteral("LMXBackgroundColorEx"));
        // Each bad value needs a controller of its own, because the fixture's is built once and
        // then kept.
        CEPreferencesController prefs(*preferences, *updater);
        EXPECT_EQ(prefs.backgroundColor(), QColor(99, 99, 99)) << bad.toString().toStdString();
    }
}

TEST_F(PreferencesTest, EachSwitchWritesOnlyItsOwnKeyAtOnce)
{
    const struct {
        const char* control;
        const char* key;
        bool (CEPreferencesController::*getter)() const;
    } switches[] = {
        {"useBackgroundColorCheckBox", "LMXUseBackgroundColor", &CEPreferencesController::isUseBackgroundColor},
        {"useWorkPathCheckBox", "LMXUseWorkPath", &CEPreferencesController::isUseWorkPath},
        {"zoomByScrollWheelCheckBox", "LMXZoomByScrollWheel", &CEPreferencesController::isZoomByScrollWheel},
        {"useOpenGLCheckBox", "LMXUseOpenGL", &CEPreferencesController::isUseOpenGL},
        {"saveAsEditorCheckBox", "LMXRequestSaveAs", &CEPreferencesController::isSaveAsEditor},
        {"rotateClockwiseCheckBox", "LMXRotateClockwise", &CEPreferencesController::isRotateClockwise},
    };
    for (const auto& s : switches) {
        auto* box = control<QCheckBox>(s.control);
        ASSERT_NE(box, nullptr) << s.control;
        // All six values are noted before the click, so a control wired to a neighbour's key shows
        // up as a change there.
        std::map<QString, bool> before;
        for (const auto& other : switches)
            before[QString::fromLatin1(other.key)] = preferences->boolForKey(QString::fromLatin1(other.key));
        // The expected value is the opposite of the current one, so the loop works for switches
        // that start on and for those that start off.
        const bool was = box->isChecked();

        box->click();
        // Read back from a second view of the file: the value is on disk already.
        Preferences onDisk(preferences->fileName());
        EXPECT_EQ(onDisk.boolForKey(QString::fromLatin1(s.key)), !was) << s.key;
        // The parentheses around the member access are required, because a call binds more tightly
        // than .* does.
        EXPECT_EQ((preferencesController().*s.getter)(), !was) << s.key;
        for (const auto& other : switches) {
            if (std::strcmp(other.key, s.key) != 0) {
                EXPECT_EQ(onDisk.boolForKey(QString::fromLatin1(other.key)), before[QString::fromLatin1(other.key)])
                    << s.key << " changed " << other.key;
            }
        }
    }
    // The work-path switch also enables its field.
    EXPECT_EQ(control<QLineEdit>("workPathField")->isEnabled(), control<QCheckBox>("useWorkPathCheckBox")->isChecked());
}

TEST_F(PreferencesTest, WorkPathIsWrittenAtEveryKeystroke)
{
    auto* field = control<QLineEdit>("workPathField");
    // The work-path switch is off by default, which leaves the field disabled, and a disabled
    // widget takes no key events.
    field->setEnabled(true);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("/tmp/pi"));
    // A new object reads the file itself: the text is on disk although neither Return nor a change
    // of focus has ended the typing.
    EXPECT_EQ(Preferences(preferences->fileName()).stringForKey(QStringLiteral("LMXWorkPath")), QStringLiteral("/tmp/pi"));
    QTest::keyClick(field, Qt::Key_X);
    EXPECT_EQ(preferences->stringForKey(QStringLiteral("LMXWorkPath")), QStringLiteral("/tmp/pix"));
    EXPECT_EQ(preferencesController().workPath(), QStringLiteral("/tmp/pix"));
}

TEST_F(PreferencesTest, ColourChangeRepaintsTheFrontWindowAndClosingRepaintsAll)
{
    CEDocument* first = newDocument();
    CEDocument* second = newDocument();
    QDialog* dialog = shownDialog();
    // Opening the documents and the dialog may already have recorded calls. Clearing them makes
    // the counts below belong to the colour change and the closing.
    for (FakeWindowController* fake : fakes)
        fake->calls.clear();

    preferencesController().changeColor(QColor(10, 200, 30));
    // In hexadecimal 10 is 0A, 200 is C8 and 30 is 1E, after FF for the alpha.
    EXPECT_EQ(preferences->stringForKey(QStringLiteral("LMXBackgroundColorEx")), QStringLiteral("#FF0AC81E"));
    EXPECT_EQ(preferencesController().backgroundColor(), QColor(10, 200, 30));
    // The dialog is in front; the document window in front of the others is the last one.
    EXPECT_EQ(fakeOf(second)->calls.count(QStringLiteral("updateView")), 1);
    EXPECT_EQ(fakeOf(first)->calls.count(QStringLiteral("updateView")), 0);

    dialog->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(fakeOf(first)->calls.count(QStringLiteral("updateView")), 1);
    // One repaint from the colour change and one from the closing. The first window has just the
    // latter.
    EXPECT_EQ(fakeOf(second)->calls.count(QStringLiteral("updateView")), 2);
}

TEST_F(PreferencesTest, UpdateSwitchAndIntervalDriveTheUpdater)
{
    struct Case {
        double interval;
        int selectedTag; // -1: no item
    };
    // The intervals are in seconds: a day, a week and thirty days have tags 0, 1 and 2. An hour
    // matches no item and leaves the pop-up without a selection, while 86400.7 still counts as a
    // day.
    for (const Case& c : {Case{86400, 0}, Case{604800, 1}, Case{2592000, 2}, Case{3600, -1}, Case{86400.7, 0}}) {
        preferences->setDouble(c.interval, Updater::checkIntervalKey);
        updater->setAutomaticallyChecksForUpdates(true);
        // Looking the control up inside the loop shows the dialog again after the new interval is
        // stored.
        auto* popUp = control<QComboBox>("checkUpdateIntervalPopUp");
        EXPECT_TRUE(control<QCheckBox>("checkUpdateAtStartCheckBox")->isChecked());
        EXPECT_TRUE(popUp->isEnabled());
        EXPECT_EQ(popUp->currentIndex() < 0 ? -1 : popUp->currentData().toInt(), c.selectedTag) << c.interval;
    }

    // Choosing "Monthly" sets thirty days; the switch off turns checks off and greys the pop-up.
    auto* popUp = control<QComboBox>("checkUpdateIntervalPopUp");
    // The item is found by its tag, so its label and position may change without breaking the
    // test.
    const int monthly = popUp->findData(2);
    ASSERT_GE(monthly, 0);
    popUp->setCurrentIndex(monthly);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it.
    emit popUp->activated(monthly);
    EXPECT_EQ(updater->updateCheckInterval(), 2592000.0);
    control<QCheckBox>("checkUpdateAtStartCheckBox")->click();
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    EXPECT_EQ(preferences->stringForKey(Updater::automaticChecksKey), QStringLiteral("NO"));
    EXPECT_FALSE(popUp->isEnabled());

    // Unknown tags change nothing.
    preferencesController().changeCheckUpdateAtStartInterval(7);
    EXPECT_EQ(updater->updateCheckInterval(), 2592000.0);
}

} // namespace
