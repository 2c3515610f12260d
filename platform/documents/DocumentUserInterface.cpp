/*
 * Builds the wording of the save-changes and revert questions, so that implementations of the
 * interface can show the same text. The strings are looked up in the "Document" translation
 * context at each call.
 */
#include "documents/DocumentUserInterface.h"

#include <QCoreApplication>

DocumentUserInterface::~DocumentUserInterface() = default;

QString DocumentUserInterface::saveChangesQuestion(const QString& documentName)
{
    // The name goes in after the lookup, so a translation has to keep the %1 placeholder.
    return QCoreApplication::translate("Document", "Do you want to save the changes made to the document “%1”?")
        .arg(documentName);
}

QString DocumentUserInterface::saveChangesDetail()
{
    return QCoreApplication::translate("Document", "Your changes will be lost if you don’t save them.");
}

QString DocumentUserInterface::revertQuestion(const QString& documentName)
{
    return QCoreApplication::translate("Document",
                                       "Do you want to revert to the most recently saved version of “%1”?")
        .arg(documentName);
}

QString DocumentUserInterface::revertDetail()
{
    return QCoreApplication::translate("Document", "Your current changes will be lost.");
}
