// The image well: pictures dropped, pasted and chosen in the open panel (scaled to the well's
// limit, refused with a message when they cannot be used, the well then unchanged), copy and
// cut through the clipboard, the action after each picture given, and the cached picture list.
#include "PictureControlsTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace picturetest;

namespace {

// Gives pictures to the image well by drop, paste and open panel, and checks what becomes of them.
// An accepted picture is scaled if needed, passed to the delegate as data or as a picture, and
// announced by the edited signal; a refused one raises pictureRefused and a message box and
// changes nothing. The fixture builds a well inside a window, with a recording delegate and a
// temporary folder for files. The clipboard and the open panel runner are shared by all wells, so
// one is cleared before each test and the other reset after it.
class ImageWellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        well = new CIFPopUpImageView(window.get());
        well->setGeometry(20, 20, 60, 60);
        well->setDelegate(&delegate);
        QGuiApplication::clipboard()->clear();
    }
    // The runner is static and outlives the test. The one set below captures locals by reference,
    // so it must not stay installed.
    void TearDown() override { CIFPopUpImageView::setOpenPanelRunner({}); }

    // The file is closed when the local QFile goes out of scope, so the bytes are all written by
    // the time a caller uses the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Callers dereference the returned pointer within the call, so the data lives only until that
    // statement ends and the well has to read it at once.
    static std::unique_ptr<QMimeData> fileDrop(const QString& path)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({ QUrl::fromLocalFile(path) });
        return data;
    }

    // The search goes through all descendants, so a box is found whether the well or the window is
    // its parent. Earlier boxes may still be counted, which is why the tests compare before and
    // after.
    int messagesShown() const { return int(window->findChildren<QMessageBox*>().size()); }

    QTemporaryDir folder;
    std::unique_ptr<QWidget> window;
    CIFPopUpImageView* well = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ImageWellTest, OverSizePicturesAreScaledToTheLimitAndHandedOnAsPNG)
{
    well->setMaxSize(QSizeF(256, 256));
    QSignalSpy actions(well, &CIFPopUpImageView::edited);
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/png"), encoded(filledImage(QSize(400, 200), Qt::red), "PNG"));
    ASSERT_TRUE(well->concludeDragOperation(*data));
    ASSERT_TRUE(well->image());
    // The longer side sets the factor: 256 / 400 = 0.64, and 200 * 0.64 = 128.
    EXPECT_EQ(well->image()->size(), QSizeF(256, 128));
    ASSERT_EQ(delegate.dataCalls, 1);
    EXPECT_EQ(delegate.pictureCalls, 0) << "the data form is preferred";
    // The delegate gets PNG bytes of the reduced picture, not the ones that were dropped.
    EXPECT_EQ(QImage::fromData(delegate.data, "PNG").size(), QSize(256, 128));
    EXPECT_EQ(actions.count(), 1) << "a drop sends the well's action";
}

TEST_F(ImageWellTest, AFileThatFitsKeepsItsOwnBytesAndNoLimitTakesAnySize)
{
    well->setMaxSize(QSizeF(256, 256));
    const QByteArray bytes = encoded(filledImage(QSize(100, 100), Qt::green), "PNG");
    ASSERT_TRUE(well->concludeDragOperation(*fileDrop(writeFile("small.png", bytes))));
    EXPECT_EQ(well->image()->pixelSize(), QSizeF(100, 100));
    // A picture within the limit is not encoded again; the delegate receives the file byte for
    // byte.
    EXPECT_EQ(delegate.data, bytes);

    // A limit of 0 by 0 means none, so 1200 by 900 keeps its size.
    well->setMaxSize(QSizeF(0, 0));
    ASSERT_TRUE(well->concludeDragOperation(*fileDrop(writeFile("large.png", encoded(filledImage(QSize(1200, 900), Qt::blue), "PNG")))));
    EXPECT_EQ(well->image()->pixelSize(), QSizeF(1200, 900));

    // A limit in one dimension only.
    well->setMaxSize(QSizeF(0, 300));
    ASSERT_TRUE(well->concludeDragOperation(*fileDrop(writeFile("tall.png", encoded(filledImage(QSize(200, 600), Qt::blue), "PNG")))));
    // Only the height is limited: 300 / 600 = 0.5, which brings the width from 200 to 100.
    EXPECT_EQ(well->image()->size(), QSizeF(100, 300));
}

// Pictures too large for the program, and files that are no pictures, are refused with a
// message wherever they come from; the well keeps the picture it had and nothing is sent.
TEST_F(ImageWellTest, UnusablePicturesAreRefusedWithAMessageAndTheWellKeepsItsPicture)
{
    const PicturePtr kept = filledPicture(QSize(20, 20), Qt::yellow);
    // One pixel over the 16000 named in the message, and just one row high, so the picture is too
    // large in one dimension but quick to encode.
    const QByteArray absurd = encoded(filledImage(QSize(16001, 1), Qt::red), "PNG");
    const QString absurdFile = writeFile("absurd.png", absurd);
    // The name promises a picture and the content does not, so the refusal has to come from
    // reading the bytes.
    const QString textFile = writeFile("notes.png", "just some words");
    // Larger than any picture file the program reads whole (sparse: nothing is written).
    const QString hugeFile = writeFile("huge.png", QByteArray());
    // One megabyte over the 256 in the case name below.
    ASSERT_TRUE(QFile::resize(hugeFile, 257LL * 1024 * 1024));
    QSignalSpy actions(well, &CIFPopUpImageView::edited);
    QSignalSpy refusals(well, &CIFPopUpImageView::pictureRefused);

    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        { "dropped file too large", [&] { well->concludeDragOperation(*fileDrop(absurdFile)); } },
        { "dropped data too large",
            [&] {
                QMimeData data;
                data.setData(QStringLiteral("image/png"), absurd);
                well->concludeDragOperation(data);
            } },
        { "pasted data too large",
            [&] {
                // The clipboard takes ownership of its QMimeData, so this one is on the heap,
                // while the dropped data above can live on the stack.
                auto data = new QMimeData;
                data->setData(QStringLiteral("image/png"), absurd);
                QGuiApplication::clipboard()->setMimeData(data);
                well->paste();
            } },
        { "chosen file too large", [&] { well->openPanelDidEnd(absurdFile); } },
        { "chosen file not a picture", [&] { well->openPanelDidEnd(textFile); } },
        { "dropped file not a picture", [&] { well->concludeDragOperation(*fileDrop(textFile)); } },
        { "chosen file missing", [&] { well->openPanelDidEnd(folder.filePath("gone.png")); } },
        { "dropped file over 256 MB", [&] { well->concludeDragOperation(*fileDrop(hugeFile)); } },
        { "dropped folder", [&] { well->concludeDragOperation(*fileDrop(folder.path())); } },
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from the same picture, so a well spoiled by one case cannot affect the
        // next. Setting it this way sends no action, as the count of 0 after the loop shows.
        well->setImage(kept);
        const int before = refusals.count();
        const int shownBefore = messagesShown();
        run();
        EXPECT_EQ(well->image(), kept);
        // One refusal and one message for each attempt: neither silence nor a double report
        // passes.
        EXPECT_EQ(refusals.count(), before + 1);
        EXPECT_EQ(messagesShown(), shownBefore + 1);
        EXPECT_FALSE(refusals.constLast().at(0).toString().isEmpty());
    }
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(delegate.dataCalls + delegate.pictureCalls, 0);
    // The first entry belongs to the first case, the picture 16001 wide, so its message must name
    // the limit.
    EXPECT_TRUE(refusals.at(0).at(0).toString().contains(QStringLiteral("16000")))
        << refusals.at(0).at(0).toString().toStdString();
}

TEST_F(ImageWellTest, PasteTakesTIFFBytesUnchangedAndIgnoresText)
{
    QSignalSpy actions(well, &CIFPopUpImageView::edited);
    const PicturePtr kept = filledPicture(QSize(20, 20), Qt::yellow);
    well->setImage(kept);
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture here"));
    well->paste();
    EXPECT_EQ(well->image(), kept);
    EXPECT_EQ(actions.count(), 0);
    EXPECT_TRUE(well->findChildren<QMessageBox*>().isEmpty()) << "text is no picture: a beep, no message";

    const QByteArray tiff = filledPicture(QSize(100, 100), Qt::red)->TIFFRepresentation();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/tiff"), tiff);
    // The PNG differs in size and colour from the TIFF, so the checks below show which of the two
    // was taken.
    data->setData(QStringLiteral("image/png"), encoded(filledImage(QSize(5, 5), Qt::blue), "PNG"));
    QGuiApplication::clipboard()->setMimeData(data);
    well->paste();
    EXPECT_EQ(delegate.data, tiff) << "TIFF is preferred and handed on as pasted";
    EXPECT_EQ(well->image()->size(), QSizeF(100, 100));
    EXPECT_EQ(actions.count(), 1);

    // A delegate that answers only the picture form receives the picture.
    delegate.answersData = false;
    well->paste();
    EXPECT_EQ(delegate.pictureCalls, 1);
    ASSERT_TRUE(delegate.picture);
    EXPECT_EQ(delegate.picture->size(), QSizeF(100, 100));
}

TEST_F(ImageWellTest, CopyAndPasteRoundTripThroughTheClipboard)
{
    // An empty well leaves the clipboard as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    well->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // Left half red, right half blue: a mirrored round trip would fail the two pixel checks.
    QImage two(8, 4, QImage::Format_RGBA8888);
    two.fill(Qt::red);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            two.setPixelColor(x, y, Qt::blue);
    well->setImage(Picture::fromImage(two));
    well->copy();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->hasFormat(QStringLiteral("image/tiff")));

    CIFPopUpImageView other;
    // As its own delegate the second well takes the pasted picture itself, with no recording
    // delegate involved.
    other.setDelegate(&other);
    other.paste();
    ASSERT_TRUE(other.image());
    const QImage back = other.image()->renderedImage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(back.size(), QSize(8, 4));
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(back.pixelColor(6, 2), QColor(Qt::blue));

    // Cut copies and asks the delegate to delete; the well keeps its picture.
    QGuiApplication::clipboard()->clear();
    well->cut();
    EXPECT_EQ(delegate.deleteCalls, 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/tiff")));
    EXPECT_TRUE(well->image());
}

TEST_F(ImageWellTest, TheOpenPanelSetsThePictureOrChangesNothingOnCancel)
{
    const PicturePtr kept = filledPicture(QSize(20, 20), Qt::yellow);
    well->setImage(kept);
    QSignalSpy actions(well, &CIFPopUpImageView::edited);
    QString answer;
    // This stands in for the real panel and answers at once. It captures answer by reference, so
    // the same runner reports no choice on the first call and the JPEG file on the second.
    CIFPopUpImageView::setOpenPanelRunner([&](QWidget*, std::function<void(const QString&)> done) { done(answer); });

    well->showImagePicker();
    EXPECT_EQ(well->image(), kept);
    EXPECT_EQ(actions.count(), 0);

    const QByteArray jpeg = encoded(filledImage(QSize(40, 30), Qt::green), "JPEG");
    answer = writeFile("chosen.jpg", jpeg);
    well->showImagePicker();
    ASSERT_NE(well->image(), kept);
    EXPECT_EQ(well->image()->pixelSize(), QSizeF(40, 30));
    // The file fits, so its JPEG bytes are passed on without being turned into PNG or TIFF.
    EXPECT_EQ(delegate.data, jpeg) << "the file's own bytes";
    EXPECT_EQ(actions.count(), 1) << "an open-panel choice sends the well's action";
}

TEST_F(ImageWellTest, AWellThatIsItsOwnDelegateTakesThePicture)
{
    CIFPopUpImageView self;
    self.setDelegate(&self);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), encoded(filledImage(QSize(10, 10), Qt::red), "PNG"));
    QGuiApplication::clipboard()->setMimeData(data);
    self.paste();
    ASSERT_TRUE(self.image());
    EXPECT_EQ(self.image()->pixelSize(), QSizeF(10, 10));
    EXPECT_EQ(self.title(), QStringLiteral("Title"));
    // The key is kept as the dynamic property representedObject, where other code can read it
    // without knowing the class.
    self.setControlParameterKey(QStringLiteral("inputTexture"));
    EXPECT_EQ(self.property("representedObject").toString(), QStringLiteral("inputTexture"));
}

// A list of five names of which one has no picture: the count is five, asked anew each time;
// the pictures and thumbnails are four, each made once.
TEST_F(ImageWellTest, ThePictureListIsCachedAndSkipsNamesWithoutPictures)
{
    int namesAsked = 0;
    QMap<QString, int> picturesAsked;
    const QStringList names = { "a", "b", "missing", "d", "e" };
    // Both operations count their calls, which is how the test tells a cached answer from a fresh
    // one.
    well->setDataSource({ [&] {
                             ++namesAsked;
                             return names;
                         },
        [&](const QString& name) -> PicturePtr {
            ++picturesAsked[name];
            if (name == QLatin1String("missing"))
                return nullptr;
            return name == QLatin1String("a") ? filledPicture(QSize(20, 10), Qt::red) : filledPicture(QSize(90, 60), Qt::blue);
        } });
    EXPECT_EQ(well->imagesCount(), 5);
    EXPECT_EQ(well->imagesCount(), 5);
    // Two calls, two questions: the count of names is not cached, unlike the pictures below.
    EXPECT_EQ(namesAsked, 2);
    const QList<PicturePtr> first = well->fullImages();
    EXPECT_EQ(first.size(), 4);
    EXPECT_EQ(well->smallImages().size(), 4);
    EXPECT_EQ(well->fullImages(), first);
    const QList<PicturePtr> thumbnails = well->smallImages();
    EXPECT_EQ(well->smallImages(), thumbnails) << "thumbnails are kept";
    // The name without a picture was also asked for just once, so a miss is remembered and not
    // tried again by later calls.
    for (const QString& name : names)
        EXPECT_EQ(picturesAsked.value(name), 1) << name.toStdString();
    // A small picture is its own thumbnail; a large one is scaled to 30 with its aspect kept,
    // the listed picture left as it was.
    EXPECT_EQ(thumbnails[0], first[0]);
    // The longer side goes from 90 to 30, a third, so 60 becomes 20.
    EXPECT_EQ(thumbnails[1]->size(), QSizeF(30, 20));
    EXPECT_EQ(first[1]->size(), QSizeF(90, 60));

    // Without a list, or without its names operation, there is nothing.
    CIFPopUpImageView empty;
    EXPECT_EQ(empty.imagesCount(), 0);
    EXPECT_TRUE(empty.fullImages().isEmpty());
    EXPECT_TRUE(empty.smallImages().isEmpty());
}

TEST_F(ImageWellTest, GradientThumbnailsAreFadedUntilTheWellIsEnabled)
{
    well->setType(CIFPopUpImageView::gradientType);
    well->setDataSource({ [] { return QStringList { "strip" }; },
        [](const QString&) { return filledPicture(QSize(100, 10), Qt::red); } });
    // Fetches the thumbnail anew on each call, so the second reading sees the effect of enabling
    // the well. The thumbnail is a square of 30 with the strip across its middle: row 2 lies above
    // it and row 15 in it.
    const auto alphaInStrip = [&] {
        const QImage thumbnail = well->smallImages().value(0)->renderedImage().convertToFormat(QImage::Format_RGBA8888);
        EXPECT_EQ(thumbnail.size(), QSize(30, 30));
        EXPECT_EQ(thumbnail.pixelColor(15, 2).alpha(), 0) << "outside the strip";
        return thumbnail.pixelColor(15, 15).alpha();
    };
    EXPECT_FALSE(well->isWellEnabled());
    // 153 of 255 is an opacity of 0.6; the margin of 2 allows for rounding.
    EXPECT_NEAR(alphaInStrip(), 153, 2);
    well->setWellEnabled(true);
    // Full opacity here means that the faded thumbnail made a moment ago is not reused once the
    // well is enabled.
    EXPECT_EQ(alphaInStrip(), 255);
}

// The events a desktop sends: a drag entering with a picture is accepted and its drop taken;
// the edit keys copy and paste while the well has the focus.
TEST_F(ImageWellTest, DropEventsAndEditKeysReachTheWell)
{
    QMimeData data;
    data.setData(QStringLiteral("image/png"), encoded(filledImage(QSize(12, 8), Qt::red), "PNG"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so the event ends up accepted only if the well accepts it.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(well, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(well, &drop);
    ASSERT_TRUE(well->image());
    EXPECT_EQ(well->image()->pixelSize(), QSizeF(12, 8));

    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QCoreApplication::sendEvent(well, &refused);
    EXPECT_FALSE(refused.isAccepted());

    // The copy and the paste go through the clipboard between two wells; the size of 12 by 8 shows
    // that the dropped picture made the whole way.
    QTest::keyClick(well, Qt::Key_C, Qt::ControlModifier);
    // This well is on the stack with the window as parent. It is destroyed at the end of the test,
    // before the window, and so leaves the list of children in time.
    CIFPopUpImageView other(window.get());
    other.setDelegate(&other);
    QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(other.image());
    EXPECT_EQ(other.image()->pixelSize(), QSizeF(12, 8));
}

TEST_F(ImageWellTest, ForwardDeleteDoesNothingAndOtherKeysGoOn)
{
    int reachedParent = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) { }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*count;
            // Returning false lets the event go on to the window; the filter only counts.
            return false;
        }
    } counter(&reachedParent);
    window->installEventFilter(&counter);
    // The well consumes this key although it does nothing with it, so the window does not see it.
    // Backspace is left alone and travels on to the parent.
    QTest::keyClick(well, Qt::Key_Delete);
    EXPECT_EQ(reachedParent, 0);
    QTest::keyClick(well, Qt::Key_Backspace);
    EXPECT_EQ(reachedParent, 1);
}

} // namespace
