/*
 * Two adaptors offer the scripting commands on the bus, each holding the command set passed to its
 * constructor. The introspection text and the slots describe the same methods twice, so a change
 * to a name or parameter has to be made in both.
 */
#pragma once

// The D-Bus interfaces of the scripting service (see ScriptingService.h). Each call is queued
// onto the main thread and answered at once.

#include "services/ScriptingService.h"

#include <QDBusAbstractAdaptor>

class ScriptingApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orravane.Lumitrope.Application")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.orravane.Lumitrope.Application\">\n"
                "    <method name=\"OpenAssistant\">\n"
                "      <arg name=\"type\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "  </interface>\n")
public:
    ScriptingApplicationAdaptor(QObject* object, ScriptingService::ApplicationCommands commands);

public slots:
    // The slot's name is the method name callers use on the bus, hence the capital letter; its
    // QString is the "s" of the introspection text.
    void OpenAssistant(const QString& type);

private:
    ScriptingService::ApplicationCommands commands_;
};

class ScriptingDocumentAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orravane.Lumitrope.Document")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.orravane.Lumitrope.Document\">\n"
                "    <method name=\"Close\"/>\n"
                "    <method name=\"ApplyFilter\"/>\n"
                "    <method name=\"Generate\">\n"
                "      <arg name=\"generatorName\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "  </interface>\n")
public:
    ScriptingDocumentAdaptor(QObject* object, ScriptingService::DocumentCommands commands);

public slots:
    // Like the other slots, this returns nothing and declares no "out" argument, so the reply
    // tells a caller nothing about the command's outcome.
    void Close();
    void ApplyFilter();
    void Generate(const QString& generatorName);

private:
    ScriptingService::DocumentCommands commands_;
};
