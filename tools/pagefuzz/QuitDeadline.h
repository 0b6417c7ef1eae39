// A quit must end the process within kMostMs, its exit status kept: from
// the quit on, a thread of its own ends the process with kStatus if it is
// still there past that (the local server's stop, which stands in for the
// far end, is not counted).
#pragma once

#include <QtGlobal>

namespace pagefuzz {

class QuitDeadline
{
public:
    static constexpr int kMostMs = 2000;
    static constexpr int kStatus = 5;

    QuitDeadline() = delete;

    // At the quit.
    static void start();
    // Around what is not the app's.
    static void pause();
    static void resume();
    // Since the quit, less the pauses.
    static qint64 elapsedMs();
};

} // namespace pagefuzz
