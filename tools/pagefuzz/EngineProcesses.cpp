#include "EngineProcesses.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace pagefuzz {

namespace {

// The whole of a small /proc file, or empty.
std::string readProcFile(const std::string &path, size_t most = 64 * 1024)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    std::string text;
    char block[4096];
    ssize_t length;
    while (text.size() < most && (length = ::read(fd, block, sizeof block)) > 0)
        text.append(block, size_t(length));
    ::close(fd);
    return text;
}

// Its parent, from /proc/<pid>/stat ("pid (name) state ppid ..."; the name
// may hold spaces and parentheses), or -1; -1 too for a process that has
// ended but is not yet reaped (it holds no memory of its own any more).
qint64 parentOf(qint64 pid)
{
    const std::string stat = readProcFile("/proc/" + std::to_string(pid) + "/stat", 1024);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size() || stat[close + 2] == 'Z' || stat[close + 2] == 'X')
        return -1;
    return std::strtoll(stat.c_str() + close + 4, nullptr, 10);
}

std::unordered_map<qint64, qint64> parents()
{
    std::unordered_map<qint64, qint64> parentOfPid;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return parentOfPid;
    while (const dirent *entry = ::readdir(proc)) {
        char *end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        const qint64 parent = parentOf(pid);
        if (parent >= 0)
            parentOfPid.emplace(pid, parent);
    }
    ::closedir(proc);
    return parentOfPid;
}

bool reaches(qint64 pid, qint64 ancestor, const std::unordered_map<qint64, qint64> &parentOfPid)
{
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        const auto parent = parentOfPid.find(pid);
        if (parent == parentOfPid.end())
            return false;
        pid = parent->second;
        if (pid == ancestor)
            return true;
    }
    return false;
}

// Its "Pss:" in MB, or -1 when it cannot be read.
double pssMb(const std::string &process)
{
    const std::string rollup = readProcFile("/proc/" + process + "/smaps_rollup");
    const size_t at = rollup.find("\nPss:");
    if (at == std::string::npos)
        return -1;
    return double(std::strtoll(rollup.c_str() + at + 5, nullptr, 10)) / 1024;
}

qint64 g_leftOut = 0;

} // namespace

void EngineProcesses::leaveOut(qint64 pid)
{
    g_leftOut = pid;
}

bool EngineProcesses::isOurs(qint64 pid)
{
    if (pid <= 1 || pid == g_leftOut)
        return false;
    const qint64 self = ::getpid();
    qint64 at = pid;
    for (int depth = 0; depth < 64 && at > 1; ++depth) {
        at = parentOf(at);
        if (at == g_leftOut)
            return false;
        if (at == self)
            return true;
    }
    return false;
}

EngineProcesses::Memory EngineProcesses::memory()
{
    Memory memory;
    memory.appMb = std::max(0.0, pssMb("self"));
    const struct mallinfo2 heap = ::mallinfo2();
    memory.heapInUseMb = double(heap.uordblks + heap.hblkhd) / (1024 * 1024);
    memory.heapFreeMb = double(heap.fordblks) / (1024 * 1024);
    const qint64 self = ::getpid();
    const auto parentOfPid = parents();
    for (const auto &[pid, parent] : parentOfPid) {
        if (!reaches(pid, self, parentOfPid)
            || (g_leftOut > 0 && (pid == g_leftOut || reaches(pid, g_leftOut, parentOfPid))))
            continue;
        ++memory.processes;
        // The engine starts two zygotes; a page's renderer is forked by the
        // one whose command line lacks "--no-zygote-sandbox" (the other forks
        // utility processes), and keeps its command line.
        if (parent != self
            && readProcFile("/proc/" + std::to_string(pid) + "/cmdline", 8192).find("--no-zygote-sandbox")
                   == std::string::npos)
            ++memory.renderers;
        const double mb = pssMb(std::to_string(pid));
        if (mb >= 0)
            memory.engineMb += mb;
        else if (parentOf(pid) < 0)
            --memory.processes; // ended meanwhile
        else
            ++memory.unreadable;
    }
    return memory;
}

QString EngineProcesses::format(const Memory &memory)
{
    return QString::asprintf("PSS app %.0f MB (heap %.0f MB in use, %.0f MB free), engine %.0f MB (%d processes, "
                             "%d renderers%s), total %.0f MB",
                             memory.appMb, memory.heapInUseMb, memory.heapFreeMb, memory.engineMb, memory.processes,
                             memory.renderers, memory.unreadable > 0 ? ", some unreadable" : "", memory.totalMb());
}

} // namespace pagefuzz
