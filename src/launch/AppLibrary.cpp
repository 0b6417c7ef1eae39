#include "AppLibrary.h"

#include <QByteArray>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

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

// Reads exactly `size` bytes at `offset`; false when the file ends first.
bool readAt(int fd, off_t offset, void *into, size_t size)
{
    auto *bytes = static_cast<char *>(into);
    while (size > 0) {
        const ssize_t got = pread(fd, bytes, size, offset);
        if (got <= 0)
            return false;
        bytes += got;
        offset += got;
        size -= size_t(got);
    }
    return true;
}

// Whether [offset, offset + length) lies within a file of `fileSize` bytes.
bool within(quint64 offset, quint64 length, quint64 fileSize)
{
    return offset <= fileSize && length <= fileSize - offset;
}

} // namespace

QString AppLibrary::unreadableReason(const QByteArray &path)
{
    // The loader maps the file's segments; a segment past the file's end
    // faults on first touch (SIGBUS) with no word, so a file cut short is
    // told here instead.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat info{};
    Elf64_Ehdr header{};
    QString reason;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = QStringLiteral("not a regular file");
    } else if (!readAt(fd, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
               || header.e_ident[EI_CLASS] != ELFCLASS64) {
        reason = QStringLiteral("not a 64-bit ELF library");
    } else {
        const auto size = quint64(info.st_size);
        const quint64 programHeaders = quint64(header.e_phnum) * header.e_phentsize;
        const quint64 sectionHeaders = quint64(header.e_shnum) * header.e_shentsize;
        if (header.e_phentsize != sizeof(Elf64_Phdr) || !within(header.e_phoff, programHeaders, size)
            || !within(header.e_shoff, sectionHeaders, size)) {
            reason = QStringLiteral("its headers lie past its end");
        }
        for (int i = 0; reason.isEmpty() && i < header.e_phnum; ++i) {
            Elf64_Phdr segment{};
            if (!readAt(fd, off_t(header.e_phoff + quint64(i) * sizeof segment), &segment, sizeof segment)
                || !within(segment.p_offset, segment.p_filesz, size)) {
                reason = QStringLiteral("a segment lies past its end");
            }
        }
        if (!reason.isEmpty())
            reason = QStringLiteral("it is cut short (%1 bytes): %2").arg(size).arg(reason);
    }
    ::close(fd);
    return reason;
}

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
    if (const QString reason = unreadableReason(path); !reason.isEmpty()) {
        m_error = QStringLiteral("%1 cannot be read: %2").arg(QString::fromLocal8Bit(path), reason);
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
