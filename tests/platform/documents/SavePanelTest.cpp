/*
 * Checks how a save panel turns typed text into the path it returns, first through the static
 * function nameWithExtension and then through a real QtSavePanel. runModal blocks until the dialog
 * closes, so each dialog test queues a zero-delay timer before calling it. The timer's lambda then
 * runs inside the dialog's event loop, edits the fileNameEdit field and invokes accept or reject.
 * Locals captured by reference carry what happened there back to the checks after runModal.
 */
#include "documents/QtSavePanel.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A suffix counts as an extension to replace when it is in the known list, otherwise it belongs to
// the name. So photo.png saved as jpg becomes photo.jpg, while archive.tar saved as pdf becomes
// archive.tar.pdf. An allowed or alternative extension stays as typed, capitals included, and an
// empty name stays empty.
TEST(SavePanel, ChosenNamesCarryExactlyTheAllowedExtension)
{
    const QStringList known{"pdf", "tiff", "tif", "gif", "jpg", "jpeg", "png"};
    const struct {
        const char* typed;
        const char* extension;
        QStringList alternatives;
        const char* result;
    } cases[] = {
        {"photo", "png", {}, "photo.png"},
        {"photo.png", "png", {}, "photo.png"},
        {"photo.PNG", "png", {}, "photo.PNG"},
        {"photo.png", "jpg", {"jpeg", "jpe"}, "photo.jpg"},
        {"photo.jpeg", "jpg", {"jpeg", "jpe"}, "photo.jpeg"},
        {"holiday.2024", "tiff", {"tif"}, "holiday.2024.tiff"},
        {".hidden", "gif", {}, ".hidden.gif"},
        {"archive.tar", "pdf", {}, "archive.tar.pdf"},
        {"", "png", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavePanel::nameWithExtension(QString::fromLatin1(c.typed), QString::fromLatin1(c.extension),
                                               c.alternatives, known),
                  QString::fromLatin1(c.result))
            << c.typed;
}

// The panel on screen: a typed name without extension gets it before the panel looks for an
// existing file, so the question is about the file that would really be replaced.
TEST(SavePanel, AsksAboutReplacingTheFileOfTheFixedName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    QtSavePanel panel(nullptr);
    panel.setDirectory(dir.path());
    panel.setAllowedExtension(QStringLiteral("png"));
    auto* accessory = new QWidget;
    panel.setAccessoryView(accessory);
    // The accessory was created without a parent. Having the dialog as its window means it now
    // sits in the dialog's widget tree, so Qt deletes it with the dialog and the test must not.
    EXPECT_EQ(accessory->window(), panel.dialog());

    QStringList asked;
    bool replace = false;
    panel.setReplaceQuestion([&](QWidget*, const QString& path) {
        asked << path;
        return replace;
    });
    QTimer::singleShot(0, [&] {
        auto* field = panel.fileChooser()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(QStringLiteral("picture"));
        QMetaObject::invokeMethod(panel.fileChooser(), "accept"); // "Cancel" in the question: the panel stays
        EXPECT_TRUE(panel.dialog()->isVisible());
        replace = true;
        QMetaObject::invokeMethod(panel.fileChooser(), "accept");
    });
    ASSERT_TRUE(panel.runModal());
    // Two entries, because the second accept asks again instead of remembering the first refusal.
    // Both paths end in .png although the field was set to "picture".
    EXPECT_EQ(asked, (QStringList{dir.filePath("picture.png"), dir.filePath("picture.png")}));
    EXPECT_EQ(panel.selectedFile(), dir.filePath(QStringLiteral("picture.png")));
}

TEST(SavePanel, StaysOpenWhileTheAcceptCheckRefuses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtSavePanel panel(nullptr);
    panel.setDirectory(dir.path());
    panel.setAllowedExtension(QStringLiteral("png"));
    int asked = 0;
    bool passes = false;
    // The check reads passes by reference, so the first accept is refused and the second goes
    // through. The count of 2 below shows that it is consulted anew for each attempt.
    panel.setAcceptCheck([&] {
        ++asked;
        return passes;
    });
    QTimer::singleShot(0, [&] {
        panel.fileChooser()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("picture"));
        QMetaObject::invokeMethod(panel.fileChooser(), "accept");
        EXPECT_TRUE(panel.dialog()->isVisible());
        passes = true;
        QMetaObject::invokeMethod(panel.fileChooser(), "accept");
    });
    ASSERT_TRUE(panel.runModal());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(panel.selectedFile(), dir.filePath(QStringLiteral("picture.png")));
}

TEST(SavePanel, ChangingTheFormatWhileShownRenamesTheTypedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtSavePanel panel(nullptr);
    panel.setDirectory(dir.path());
    panel.setNameFieldValue(QStringLiteral("scan"));
    panel.setKnownExtensions({"png", "jpg", "tiff"});
    panel.setAllowedExtension(QStringLiteral("png"));
    QString shownName;
    QTimer::singleShot(0, [&] {
        // Since png is a known extension, a field reading scan.png has to become scan.tiff and not
        // scan.png.tiff.
        panel.setAllowedExtension(QStringLiteral("tiff"), {"tif"});
        shownName = panel.fileChooser()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        panel.fileChooser()->reject();
    });
    EXPECT_FALSE(panel.runModal());
    EXPECT_EQ(shownName, QStringLiteral("scan.tiff"));
    // A cancelled panel gives no path, even though the field held a usable name when it closed.
    EXPECT_TRUE(panel.selectedFile().isEmpty());
}

} // namespace
