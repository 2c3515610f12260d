#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class ApplicationInfo;

// The Help menu's addresses: the help resources and the feedback mail, taken from the
// application information. Only web (http, https) and mail (mailto) addresses are opened.
namespace HelpLinks {

// The address as a URL when it is a well-formed http, https or mailto address; else empty.
QUrl openableAddress(const QString& address);

// The help resources' address ("KQUsefulRecourcesURL").
QString helpAddress(const ApplicationInfo& info);
// The feedback address: "KQFeedbackMailURL" followed by the bundle version and ")", so the
// message names the version it is about; empty without a feedback address.
QString feedbackAddress(const ApplicationInfo& info);

// Opens an address in the user's browser or mail program; false (and a log line) when it
// is not an address the program opens.
bool open(const QString& address);

// How addresses are opened; the default hands them to the desktop. Null restores it.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

} // namespace HelpLinks
