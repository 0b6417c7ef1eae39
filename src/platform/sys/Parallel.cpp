#include "platform/sys/Parallel.h"

#include "platform/sys/HandOff.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>
#include <vector>

namespace sys {

void parallelFor(qsizetype count, qsizetype grain, const std::function<void(qsizetype from, qsizetype to)> &work)
{
    grain = std::max<qsizetype>(grain, 1);
    if (count <= grain) {
        if (count > 0)
            work(0, count);
        return;
    }
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    ranges.reserve(size_t((count + grain - 1) / grain));
    for (qsizetype from = 0; from < count; from += grain)
        ranges.emplace_back(from, std::min(count, from + grain));
    // The calling thread takes ranges too, so this finishes even when every
    // pool thread is busy elsewhere.
    QtConcurrent::blockingMap(ranges, sys::handedOff([&work](const std::pair<qsizetype, qsizetype> &range) {
                                  work(range.first, range.second);
                              }));
    // What the pool's threads wrote is the caller's to read now.
    HandOff::received();
}

} // namespace sys
