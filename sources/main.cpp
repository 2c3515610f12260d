#include "CEDocumentController.h"
#include "CEWindowController.h"
#include "StringTables.h"
#include "foundation/Preferences.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication::setOrganizationName(QStringLiteral("Orravane Software"));
    QApplication::setApplicationName(QStringLiteral("Lumitrope"));
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Lumitrope"));
    QApplication::setDesktopFileName(QStringLiteral("org.orravane.Lumitrope"));
    // The texts the program looks up by key, in English and in the user's language.
    const auto stringTables = StringTables::install();

    // Two switches start on; everything else writes its own defaults when first needed.
    CEDocumentController::writeStartupDefaults(Preferences::standardUserDefaults());

    // Every picture document opens in the editing window.
    CEWindowController::registerAsDocumentWindow();
    CEDocumentController controller;
    // Files handed over by the desktop (the .desktop file's %F) open as documents.
    controller.finishLaunching(QApplication::arguments().mid(1));
    return app.exec();
}
