/*
 * Builds a message box on the heap and opens it without waiting for an answer.
 */
#include "SizeLimitAlert.h"

#include <QCoreApplication>
#include <QMessageBox>

QMessageBox* pictureSetSizeOverflowAlertSheet(QWidget* window, int limit)
{
    const QString title = QCoreApplication::translate("Localizable", "Size Limit");
    QString message
        = QCoreApplication::translate("Localizable", "Set the width and height to a value between 0 and %d.");
    // translate() leaves "%d" alone, so it is filled in here; a translation has to keep that
    // placeholder for the limit to appear.
    message.replace(QLatin1String("%d"), QString::number(limit));

    auto* box = new QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
    return box;
}
