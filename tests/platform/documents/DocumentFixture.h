/*
 * Gives each test a temporary folder and a new controller wired to a scripted user interface and a
 * factory for TestDocuments. The controller owns the interface; `ui` is a plain pointer to it,
 * through which tests set answers and read records, and is valid only while the controller lives.
 */
#pragma once

#include "FakeDocumentUserInterface.h"
#include "TestDocument.h"
#include "documents/DocumentController.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

// A controller that makes TestDocuments, with the scripted panels and questions, and a
// temporary folder for the files the tests write.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto scripted = std::make_unique<FakeDocumentUserInterface>();
        // Taken before the move below, which leaves `scripted` null.
        ui = scripted.get();
        controller = std::make_unique<DocumentController>();
        controller->setUserInterface(std::move(scripted));
        controller->setDocumentFactory([](const QString&) { return std::make_unique<TestDocument>(); });
    }

    void TearDown() override
    {
        // The controller goes first, so deletions it posts are carried out by the next line.
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An untitled document with a window and some contents.
    TestDocument* untitled(const QByteArray& contents = "pixels")
    {
        auto* document = static_cast<TestDocument*>(controller->openUntitledDocumentAndDisplay(false));
        document->contents = contents;
        document->addWindow(new QWidget);
        return document;
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // A file that cannot be opened and an empty one both give an empty array.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Without a running event loop, processEvents() may leave deleteLater() requests pending, so
    // they are sent explicitly.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir folder;
    FakeDocumentUserInterface* ui = nullptr;
    std::unique_ptr<DocumentController> controller;
};
