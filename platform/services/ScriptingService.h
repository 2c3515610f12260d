#pragma once

// Scripting over the D-Bus session bus: the service "org.orravane.Lumitrope" with one
// application object and one object per open document. Calls return at once; the command
// runs on the main thread when control returns to its event loop, so a script never waits
// for a window (or for a question shown in it).
//
//   /org/orravane/Lumitrope               org.orravane.Lumitrope.Application
//       OpenAssistant(s type)             "edt" opens the filters, "gen" the generators
//   /org/orravane/Lumitrope/Document/<n>  org.orravane.Lumitrope.Document
//       Close()                           closes the document (asking about unsaved edits)
//       ApplyFilter()
//       Generate(s generatorName)

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ScriptingService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* serviceName = "org.orravane.Lumitrope";
    static constexpr const char* applicationPath = "/org/orravane/Lumitrope";
    static constexpr const char* documentsPath = "/org/orravane/Lumitrope/Document";

    struct ApplicationCommands {
        std::function<void(const QString& withType)> openAssistant;
    };
    struct DocumentCommands {
        std::function<void()> close;
        std::function<void()> applyFilter;
        std::function<void(const QString& generatorName)> generate;
    };

    explicit ScriptingService(QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~ScriptingService() override;

    // Publishes the application object and asks for the service name. False, with a log line,
    // when there is no bus; a name another program holds is logged, and the objects still
    // answer at this connection's own address.
    bool start(ApplicationCommands commands);
    bool isStarted() const { return started_; }
    bool ownsServiceName() const { return ownsName_; }
    QDBusConnection connection() const { return connection_; }

    // Publishes a document's object, which goes when the document is destroyed or removed.
    // Answers its path (empty when the service is not started).
    QString addDocument(QObject* document, DocumentCommands commands);
    void removeDocument(QObject* document);
    QString pathOf(QObject* document) const;

private:
    QDBusConnection connection_;
    bool started_ = false;
    bool ownsName_ = false;
    int nextDocumentNumber_ = 1;
    QObject* application_ = nullptr;
    QHash<QObject*, QObject*> documents_; // document -> its exported object
};
