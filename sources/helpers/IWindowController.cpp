/*
 * Shows a warning box without blocking the caller: open() returns at once, and the box deletes
 * itself on closing, so nothing here keeps it.
 */
#include "IWindowController.h"

#include <QMessageBox>
#include <QWidget>

void IWindowController::reportError(const QString& message, const QString& detail)
{
    QWidget* parent = window();
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Lumitrope"), message, QMessageBox::Ok, parent);
    box->setInformativeText(detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}
