/*
 * Follows a shared picture from a document's Share menu to the service that receives it as a file.
 * The fixture installs a fake registry in place of the shared one, and documentShowing gives a new
 * document a window, a menu and a plain coloured picture. Triggering a menu item then leads to
 * performWithFile, where the recording service notes the path, the file's bytes and the folder's
 * permissions. The tests compare those notes with the document's own export. They also control
 * when the service reports that it is done, because the temporary folder has to last until then.
 */
#include "AppFixture.h"
#include "services/Sharing.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>

namespace {

// A service that keeps what it was handed and says when it is done, as the test chooses.
class RecordingService : public SharingService {
public:
    using SharingService::SharingService;
    // The file is read before finished is called, since that call lets the folder be removed.
    // Bytes or permissions read after it would be those of a deleted file.
    void performWithFile(const QString& path, std::function<void()> finished) override
    {
        paths << path;
        QFile file(path);
        // A file that can't be opened adds an empty array, so bytes and paths keep matching
        // indexes.
        bytes.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        folderMode = QFileInfo(QFileInfo(path).absolutePath()).permissions();
        if (finishAtOnce)
            finished();
        else
            pending.push_back(std::move(finished));
    }
    QStringList paths;
    std::vector<QByteArray> bytes;
    QFileDevice::Permissions folderMode;
    // True runs the callback inside performWithFile. False parks it in pending, so the test can
    // look at the folder while the service is still busy.
    bool finishAtOnce = true;
    std::vector<std::function<void()>> pending;
};

// The services a test's desktop offers, by name.
class FakeRegistry : public SharingServiceRegistry {
public:
    // Answers null for a name that was not offered. The registry keeps ownership of what it
    // returns.
    SharingService* sharingServiceNamed(const QString& name) override
    {
        const auto found = services.find(name);
        return found == services.end() ? nullptr : found->second.get();
    }
    // Offering a name again destroys the earlier service, so a pointer from the previous offer
    // must not be used afterwards.
    RecordingService* offer(const QString& name, const QString& title)
    {
        services[name] = std::make_unique<RecordingService>(name, title, QIcon());
        return services[name].get();
    }
    std::map<QString, std::unique_ptr<RecordingService>> services;
};

class SharingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SharingServiceRegistry::setShared(&registry);
    }
    void TearDown() override
    {
        // The shared pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes away.
        SharingServiceRegistry::setShared(nullptr);
        AppFixture::TearDown();
    }

    // A document with a picture of `colour` whose window has a Share menu.
    CEDocument* documentShowing(QColor colour, QMenu& menu)
    {
        // The factory must be set before newDocument, which takes its window from it. It holds the
        // menu by reference, so the caller's menu has to be alive when the document is made. Each
        // call replaces the factory, which is how two documents get separate menus.
        CEDocument::setWindowControllerFactory([this, &menu](CEDocument&) {
            auto controller = std::make_unique<FakeWindowController>();
            windows.push_back(std::make_unique<QWidget>());
            // The controller gets a raw pointer, while the widget stays owned by windows.
            controller->windowValue = windows.back().get();
            controller->sharingMenuValue = &menu;
            return controller;
        });
        CEDocument* document = newDocument();
        QImage bitmap(30, 20, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(colour);
        document->setBFilter(true);
        document->setImage(Picture::fromImage(bitmap));
        return document;
    }

    static QStringList titlesOf(const QMenu& menu)
    {
        QStringList titles;
        for (const QAction* item : menu.actions())
            titles << item->text();
        return titles;
    }

    FakeRegistry registry;
};

TEST_F(SharingTest, MenuListsTheOfferedServicesInOrder)
{
    struct Case {
        bool email, openWith;
        QStringList titles;
    };
    const Case cases[] = {
        {true, true, {"Mail", "Open With…"}},
        {false, true, {"Open With…"}},
        {true, false, {"Mail"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        registry.services.clear();
        // Offered in the other order: the menu keeps its own.
        if (c.openWith)
            registry.offer(SharingServiceRegistry::openWith, "Open With…");
        if (c.email)
            registry.offer(SharingServiceRegistry::composeEmail, "Mail");
        QMenu menu;
        // This entry must vanish: with neither service offered the expected list is empty, so
        // filling the menu has to clear it first.
        menu.addAction("left over");
        documentShowing(Qt::red, menu);
        EXPECT_EQ(titlesOf(menu), c.titles);
    }
    // No menu, nothing to fill.
    CEDocument(*preferences).createSharingContentForMenu(nullptr);
}

TEST_F(SharingTest, EachWindowSharesItsOwnPictureAsItsJpegExport)
{
    RecordingService* mail = registry.offer(SharingServiceRegistry::composeEmail, "Mail");
    QMenu redMenu, blueMenu;
    CEDocument* red = documentShowing(QColor(220, 10, 10), redMenu);
    CEDocument* blue = documentShowing(QColor(10, 10, 220), blueMenu);
    preferences->setObject(QVariantMap{{"CompressionFactor", 3.0}}, "KQExportJPEGOptions");

    // Blue was made last but is triggered first, so bytes[0] must be blue and bytes[1] red. An
    // item tied to the wrong document would swap or repeat the pictures.
    blueMenu.actions().value(0)->trigger();
    redMenu.actions().value(0)->trigger();
    ASSERT_EQ(mail->bytes.size(), 2u);
    EXPECT_EQ(mail->bytes[0], blue->dataRepresentationOfType("public.jpeg", nullptr));
    EXPECT_EQ(mail->bytes[1], red->dataRepresentationOfType("public.jpeg", nullptr));
    // The sample is the centre of the 30 x 20 picture. The strong channel starts at 220, so a
    // limit of 180 leaves room for JPEG loss.
    EXPECT_GT(QImage::fromData(mail->bytes[0]).pixelColor(15, 10).blue(), 180);
    EXPECT_GT(QImage::fromData(mail->bytes[1]).pixelColor(15, 10).red(), 180);
    EXPECT_TRUE(mail->paths[0].endsWith(".jpg"));
    // The folder is the user's alone, and gone once the service is done.
    EXPECT_EQ(mail->folderMode & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    for (const QString& path : mail->paths)
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath())) << path.toStdString();
}

TEST_F(SharingTest, FolderStaysUntilTheServiceIsDoneAndNothingIsSharedWithoutAPicture)
{
    RecordingService* mail = registry.offer(SharingServiceRegistry::composeEmail, "Mail");
    mail->finishAtOnce = false;
    QMenu menu;
    CEDocument* document = documentShowing(Qt::green, menu);
    // The action answers true as soon as the file is handed over, although the service has not
    // finished.
    ASSERT_TRUE(document->sharingMenuItemAction(menu.actions().value(0)));
    ASSERT_EQ(mail->pending.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(mail->paths[0]));
    mail->pending[0]();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(mail->paths[0]).absolutePath()));

    // An item without a service, and a document without a window, share nothing.
    QAction stray("stray");
    EXPECT_FALSE(document->sharingMenuItemAction(&stray));
    EXPECT_FALSE(document->sharingMenuItemAction(nullptr));
    CEDocument windowless(*preferences);
    // This item does have a service, so the refusal comes from the document.
    EXPECT_FALSE(windowless.sharingMenuItemAction(menu.actions().value(0)));
    EXPECT_EQ(mail->paths.size(), 1);
}

} // namespace
