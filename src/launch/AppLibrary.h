// The app's own library (libzelvara-app.so, beside the executable), opened
// in a thread of its own: loading it and what it links (the network stack,
// SQLite) takes several milliseconds the launch picture need not wait for,
// and the turn that shows the picture's frame need not either.
#pragma once

#include "shell/AppEntry.h"

#include <QByteArray>
#include <QString>

#include <thread>

class AppLibrary
{
public:
    AppLibrary() = default;
    ~AppLibrary();
    AppLibrary(const AppLibrary &) = delete;
    AppLibrary &operator=(const AppLibrary &) = delete;

    // Starts opening the library beside what the caller does next.
    void open();
    // Waits for the library (opening it here when open() was not called);
    // false, with the reason on standard error, when it cannot be used.
    bool wait();

    // Why the library file at `path` cannot be loaded (missing, not a
    // 64-bit ELF file, cut short), or empty when it looks whole.
    static QString unreadableReason(const QByteArray &path);

    // Its doors (shell/AppEntry.h); only after wait() returned true.
    ZelvaraHelp help = nullptr;
    ZelvaraStart start = nullptr;
    ZelvaraFinish finish = nullptr;

private:
    void load();

    std::thread m_thread;
    bool m_waited = false;
    void *m_handle = nullptr;
    QString m_error;
};
