#include "AppLibrary.h"

#include <QByteArray>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

namespace {

const char kLibraryName[] = "libzelvara-app.so";

// The library beside the executable, by the executable's own path: never
// one found through a search path or the working directory.
QByteArray libraryPath()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return QByteArray();
    QByteArray path(self, int(length));
    path.truncate(path.lastIndexOf('/') + 1);
    return path + kLibraryName;
}

} // namespace

AppLibrary::~AppLibrary()
{
    if (m_thread.joinable())
        m_thread.join();
    // Never closed: the app's objects and their static data live until exit.
}

void AppLibrary::open()
{
    if (!m_thread.joinable() && !m_waited)
        m_thread = std::thread([this] { load(); });
}

void AppLibrary::load()
{
    const QByteArray path = libraryPath();
    if (path.isEmpty()) {
        m_error = QStringLiteral("cannot tell where the executable is");
        return;
    }
    m_handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = QString::fromLocal8Bit(dlerror());
        return;
    }
    help = reinterpret_cast<ZelvaraHelp>(dlsym(m_handle, "zelvara_app_help"));
    start = reinterpret_cast<ZelvaraStart>(dlsym(m_handle, "zelvara_app_start"));
    finish = reinterpret_cast<ZelvaraFinish>(dlsym(m_handle, "zelvara_app_finish"));
    if (!help || !start || !finish)
        m_error = QStringLiteral("%1 lacks the app's entry points").arg(QString::fromLocal8Bit(path));
}

bool AppLibrary::wait()
{
    if (!m_waited) {
        if (m_thread.joinable())
            m_thread.join();
        else
            load();
        m_waited = true;
        if (!m_error.isEmpty())
            std::fprintf(stderr, "zelvara: cannot open the app's library: %s\n", m_error.toLocal8Bit().constData());
    }
    return m_error.isEmpty();
}
