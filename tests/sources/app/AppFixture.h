#pragma once

#include "CEDocument.h"
#include "CEDocumentController.h"
#include "FakeDocumentUserInterface.h"
#include "FakeWindowController.h"
#include "documents/ApplicationInfo.h"
#include "foundation/Preferences.h"
#include "services/Updater.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A picture document that reads any picture file and writes its source picture as PNG,
// enough for the tests of its file identity.
class WritingDocument : public CEDocument {
public:
    using CEDocument::CEDocument;
    bool readFromData(const QByteArray& data, const QString&, QString* error) override
    {
        const PicturePtr picture = Picture::fromData(data, error);
        setImage(picture);
        setReserveImage(picture);
        return picture != nullptr;
    }
    QByteArray dataRepresentationOfType(const QString&, QString*) override { return image() ? image()->PNGRepresentation() : "x"; }
};

// Preferences of their own, the program's controller on them with the scripted panels, and
// documents whose windows are fake window controllers (each with a real, empty QWidget).
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("prefs.ini")));
        updater = std::make_unique<Updater>(*preferences);
        updater->setUrlOpener([](const QUrl&) { return true; });
        CEDocument::setWindowControllerFactory([this](CEDocument&) {
            auto controller = std::make_unique<FakeWindowController>();
            windows.push_back(std::make_unique<QWidget>());
            controller->windowValue = windows.back().get();
            fakes.push_back(controller.get());
            return controller;
        });
    }

    void TearDown() override
    {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CEDocument::setWindowControllerFactory(nullptr);
        windows.clear();
    }

    // The controller, made on demand so a test can prepare the preferences first.
    CEDocumentController& documentController()
    {
        if (!controller) {
            controller = std::make_unique<CEDocumentController>(*preferences, *updater, ApplicationInfo::shared());
            auto scripted = std::make_unique<FakeDocumentUserInterface>();
            ui = scripted.get();
            controller->setUserInterface(std::move(scripted));
        }
        return *controller;
    }

    // Documents that read and write picture files, for tests of what happens around that.
    void readingDocuments()
    {
        documentController().setDocumentFactory(
            [this](const QString&) { return std::make_unique<WritingDocument>(*preferences); });
    }

    // A picture document with its (fake) window.
    CEDocument* newDocument()
    {
        auto* document = static_cast<CEDocument*>(documentController().openUntitledDocumentAndDisplay(true));
        return document;
    }

    static FakeWindowController* fakeOf(CEDocument* document)
    {
        return static_cast<FakeWindowController*>(document->windowController());
    }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<CEDocumentController> controller;
    FakeDocumentUserInterface* ui = nullptr;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<FakeWindowController*> fakes;
};
