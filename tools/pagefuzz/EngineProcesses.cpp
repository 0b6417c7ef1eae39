/*
 * Walks /proc to find the processes below this one and adds up their memory, beside the figures of
 * this process itself. A snapshot of each pid and its parent is taken first and filtered down to
 * descendants, and each process left is then read again for its PSS. A process can end between
 * those steps, so the readers answer with empty text or -1 instead of failing. The pid given to
 * leaveOut() is shared by the counts and by isOurs(), so it has to be set before either is asked.
 */
#include "EngineProcesses.h"

#include "HeapCount.h"

#include "launch/HeapAllocator.h"

#include <dirent.h>
#include <fcntl.h>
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
    // The size is tested before each read, so the text may pass the limit by part of a block: a
    // limit of 1024 still lets in one read of up to 4096 bytes.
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
    // In "812 (a) b) S 640" the last parenthesis ends the name. The state stands two characters
    // after it and the parent's digits start four after it, which gives 640.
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
        // A process is a name that is digits to its end: "812" passes, "self" gives 0 and "12ab"
        // stops early.
        if (pid <= 0 || *end != '\0')
            continue;
        const qint64 parent = parentOf(pid);
        if (parent >= 0)
            parentOfPid.emplace(pid, parent);
    }
    ::closedir(proc);
    return parentOfPid;
}

// The walk starts at the parent, so a process does not reach itself. The map's entries were read
// one after another, and the bound of 64 steps ends the walk even if they form a ring.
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

// A field of its smaps_rollup ("Pss", "Pss_File") in MB, or -1.
double rollupMb(const std::string &rollup, const char *field)
{
    // The newline and the colon make the match exact: "Pss" finds neither "SwapPss:" nor
    // "Pss_File:". The file counts in kB, so 122880 gives 120.
    const std::string name = std::string("\n") + field + ":";
    const size_t at = rollup.find(name);
    if (at == std::string::npos)
        return -1;
    return double(std::strtoll(rollup.c_str() + at + name.size(), nullptr, 10)) / 1024;
}

// Its "Pss:" in MB, or -1 when it cannot be read.
double pssMb(const std::string &process)
{
    return rollupMb(readProcFile("/proc/" + process + "/smaps_rollup"), "Pss");
}

qint64 g_leftOut = 0;

// The engine's processes (below this one, the page server's aside), with
// their parents.
std::vector<std::pair<qint64, qint64>> engineProcesses(const std::unordered_map<qint64, qint64> &parentOfPid)
{
    std::vector<std::pair<qint64, qint64>> processes;
    const qint64 self = ::getpid();
    for (const auto &[pid, parent] : parentOfPid)
        if (reaches(pid, self, parentOfPid)
            && !(g_leftOut > 0 && (pid == g_leftOut || reaches(pid, g_leftOut, parentOfPid))))
            processes.emplace_back(pid, parent);
    return processes;
}

// The engine starts two zygotes; a page's renderer is forked by the one
// whose command line lacks "--no-zygote-sandbox" (the other forks utility
// processes), and keeps its command line.
bool isRenderer(qint64 pid, qint64 parent)
{
    // The zygotes are direct children of this process, so this test drops them before a command
    // line is read.
    return parent != ::getpid()
           && readProcFile("/proc/" + std::to_string(pid) + "/cmdline", 8192).find("--no-zygote-sandbox")
                  == std::string::npos;
}

} // namespace

void EngineProcesses::leaveOut(qint64 pid)
{
    g_leftOut = pid;
}

// Climbs the live parents instead of a snapshot. The left-out pid is tested before this process at
// each step, so its descendants are refused too. A process that has ended breaks the chain with -1
// and is refused.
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

double EngineProcesses::Memory::judgedMb() const
{
    // Uncounted has to be tested first, because heapFreeMb is 0 then and would pass for a count.
    // With 200 MB of PSS, 50 MB of files and 60 MB free, the last case gives 90.
    if (heapInUseMb < 0)
        return appOwnMb();
    return heapFreeMb < 0 ? heapInUseMb : appOwnMb() - heapFreeMb;
}

QString EngineProcesses::Memory::judgedName() const
{
    // The same tests in the same order as judgedMb(), so that the name fits the figure.
    if (heapInUseMb < 0)
        return QStringLiteral("own PSS (less files)");
    return heapFreeMb < 0 ? QStringLiteral("heap in use") : QStringLiteral("own PSS (less files and free heap)");
}

EngineProcesses::Memory EngineProcesses::memory()
{
    Memory memory;
    const std::string own = readProcFile("/proc/self/smaps_rollup");
    // An unreadable rollup gives -1, which becomes 0 here so that it cannot lower the total.
    memory.appMb = std::max(0.0, rollupMb(own, "Pss"));
    memory.appFileMb = std::max(0.0, rollupMb(own, "Pss_File"));
    launch::HeapAllocator::Figures heap;
    if (launch::HeapAllocator::figures(&heap)) {
        memory.heapInUseMb = heap.inUseMb;
        memory.heapFreeMb = heap.freeMb;
    } else if (HeapCount::counts()) {
        memory.heapInUseMb = double(HeapCount::inUseBytes()) / (1024 * 1024);
        memory.heapFreeMb = -1;
    } else {
        memory.heapInUseMb = -1;
    }
    for (const auto &[pid, parent] : engineProcesses(parents())) {
        ++memory.processes;
        if (isRenderer(pid, parent))
            ++memory.renderers;
        // Without a PSS, the process has either ended since the snapshot and comes off the count
        // again, or it lives and engineMb lacks its share.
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

std::vector<qint64> EngineProcesses::renderers()
{
    std::vector<qint64> pids;
    for (const auto &[pid, parent] : engineProcesses(parents()))
        if (isRenderer(pid, parent))
            pids.push_back(pid);
    return pids;
}

QString EngineProcesses::format(const Memory &memory)
{
    const QString heap = memory.heapInUseMb < 0  ? QStringLiteral("heap uncounted")
                         : memory.heapFreeMb < 0 ? QString::asprintf("heap %.0f MB in use", memory.heapInUseMb)
                                                 : QString::asprintf("heap %.0f MB in use, %.0f MB free",
                                                                     memory.heapInUseMb, memory.heapFreeMb);
    return QString::asprintf("PSS app %.0f MB (files %.0f MB; %s), engine %.0f MB (%d processes, %d renderers%s), "
                             "total %.0f MB",
                             memory.appMb, memory.appFileMb, qPrintable(heap), memory.engineMb, memory.processes,
                             memory.renderers, memory.unreadable > 0 ? ", some unreadable" : "", memory.totalMb());
}

} // namespace pagefuzz
