#include "FuzzSupport.h"

#include <QGuiApplication>
#include <QLoggingCategory>


namespace FuzzSupport {

void ensureApplication()
{
    // Kept for the life of the process and never destroyed: the fuzzer exits from inside its
    // own loop, after which tearing the application down would meet half-destroyed statics.
    static QGuiApplication* application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Damaged inputs make the readers log on every run; the fuzzer's own output is what counts.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "lumitrope-fuzz";
    static char* argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
}

} // namespace FuzzSupport
