/*
 * Builds the about panel from program information given as JSON and checks its labels, the credits
 * it shows, how they scroll and which input closes it. Each panel test points the shared resources
 * path at a temporary folder of its own, and credits have to be in that folder before the panel
 * that shows them is built. Scrolling is tested twice, first as a plain calculation and then on a
 * real scroll bar. The last test covers the help and feedback links, with a recording function in
 * place of the one that opens addresses.
 */
#include "CCAboutController.h"
#include "HelpLinks.h"
#include "documents/ApplicationInfo.h"
#include "foundation/ResourceLocator.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A parsing error is recorded with EXPECT, because ASSERT cannot be used in a function that
// returns a value. The test then goes on with whatever was parsed.
ApplicationInfo infoWith(const QByteArray& json)
{
    QString error;
    const ApplicationInfo info = ApplicationInfo::fromJson(json, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return info;
}

// The feedback address ends in an open "(v" on purpose: the build number and the closing bracket
// are added when the address is asked for. Inside this raw string a closing bracket must not stand
// directly before a quotation mark, which would end the literal.
const QByteArray versions = R"({"CFBundleShortVersionString": "2.3.1", "CFBundleVersion": "417",
    "NSHumanReadableCopyright": "Copyright © 2026 Somebody",
    "KQUsefulRecourcesURL": "https://example.org/help/",
    "KQFeedbackMailURL": "mailto:someone@example.org?subject=Feedback%20(v"})";

// A resources folder of the test's own, holding `credits` (none when empty).
class AboutPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceLocator::setResourcesPath(folder.path()); }
    // The path is shared by the whole process and the folder is deleted with the fixture, so the
    // path must not go on pointing there.
    void TearDown() override { ResourceLocator::setResourcesPath(QString()); }

    void writeCredits(const QString& html)
    {
        // The file is closed when this function returns, which writes out buffered data, so a
        // panel built next reads the complete text.
        QFile file(folder.filePath("Credits.html"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    }

    // A fixture object is made for each test, so credits written by one test are not found by
    // another.
    QTemporaryDir folder;
};

TEST_F(AboutPanelTest, ShowsTheVersionLineAndTheCopyright)
{
    // The short version comes first and the bundle version goes into the brackets: 2.3.1 and 417.
    const ApplicationInfo info = infoWith(versions);
    EXPECT_EQ(CCAboutController::versionLine(info), "Version 2.3.1 (v417)");
    CCAboutController about(info);
    EXPECT_EQ(about.versionField()->text(), "Version 2.3.1 (v417)");
    EXPECT_EQ(about.versionField()->palette().color(QPalette::WindowText), QColor(172, 195, 210));
    EXPECT_EQ(about.copyrightField()->text(), "Copyright © 2026 Somebody");
    EXPECT_TRUE(about.panel()->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(AboutPanelTest, CreditsComeBetweenBlankLinesAndMayBeMissing)
{
    // No credits file has been written yet. The text is then empty, and only the 13 line breaks
    // put around the credits remain.
    EXPECT_EQ(CCAboutController::textToScroll(), QString());
    const QString blank = CCAboutController::scrollingText(QString());
    EXPECT_EQ(blank, QString("<br>").repeated(13));
    CCAboutController without(infoWith(versions));
    EXPECT_TRUE(without.textView()->toPlainText().trimmed().isEmpty());

    writeCredits("<p>Thanks to <b>everyone</b></p>");
    EXPECT_EQ(CCAboutController::textToScroll(), "<p>Thanks to <b>everyone</b></p>");
    CCAboutController with(infoWith(versions));
    const QString shown = with.textView()->toPlainText();
    EXPECT_TRUE(shown.contains("Thanks to everyone"));
    // The line breaks become newlines in plain text. A run of five has to be found before the
    // first word of the credits.
    EXPECT_LT(shown.indexOf("\n\n\n\n\n"), shown.indexOf("Thanks")); // starts below the view
}

TEST_F(AboutPanelTest, ScrollStepMovesOnePointAndWrapsAtTheEnd)
{
    struct Case {
        double position;
        qint64 ticks;
        double textHeight, viewHeight;
        double nextPosition;
        qint64 nextTicks;
    };
    // The limit is the text height less the view height, cut to a whole number: 500.7 - 100 gives
    // 400. Below it the position and the count both grow by one; at it they become 0 and 1. As the
    // count restarts at 1 and not at 0, the next step after a wrap moves at once. For the short
    // text the limit is negative, so position 0 is already past it.
    const Case cases[] = {
        {0, 0, 500, 100, 0, 1},        // the first tick only counts
        {0, 1, 500, 100, 1, 2},
        {250, 40, 500, 100, 251, 41},
        {399, 9, 500.7, 100, 400, 10}, // the limit is cut to a whole number
        {400, 10, 500.7, 100, 0, 1},   // the end: back to the top
        {0, 5, 60, 100, 0, 1},         // a short text stays at the top
        {0, 0, 60, 100, 0, 1},
    };
    for (const Case& c : cases) {
        const auto next = CCAboutController::scrollStep(c.position, c.ticks, c.textHeight, c.viewHeight);
        EXPECT_EQ(next.position, c.nextPosition) << c.position << " " << c.ticks;
        EXPECT_EQ(next.ticks, c.nextTicks) << c.position << " " << c.ticks;
    }
}

TEST_F(AboutPanelTest, CreditsScrollInThePanel)
{
    // Eighty paragraphs make the text taller than the view, without which the bar would have no
    // room to move.
    writeCredits(QString("<p>line</p>").repeated(80));
    CCAboutController about(infoWith(versions));
    about.panel()->show();
    about.startScrollingAnimation();
    EXPECT_TRUE(about.isScrolling());
    QScrollBar* bar = about.textView()->verticalScrollBar();
    // With a smaller maximum the steps below could reach the end and wrap, and the values expected
    // of them would not hold.
    ASSERT_GT(bar->maximum(), 3);
    // The first of the three steps moves nothing, so the bar stands at 2 after the third.
    about.scrollOneUnit();
    EXPECT_EQ(bar->value(), 0);
    about.scrollOneUnit();
    about.scrollOneUnit();
    EXPECT_EQ(bar->value(), 2);
    // Jumping to the bar's maximum puts the position at the limit, so a single step shows the wrap
    // to the top.
    about.setScrollAmount(bar->maximum());
    about.scrollOneUnit();
    EXPECT_EQ(bar->value(), 0);
    about.hidePanel();
    EXPECT_FALSE(about.isScrolling());
}

TEST_F(AboutPanelTest, AnyKeyOrClickClosesItAndTheWheelDoesNot)
{
    struct Case {
        const char* what;
        std::function<void(QWidget* target)> send;
        bool closes;
    };
    // The button is captured by value, because the returned function runs long after this call has
    // ended.
    const auto press = [](Qt::MouseButton button) {
        return [button](QWidget* target) {
            QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button,
                              button, Qt::NoModifier);
            // sendEvent delivers before it returns, so the event may live on the stack and the
            // panel's visibility can be checked straight afterwards.
            QApplication::sendEvent(target, &event);
        };
    };
    const Case cases[] = {
        {"letter", [](QWidget* t) { QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"); QApplication::sendEvent(t, &e); }, true},
        {"escape", [](QWidget* t) { QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); QApplication::sendEvent(t, &e); }, true},
        {"left click", press(Qt::LeftButton), true},
        {"right click", press(Qt::RightButton), true},
        {"wheel", [](QWidget* t) {
             QWheelEvent e(QPointF(5, 5), t->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(t, &e);
         }, false},
        {"key release", [](QWidget* t) { QKeyEvent e(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"); QApplication::sendEvent(t, &e); }, false},
    };
    // The credits are long enough to scroll, so the wheel has something to move.
    writeCredits(QString("<p>line</p>").repeated(80));
    for (const Case& c : cases) {
        for (bool onCredits : {false, true}) {
            // A new panel for each run, since the one before may have been closed by its event.
            CCAboutController about(infoWith(versions));
            about.panel()->show();
            // A scroll area receives its mouse events on the viewport, so input over the credits
            // does not go to the panel first. Both targets have to give the same result.
            QWidget* target = onCredits ? about.textView()->viewport() : static_cast<QWidget*>(about.panel());
            c.send(target);
            EXPECT_EQ(about.panel()->isVisible(), !c.closes) << c.what << (onCredits ? " on the credits" : "");
        }
    }
}

TEST(HelpLinks, OnlyWebAndMailAddressesOpen)
{
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/help/", true},
        {"http://example.org", true},
        {"mailto:someone@example.org?subject=Hello%20(v12)", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
    };
    QList<QUrl> opened;
    // Records the address instead of starting a browser. It answers true, so a false from open
    // comes from the refusal of the address.
    HelpLinks::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(HelpLinks::open(c.address), c.opens) << c.address;
        // A refused address must not reach the opener at all; the return value alone would not
        // show that.
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.address;
    }
    // The opener refers to the local list, so it must be removed before the test ends.
    HelpLinks::setUrlOpener(nullptr);

    const ApplicationInfo info = infoWith(versions);
    EXPECT_EQ(HelpLinks::helpAddress(info), "https://example.org/help/");
    EXPECT_EQ(HelpLinks::feedbackAddress(info), "mailto:someone@example.org?subject=Feedback%20(v417)");
    // Without a feedback address there is nothing to write to.
    EXPECT_EQ(HelpLinks::feedbackAddress(infoWith(R"({"CFBundleVersion": "417"})")), QString());
}

} // namespace
