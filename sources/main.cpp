#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orravane Software"));
    QApplication::setApplicationName(QStringLiteral("Lumitrope"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumitrope"));
    window.resize(960, 640);
    window.show();
    return app.exec();
}
