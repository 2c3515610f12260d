#pragma once

#include <QByteArray>
#include <QString>

// Checks a PDF document in a separate process (lumitrope-pdf-probe, beside the program)
// before the program opens it itself: a damaged document can keep the PDF library busy for a
// very long time, and only a process can be stopped. False, with `error` set, when the
// document cannot be read or takes longer than the time allowed.
namespace PdfProbe {

bool check(const QByteArray& pdf, QString* error);

// The probe program; empty when it is not installed, in which case documents go unchecked.
QString programPath();
// Tests point it elsewhere; an empty path restores the one beside the program.
void setProgramPathForTesting(const QString& path);
// Tests shorten the time allowed; 0 restores it.
void setTimeLimitForTesting(int milliseconds);

} // namespace PdfProbe
