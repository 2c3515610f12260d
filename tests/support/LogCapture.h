/*
 * Installs a Qt message handler that stores each message's text, and puts the former handler back
 * on destruction. Qt takes a plain function pointer, so the handler finds its object through a
 * static pointer, which serves one capture at a time.
 */
#pragma once

// Collects the program's log lines while it lives, for tests of what gets logged.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    LogCapture()
    {
        // Set before the handler is installed, so the first message already has a target.
        current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (current())
                current()->lines_ << text;
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return lines_; }
    bool contains(const QString& fragment) const
    {
        for (const QString& line : lines_)
            if (line.contains(fragment))
                return true;
        return false;
    }
    void clear() { lines_.clear(); }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};
