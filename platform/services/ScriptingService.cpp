/*
 * Publishes the program's commands as D-Bus objects and turns incoming calls into queued calls of
 * the functions the program supplied. Nothing is published until start() has succeeded; after that
 * addDocument() gives a document a plain QObject carrying an adaptor and keeps it in documents_
 * under the document's pointer. Removing or destroying the document withdraws that object, and the
 * destructor withdraws whatever is left.
 */
#include "services/ScriptingService.h"

#include "services/ScriptingAdaptors.h"

#include <QDBusConnectionInterface>
#include <QMetaObject>
#include <QtDebug>

// --- the adaptors: each call is queued onto the object's (the main) thread

ScriptingApplicationAdaptor::ScriptingApplicationAdaptor(QObject* object, ScriptingService::ApplicationCommands commands)
    : QDBusAbstractAdaptor(object)
    , commands_(std::move(commands))
{
}

void ScriptingApplicationAdaptor::OpenAssistant(const QString& type)
{
    // The lambda takes its own copies of the command and the argument, so it needs nothing from
    // the adaptor when it runs later. With no command set, the call does nothing.
    if (commands_.openAssistant)
        QMetaObject::invokeMethod(parent(), [command = commands_.openAssistant, type] { command(type); },
                                  Qt::QueuedConnection);
}

ScriptingDocumentAdaptor::ScriptingDocumentAdaptor(QObject* object, ScriptingService::DocumentCommands commands)
    : QDBusAbstractAdaptor(object)
    , commands_(std::move(commands))
{
}

void ScriptingDocumentAdaptor::Close()
{
    // The parent is the exported object and serves as the call's context: Qt drops a queued call
    // whose context is deleted first. If a script sends Close() and then ApplyFilter(), the second
    // is dropped once the first has destroyed the document.
    if (commands_.close)
        QMetaObject::invokeMethod(parent(), commands_.close, Qt::QueuedConnection);
}

void ScriptingDocumentAdaptor::ApplyFilter()
{
    if (commands_.applyFilter)
        QMetaObject::invokeMethod(parent(), commands_.applyFilter, Qt::QueuedConnection);
}

void ScriptingDocumentAdaptor::Generate(const QString& generatorName)
{
    if (commands_.generate)
        QMetaObject::invokeMethod(parent(), [command = commands_.generate, generatorName] { command(generatorName); },
                                  Qt::QueuedConnection);
}

// --- the service

ScriptingService::ScriptingService(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , connection_(std::move(connection))
{
}

ScriptingService::~ScriptingService()
{
    if (!started_)
        return;
    for (auto it = documents_.cbegin(); it != documents_.cend(); ++it)
        connection_.unregisterObject(pathOf(it.key()));
    connection_.unregisterObject(QString::fromLatin1(applicationPath));
    if (ownsName_)
        connection_.unregisterService(QString::fromLatin1(serviceName));
}

bool ScriptingService::start(ApplicationCommands commands)
{
    if (started_)
        return true;
    if (!connection_.isConnected()) {
        qWarning("Scripting is not available: there is no session bus (%s).",
                 qUtf8Printable(connection_.lastError().message()));
        return false;
    }
    application_ = new QObject(this);
    // The adaptor belongs to application_ and must be attached before registerObject(), which by
    // default exports the adaptors it finds on the object.
    new ScriptingApplicationAdaptor(application_, std::move(commands));
    if (!connection_.registerObject(QString::fromLatin1(applicationPath), application_)) {
        qWarning("Scripting is not available: %s could not be published.", applicationPath);
        delete application_;
        application_ = nullptr;
        return false;
    }
    started_ = true;
    // The name is requested after the object is in place, so a client that sees the name appear
    // can already call the object.
    ownsName_ = connection_.registerService(QString::fromLatin1(serviceName));
    if (!ownsName_)
        qWarning("Scripting answers at %s only: another program holds the name %s.",
                 qUtf8Printable(connection_.baseService()), serviceName);
    return true;
}

QString ScriptingService::addDocument(QObject* document, DocumentCommands commands)
{
    if (!started_ || !document || documents_.contains(document))
        return pathOf(document);
    auto* exported = new QObject(this);
    // Numbers start at 1 and are not reused, even after a failed registration, so an old path
    // cannot come to mean another document.
    exported->setObjectName(QString::number(nextDocumentNumber_++));
    new ScriptingDocumentAdaptor(exported, std::move(commands));
    const QString path = QString::fromLatin1(documentsPath) + QLatin1Char('/') + exported->objectName();
    if (!connection_.registerObject(path, exported)) {
        qWarning("Scripting: the document object %s could not be published.", qUtf8Printable(path));
        delete exported;
        return QString();
    }
    documents_.insert(document, exported);
    // By the time this signal comes the document is reduced to its QObject base, so
    // removeDocument() may use the pointer as a key and for disconnect(), but not as a document.
    connect(document, &QObject::destroyed, this, [this, document] { removeDocument(document); });
    return path;
}

void ScriptingService::removeDocument(QObject* document)
{
    // take() also drops the entry, which is why the path below is built from the object's name and
    // not through pathOf(). An unknown document gives null, so removing twice does no harm.
    QObject* exported = documents_.take(document);
    if (!exported)
        return;
    connection_.unregisterObject(QString::fromLatin1(documentsPath) + QLatin1Char('/') + exported->objectName());
    disconnect(document, nullptr, this, nullptr);
    delete exported;
}

QString ScriptingService::pathOf(QObject* document) const
{
    QObject* exported = documents_.value(document);
    return exported ? QString::fromLatin1(documentsPath) + QLatin1Char('/') + exported->objectName() : QString();
}
