// The repository: folders in order, refused files skipped, the first folder's identifiers kept.
#include "compositions/QCCompositionConstants.h"
#include "compositions/QCCompositionRepository.h"

#include "CompositionTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The three values go in with a single multi-argument arg() call, so a "%2" inside one of them
// would stay literal. Nothing is escaped for JSON, so callers must pass text without quotes or
// backslashes.
QByteArray namedComposition(const QString& id, const QString& name, const QString& category)
{
    return QStringLiteral(R"({"format":1,"id":"%1","name":"%2","category":"%3","protocols":["image-filter"],
        "inputs":[{"key":"_protocolInput_Image","type":"image"}],
        "nodes":[{"id":"n","filter":"CIColorInvert","set":{"inputImage":"$_protocolInput_Image"}}],"output":"n"})")
        .arg(id, name, category)
        .toUtf8();
}

// ASSERT_TRUE needs a function returning void and leaves only this helper, not the test that
// called it. The file closes when `file` goes out of scope, so the data is written out before a
// repository reads the folder.
void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Keeps the order of the list, so comparing the result with a QStringList checks order as well as
// membership. Each pointer is dereferenced unchecked, so the list must hold no null.
QStringList identifiers(const QList<QCCompositionPtr>& compositions)
{
    QStringList ids;
    for (const QCCompositionPtr& c : compositions)
        ids << c->identifier();
    return ids;
}

} // namespace

class CompositionRepository : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shipped.isValid() && user.isValid());
        write(shipped.filePath(QStringLiteral("blur.lmcomp.json")), namedComposition("/blur", "Blur", "Blur"));
        // By character code "P" (80) comes before "b" (98) and "d" (100), so a case-sensitive
        // listing would put this file first and break the expected order.
        write(shipped.filePath(QStringLiteral("Pinch.lmcomp.json")), namedComposition("/pinch", "Pinch", "Distortion"));
        write(shipped.filePath(QStringLiteral("dent.lmcomp.json")), namedComposition("/dent", "Dent", "Distortion"));
        // Lacks the ".lmcomp.json" ending. It must be passed over silently, since the first test
        // allows just two load messages.
        write(shipped.filePath(QStringLiteral("notes.txt")), "not a composition");
        // The user's own "/blur" must not replace the shipped one; the rest are added.
        write(user.filePath(QStringLiteral("a-blur.lmcomp.json")), namedComposition("/blur", "My Blur", "Mine"));
        // The JSON stops after a comma, so it cannot be parsed and must produce a message instead
        // of a composition.
        write(user.filePath(QStringLiteral("broken.lmcomp.json")), "{\"format\":1,");
        // Shares its category with two shipped compositions, so filtering by "Distortion" has to
        // reach both folders.
        write(user.filePath(QStringLiteral("mine.lmcomp.json")), namedComposition("/mine", "Mine", "Distortion"));
    }

    QTemporaryDir shipped, user;
};

TEST_F(CompositionRepository, LoadsEveryFolderInOrderAndKeepsTheFirstOfAnIdentifier)
{
    const QCCompositionRepository repository({shipped.path(), user.path()});
    // Each folder by name regardless of case ("dent" before "Pinch"), folders in turn.
    EXPECT_EQ(identifiers(repository.compositionsWithProtocols({QCCompositionProtocolImageFilter})),
              (QStringList{"/blur", "/dent", "/pinch", "/mine"}));
    ASSERT_TRUE(repository.compositionWithIdentifier(QStringLiteral("/blur")));
    EXPECT_EQ(repository.compositionWithIdentifier(QStringLiteral("/blur"))->attributes().value(QCCompositionAttributeNameKey),
              QStringLiteral("Blur"));
    EXPECT_FALSE(repository.compositionWithIdentifier(QStringLiteral("/none")));

    const QStringList messages = repository.loadMessages();
    // Stops the test here on a wrong count, because the lines below index messages 0 and 1.
    ASSERT_EQ(messages.size(), 2) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith(user.filePath(QStringLiteral("a-blur.lmcomp.json"))));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("already taken")));
    EXPECT_TRUE(messages[1].startsWith(user.filePath(QStringLiteral("broken.lmcomp.json")) + QStringLiteral(": ")));
}

TEST_F(CompositionRepository, ListsByProtocolAndAttributes)
{
    // Declares no protocols and no category, so only a query without conditions can list it.
    write(user.filePath(QStringLiteral("plain.lmcomp.json")),
          R"({"format":1,"id":"/plain","nodes":[{"id":"n","filter":"CIColorInvert"}],"output":"n"})");
    const QCCompositionRepository repository({shipped.path(), user.path()});
    EXPECT_EQ(identifiers(repository.compositionsWithProtocols({QCCompositionProtocolImageFilter},
                                                               {{QCCompositionAttributeCategoryKey, "Distortion"}})),
              (QStringList{"/dent", "/pinch", "/mine"}));
    // An empty protocol list sets no condition: blur, dent, pinch, mine and plain make 5, with the
    // refused "/blur" left out.
    EXPECT_EQ(identifiers(repository.compositionsWithProtocols({})).size(), 5);
    EXPECT_FALSE(identifiers(repository.compositionsWithProtocols({QCCompositionProtocolImageFilter})).contains("/plain"));
    EXPECT_TRUE(repository.compositionsWithProtocols({QStringLiteral("com.example.other")}).isEmpty());
}

// Uses its own suite name because GoogleTest does not let TEST and TEST_F share one suite.
TEST(CompositionRepositoryFolders, MissingFoldersGiveNothing)
{
    const QCCompositionRepository repository({QStringLiteral("/nonexistent/compositions")});
    EXPECT_TRUE(repository.compositionsWithProtocols({}).isEmpty());
    EXPECT_TRUE(repository.loadMessages().isEmpty());
}
