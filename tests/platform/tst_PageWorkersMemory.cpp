// What a page's worker frees goes back to the system, even after a large
// page: glibc's own thresholds rise with every large block freed, and then
// a worker's arena kept tens of megabytes freed at its top for good.
#include "ProcessMemory.h"
#include "TestRegistry.h"
#include "platform/ui/PageWorkers.h"

#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The process's resident anonymous memory, in MB.
[[maybe_unused]] double residentAnonymousMb()
{
    return zt::processMemoryMb("status").value("RssAnon", -1);
}

// Runs `work` on a page worker and waits for it to end; what it returns.
// Its state is shared: a worker that ends after the wait gave up writes
// into nothing the test has left.
template <typename Work>
double onWorker(Work work)
{
    struct Shared
    {
        std::atomic<bool> done{false};
        double result = -1;
    };
    const auto shared = std::make_shared<Shared>();
    ui::PageWorkers::run([shared, work] {
        shared->result = work();
        shared->done = true;
    });
    if (!QTest::qWaitFor([&] { return shared->done.load(); }, 60 * 1000))
        return -1;
    return shared->result;
}

} // namespace

class PageWorkersMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void freedMemoryGoesBackAfterALargePage()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
        QSKIP("glibc's allocator only: a sanitizer brings its own");
#else
        constexpr size_t kMb = 1024 * 1024;
        // Measured in the worker, around its own work: nothing else runs
        // meanwhile that could take memory of its own.
        const double kept = onWorker([] {
            // A large page's text: one block far past any threshold, freed.
            {
                std::vector<char> text(24 * kMb);
                std::memset(text.data(), 'a', text.size());
            }
            const double before = residentAnonymousMb();
            // A page's documents: many blocks of a few hundred KB, each in
            // the worker's arena, all freed.
            {
                std::vector<std::vector<char>> parts;
                for (int i = 0; i < 96; ++i) {
                    parts.emplace_back(256 * 1024);
                    std::memset(parts.back().data(), 'b', parts.back().size());
                }
            }
            return before > 0 ? residentAnonymousMb() - before : -1;
        });
        QVERIFY2(kept > -1, "the worker's work never ended, or its memory could not be read");
        // 24 MB were touched and freed; at most the arena's kept top stays.
        QVERIFY2(kept < 8, qPrintable(QStringLiteral("%1 MB kept").arg(kept)));
#endif
    }
};

ZELVARA_TEST(PageWorkersMemoryTest)
#include "tst_PageWorkersMemory.moc"
