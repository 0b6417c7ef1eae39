// Work split over the machine's cores, for the few jobs big enough to be
// worth it (reading thousands of records of one reply).
#pragma once

#include <QtGlobal>

#include <functional>

namespace sys {

// Calls work(from, to) for consecutive ranges of about `grain` items that
// together cover [0, count), on the global thread pool and the calling
// thread, and returns when every range is done. The ranges run at the same
// time, so `work` may only write what belongs to its own range. A count of
// one grain or less runs on the calling thread alone.
void parallelFor(qsizetype count, qsizetype grain, const std::function<void(qsizetype from, qsizetype to)> &work);

} // namespace sys
