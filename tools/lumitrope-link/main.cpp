// lumitrope-link: hands a picture to the running program over the live link and writes the
// edited picture it sends back at each Save, until the picture's window is closed there.
#include "services/LiveLinkClient.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Pictures larger than this are not sent (the program would refuse them).
constexpr qint64 maximumPictureBytes = 256LL * 1024 * 1024;

// The stream is created at first use and shared by main and its handlers. Its text is buffered:
// messages before an early return go out when the stream is destroyed at exit, while those written
// inside the event loop need an explicit flush.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Buffered in the same way, so the reply handler flushes after each line to let a waiting caller
// see it at once.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Writes the edited picture (TIFF) to `path`, converted to the format its extension names.
bool writeReply(const QByteArray& tiff, const QString& path, QString* error)
{
    // Lower case makes "PHOTO.TIFF" count as TIFF, which is written byte for byte as received,
    // with no decoding and encoding in between.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes = tiff;
    if (suffix != QLatin1String("tif") && suffix != QLatin1String("tiff")) {
        QBuffer input;
        input.setData(tiff);
        input.open(QIODevice::ReadOnly);
        const QImage image = QImageReader(&input, "tiff").read();
        if (image.isNull()) {
            *error = QStringLiteral("the edited picture could not be read");
            return false;
        }
        // The array still holds the TIFF data, and opening a QBuffer for writing does not empty
        // it. Without this, an encoded picture shorter than the TIFF would be followed by the
        // remains of it.
        bytes.clear();
        QBuffer output(&bytes);
        output.open(QIODevice::WriteOnly);
        // The extension alone selects the encoder. An extension that is missing or unknown to Qt
        // makes write() fail, and the error then names it.
        QImageWriter writer(&output, suffix.toLatin1());
        if (!writer.write(image)) {
            *error = QStringLiteral("pictures cannot be written as .%1 (%2)").arg(suffix, writer.errorString());
            return false;
        }
    }
    // QSaveFile collects the data in a temporary file and puts it in place at commit(). A program
    // watching the path sees a complete picture, and a failed write leaves the previous reply
    // untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// Reads the picture, connects, sends it once and then lives in the event loop, where the handlers
// do the remaining work. Wrong usage gives exit code 2, any failure 1.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumitrope-link"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends a picture to the running Lumitrope to edit. Each time the picture is saved there, the edited "
        "picture comes back and is written to the reply file (converted to the format its extension names; "
        ".tiff keeps it as sent). The command ends when the picture's window is closed in Lumitrope.\n\n"
        "Example: lumitrope-link edit photo.png --reply edited.png"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("edit"), QStringLiteral("The command: edit."));
    parser.addPositionalArgument(QStringLiteral("picture"), QStringLiteral("The picture file to edit."));
    const QCommandLineOption reply(QStringLiteral("reply"), QStringLiteral("Where the edited picture is written."),
                                   QStringLiteral("file"));
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("The picture's name in Lumitrope's title (default: its file name)."),
                                  QStringLiteral("text"));
    const QCommandLineOption application(QStringLiteral("application"),
                                         QStringLiteral("The sending program's name in the title (default: lumitrope-link)."),
                                         QStringLiteral("text"), QStringLiteral("lumitrope-link"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("The live-link server name, or the path of its socket (default: Lumitrope)."),
                                    QStringLiteral("name"), QStringLiteral("Lumitrope"));
    parser.addOptions({reply, name, application, server});
    // Prints the text and ends the program itself for --help or an unknown option, so the code
    // below sees only options that were understood.
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    // The parser knows nothing of commands: "edit" is an ordinary positional argument and is
    // compared by hand. --reply has no default, so its absence is an error.
    if (arguments.size() != 2 || arguments.front() != QLatin1String("edit") || !parser.isSet(reply)) {
        err() << "usage: lumitrope-link edit <picture> --reply <file> (see --help)\n";
        return 2;
    }
    const QString picturePath = arguments.at(1);
    const QFileInfo pictureInfo(picturePath);
    QFile picture(picturePath);
    if (!pictureInfo.isFile() || !picture.open(QIODevice::ReadOnly)) {
        err() << "lumitrope-link: " << picturePath << " is not a readable file\n";
        return 1;
    }
    // The size is checked before reading, so an oversized file never fills memory. A file of
    // exactly 268435456 bytes still passes.
    if (picture.size() > maximumPictureBytes) {
        err() << "lumitrope-link: " << picturePath << " is larger than 256 MB\n";
        return 1;
    }
    const QByteArray bytes = picture.readAll();

    LiveLinkClient client;
    if (!client.connectToServer(parser.value(server))) {
        err() << "lumitrope-link: Lumitrope does not answer (" << client.error() << ")\n";
        return 1;
    }
    const QString replyPath = parser.value(reply);
    // Both handlers capture these by reference: replies numbers the pictures written, and failed
    // carries an earlier write error through to the exit code.
    int replies = 0;
    bool failed = false;
    // Connected before sendEdit so that no early reply is missed. A reply that cannot be written
    // does not end the session: later saves are still tried, but the exit code will be 1 even if
    // they succeed.
    QObject::connect(&client, &LiveLinkClient::replyReceived, [&](const QByteArray& tiff, const QString&) {
        QString error;
        if (!writeReply(tiff, replyPath, &error)) {
            err() << "lumitrope-link: the edited picture could not be written to " << replyPath << ": " << error << "\n";
            err().flush();
            failed = true;
            return;
        }
        out() << "edited picture " << ++replies << " written to " << replyPath << "\n";
        out().flush();
    });
    // Ends the event loop. An empty error means an ordinary close, and the exit code then depends
    // only on whether every reply was written.
    QObject::connect(&client, &LiveLinkClient::closed, &app, [&] {
        if (!client.error().isEmpty()) {
            err() << "lumitrope-link: the link broke: " << client.error() << "\n";
            failed = true;
        }
        app.exit(failed ? 1 : 0);
    });
    const QString sourceName = parser.isSet(name) ? parser.value(name) : pictureInfo.fileName();
    if (!client.sendEdit(bytes, sourceName, parser.value(application))) {
        err() << "lumitrope-link: the picture could not be sent\n";
        return 1;
    }
    // Runs until the closed handler calls exit(), whose value becomes the program's exit code.
    return app.exec();
}
