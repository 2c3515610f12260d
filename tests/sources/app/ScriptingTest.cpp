/*
 * Calls the program's D-Bus methods the way a script does and checks their effect on documents and
 * windows. A reply tells that a command was accepted, while its work may come later from the event
 * loop. The tests therefore wait for the effect itself: a call recorded by a fake window, a
 * document more or less, a question or a log line. Where nothing should happen, a later command
 * with a visible effect marks the moment to look.
 */
#include "AppFixture.h"
#include "LogCapture.h"
#include "services/ScriptingService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTest>

namespace {

constexpr int waitLimitMs = 10000;

// The program's controller with its scripting service on the session bus, and a second
// connection that calls it the way a script would, at the service's own bus address (so that
// tests running side by side never meet).
class ScriptingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Skipping here ends SetUp early and the test body does not run, but TearDown still does.
        // It then finds no script connection, which is why it checks the pointer.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        documentController().applicationDidFinishLaunching();
        ASSERT_NE(documentController().scriptingService(), nullptr);
        // Qt keeps bus connections in a table by name, and a name already in use would give back
        // the existing connection. The fixture's address makes the name unique among live
        // fixtures.
        script = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("script-%1").arg(reinterpret_cast<quintptr>(this))));
        ASSERT_TRUE(script->isConnected());
    }
    void TearDown() override
    {
        // Destroying the object alone would leave the connection open in Qt's table. The name has
        // to be read before the reset.
        if (script)
            QDBusConnection::disconnectFromBus(script->name());
        script.reset();
        AppFixture::TearDown();
    }

    // Calls a method and waits for its answer; the work it queued may still be to come.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            documentController().scriptingService()->connection().baseService(), path, interface, method);
        message.setArguments(arguments);
        // The service lives in this same process and needs the event loop to answer, so the call
        // must not block.
        QDBusPendingCallWatcher watcher(script->asyncCall(message, waitLimitMs));
        // One second more than the call's own limit, so that a call that times out still finishes,
        // with an error reply to return.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, waitLimitMs + 1000)) << method.toStdString();
        return watcher.reply();
    }
    QDBusMessage openAssistant(const QString& type)
    {
        return call(QString::fromLatin1(ScriptingService::applicationPath),
                    QStringLiteral("org.orravane.Lumitrope.Application"), QStringLiteral("OpenAssistant"), {type});
    }
    QDBusMessage documentCommand(CEDocument* document, const QString& method, const QVariantList& arguments = {})
    {
        // Each document has an object path of its own, which the service looks up; the command
        // reaches that document alone.
        return call(documentController().scriptingService()->pathOf(document),
                    QStringLiteral("org.orravane.Lumitrope.Document"), method, arguments);
    }
    int documentCount() { return int(documentController().documents().size()); }

    std::unique_ptr<QDBusConnection> script;
};

TEST_F(ScriptingTest, GenWithOneDocumentSwitchesItsWindow)
{
    CEDocument* only = newDocument();
    const QDBusMessage reply = openAssistant(QStringLiteral("gen"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // With a single document open, its window switches to the generators and no second document is
    // opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakeOf(only)->calls.contains(QStringLiteral("includeGenerators")); },
                                waitLimitMs));
    EXPECT_EQ(documentCount(), 1);
    EXPECT_FALSE(fakeOf(only)->calls.contains(QStringLiteral("includeFilters")));
}

TEST_F(ScriptingTest, EdtWithTwoDocumentsOpensAThirdOnTheFilters)
{
    CEDocument* first = newDocument();
    CEDocument* second = newDocument();
    openAssistant(QStringLiteral("edt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return documentCount() == 3; }, waitLimitMs));
    // New documents are added at the end of the list.
    auto* third = qobject_cast<CEDocument*>(documentController().documents().back());
    // The count can reach three before the new window has switched to the filters, so this needs a
    // wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakeOf(third)->calls.contains(QStringLiteral("includeFilters")); },
                                waitLimitMs));
    for (CEDocument* earlier : {first, second})
        EXPECT_FALSE(fakeOf(earlier)->calls.contains(QStringLiteral("includeFilters")));
    // The new document answers scripts too.
    EXPECT_FALSE(documentController().scriptingService()->pathOf(third).isEmpty());
}

TEST_F(ScriptingTest, OtherTypesDoNothing)
{
    // A single document with "gen" is known to act on its window, so a type taken by mistake would
    // leave a mark there or open another document. "EDT" shows that case matters.
    CEDocument* only = newDocument();
    // Commands run in the order they came: once "gen" has acted, the others have had their turn.
    for (const QString& type : {QStringLiteral("xyz"), QStringLiteral("EDT"), QString(), QStringLiteral("11")})
        EXPECT_EQ(openAssistant(type).type(), QDBusMessage::ReplyMessage);
    openAssistant(QStringLiteral("gen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakeOf(only)->calls.contains(QStringLiteral("includeGenerators")); },
                                waitLimitMs));
    EXPECT_EQ(documentCount(), 1);
    // Exactly one call: the "gen" at the end, with nothing added by the four types before it.
    EXPECT_EQ(fakeOf(only)->calls.count(QStringLiteral("includeGenerators")), 1);
    EXPECT_FALSE(fakeOf(only)->calls.contains(QStringLiteral("includeFilters")));
}

TEST_F(ScriptingTest, CloseAsksWhenEditedAndClosesAtOnceOtherwise)
{
    CEDocument* edited = newDocument();
    CEDocument* clean = newDocument();
    edited->updateChangeCount(Document::Change::Done);
    // A QPointer turns null when its object is destroyed. The wait below thus proves that the
    // document is really gone, and the plain pointer must not be used after it.
    QPointer<CEDocument> watchClean(clean);

    documentCommand(edited, QStringLiteral("Close"));
    // Close has been answered by now although the question is still open, so a script does not
    // wait for the user.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->waitingQuestions() == 1; }, waitLimitMs));
    EXPECT_EQ(ui->saveChangesAskedFor, QStringList{edited->displayName()});
    // Cancel keeps the edited document open, which accounts for the one that remains at the end.
    ui->answerSaveChanges(SaveChangesAnswer::Cancel);
    EXPECT_TRUE(documentController().documents().contains(edited));

    documentCommand(clean, QStringLiteral("Close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watchClean.isNull(); }, waitLimitMs));
    EXPECT_EQ(documentCount(), 1);
    // Still the one question from before: the unedited document closed without asking.
    EXPECT_EQ(ui->saveChangesAskedFor.size(), 1);
}

TEST_F(ScriptingTest, ApplyFilterAndGenerateOnlyLogAndTheInterfacesDescribeThemselves)
{
    CEDocument* document = newDocument();
    // Creating the document may already have recorded window calls, so the later check compares
    // with this list and not with an empty one.
    const QStringList windowCallsBefore = fakeOf(document)->calls;
    LogCapture log;
    documentCommand(document, QStringLiteral("ApplyFilter"));
    // The percent signs must reach the log as they are; used as a format string, the text would be
    // read as directives.
    documentCommand(document, QStringLiteral("Generate"), {QStringLiteral("Bricks %s%n")});
    // Commands run in the order they came, so once the second one is logged the first has been
    // too, and the next check needs no wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("generate Bricks %s%n")); }, waitLimitMs));
    EXPECT_TRUE(log.contains(QStringLiteral("apply filter")));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(documentCount(), 1);
    EXPECT_EQ(fakeOf(document)->calls, windowCallsBefore);

    const QString introspectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
    // The description is the reply's first argument. If there is none, value(0) gives an invalid
    // variant and an empty string, and the check fails without reading past the end.
    const QString application =
        call(QString::fromLatin1(ScriptingService::applicationPath), introspectable, QStringLiteral("Introspect"))
            .arguments()
            .value(0)
            .toString();
    EXPECT_TRUE(application.contains(QStringLiteral("<method name=\"OpenAssistant\">"))) << application.toStdString();
    const QString documentDescription =
        call(documentController().scriptingService()->pathOf(document), introspectable, QStringLiteral("Introspect"))
            .arguments()
            .value(0)
            .toString();
    // The pattern stops after the quoted name, so it matches whether the tag closes there or goes
    // on.
    for (const char* method : {"Close", "ApplyFilter", "Generate"})
        EXPECT_TRUE(documentDescription.contains(QStringLiteral("<method name=\"%1\"").arg(QLatin1String(method))))
            << method;
}

} // namespace
