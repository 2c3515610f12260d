/*
 * Runs a helper process over a document's bytes and turns the way it ends into a yes or no. The
 * check looks up the helper, pipes the bytes to its standard input, and accepts them on a normal
 * exit with code 0. With no helper found it accepts every document and warns once per run. The
 * test overrides are shared by the whole process and are read afresh at each check.
 */
#include "PdfProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

namespace PdfProbe {

namespace {

// Far more than any sound document needs to open and draw its first page.
constexpr int standardTimeLimit = 10000;
int testTimeLimit = 0;

QString& testPath()
{
    static QString path;
    return path;
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

} // namespace

QString programPath()
{
    if (!testPath().isEmpty())
        return testPath();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumitrope-pdf-probe"));
    return QFileInfo(path).isExecutable() ? path : QString();
}

void setProgramPathForTesting(const QString& path)
{
    testPath() = path;
}

void setTimeLimitForTesting(int milliseconds)
{
    testTimeLimit = milliseconds;
}

bool check(const QByteArray& pdf, QString* error)
{
    const QString program = programPath();
    if (program.isEmpty()) {
        static bool told = false;
        if (!told)
            qWarning("lumitrope-pdf-probe is not installed beside the program: PDF documents are opened unchecked");
        told = true;
        return true;
    }
    // The limit applies to starting and to finishing separately, so with 10000 ms a check can
    // block its caller for about 20 seconds.
    const int allowedMilliseconds = testTimeLimit > 0 ? testTimeLimit : standardTimeLimit;
    QProcess probe;
    probe.setProgram(program);
    probe.setStandardErrorFile(QProcess::nullDevice()); // what the library says of a bad document is not ours to show
    probe.start(QIODevice::ReadWrite);
    if (!probe.waitForStarted(allowedMilliseconds)) {
        setError(error, QStringLiteral("The PDF document cannot be checked."));
        return false;
    }
    probe.write(pdf);
    // Closing the channel, once the pending bytes are written, gives the probe its end of input.
    probe.closeWriteChannel();
    if (!probe.waitForFinished(allowedMilliseconds)) {
        probe.kill();
        probe.waitForFinished(1000);
        setError(error, QStringLiteral("The PDF document is damaged: it takes too long to read."));
        return false;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        setError(error, QStringLiteral("The PDF document cannot be read."));
        return false;
    }
    return true;
}

} // namespace PdfProbe
