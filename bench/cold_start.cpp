// Cold start to the first painted launch screen, as a whole process: runs
// `zelvara -platform offscreen` with ZELVARA_EXIT_AFTER_FIRST_FRAME=1 and
// times it from the start until it prints that its launch picture has
// painted, against a bare Qt Widgets window of the same size started the
// same way (bench_bare_window, a program that links Qt Widgets alone). Runs
// are interleaved so both see the same machine load; prints the medians and
// their ratio (target: at most 1.3). The time to the app's own first frame
// (the launch screen controller in the app's window, status bar included)
// is printed too.
//
// A third process, the reference, is the bare window that also paints what
// any launch screen must: the splash picture. Its ratio shows how much of
// the difference is that unavoidable work (decoding the picture) and how
// much is the app's own.
//
//   ninja -C build zelvara bench_cold_start
//   build/bench/bench_cold_start [--runs N] [--app path/to/zelvara]
//
// The app is pointed at a local fake server that answers the launch
// advertisement, and runs in a fresh home, as on a first start. Each
// process also reports its peak resident memory at its first frame; the
// medians are printed for the app and the bare window. `--smoke` makes one
// run of each without the warm-up.
#include "AppProcess.h"
#include "BenchSupport.h"
#include "FakeServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QByteArray kLaunchMarker = "zelvara: launch screen";
const QByteArray kMarker = "zelvara: first frame";
const QByteArray kMemoryMarker = "zelvara: peak memory ";

struct Run
{
    std::vector<double> times; // milliseconds from start to each marker
    double peakMb = 0;         // as the process reported it
    bool ok() const { return !times.empty(); }
};

double reportedPeakMb(const QByteArray &output)
{
    const int at = output.indexOf(kMemoryMarker);
    if (at < 0)
        return 0;
    const int end = output.indexOf(' ', at + kMemoryMarker.size());
    return output.mid(at + kMemoryMarker.size(), end - at - kMemoryMarker.size()).toDouble() / 1024.0;
}

// Milliseconds from start to each marker line (in the order given), and the
// peak memory the process reported; no times on failure.
Run timeRun(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
            const QList<QByteArray> &markers)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    QByteArray output;
    std::vector<double> times;
    while (times.size() < size_t(markers.size()) && timer.elapsed() < 30000) {
        if (!process.waitForReadyRead(30000 - int(timer.elapsed())))
            break;
        output += process.readAllStandardOutput();
        const double now = timer.nsecsElapsed() / 1e6;
        while (times.size() < size_t(markers.size()) && output.contains(markers.at(int(times.size()))))
            times.push_back(now);
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    output += process.readAllStandardOutput();
    if (times.size() < size_t(markers.size())) {
        std::fprintf(stderr, "no first frame from %s:\n%s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return {};
    }
    return {times, reportedPeakMb(output)};
}

using bench::median;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool smoke = bench::isSmoke(argc, argv);
    const bench::AppArguments arguments = bench::appArguments(app.arguments(), smoke ? 1 : 9);
    if (arguments.appPath.isEmpty())
        return 2;
    const QString appPath = arguments.appPath;
    const int runs = arguments.runs;

    zt::FakeServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "cannot start the fake server\n");
        return 2;
    }
    server.json("GET", "/api/Mobile_DefaultTextAndImage",
                QJsonObject{{"Result", true},
                            {"Content",
                             QJsonObject{{"DefaultTextAndImages",
                                          QJsonArray{QJsonObject{
                                              {"Id", 1}, {"Title", "App启动文字"}, {"Content", "每天进步一点点"}}}}}}});

    QTemporaryDir home;
    QProcessEnvironment environment = bench::firstStartEnvironment(home.path(), server.baseUrl().toString());
    environment.insert(QStringLiteral("ZELVARA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));

    const QStringList platform{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    const QString bareWindow
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_bare_window"));
    // The same picture the app shows, as a file for the bare window to read.
    const QString splash = home.filePath(QStringLiteral("splash.png"));
    if (!QFile::copy(QStringLiteral(ZELVARA_RESOURCES "/images/kaiji_white_6.png"), splash)) {
        std::fprintf(stderr, "cannot write the splash picture for the reference window\n");
        return 2;
    }

    const QStringList bare = platform;
    const QStringList reference = QStringList{QStringLiteral("--picture"), splash} + platform;

    const QList<QByteArray> appMarkers{kLaunchMarker, kMarker};
    const QList<QByteArray> bareMarkers{kMarker};

    // One of each first, untimed: the files are then in the page cache for
    // all, so none pays the disk alone.
    if (!smoke) {
        timeRun(appPath, platform, environment, appMarkers);
        timeRun(bareWindow, bare, environment, bareMarkers);
        timeRun(bareWindow, reference, environment, bareMarkers);
    }

    std::vector<double> launchTimes;
    std::vector<double> windowTimes;
    std::vector<double> bareTimes;
    std::vector<double> referenceTimes;
    std::vector<double> appMemory;
    std::vector<double> bareMemory;
    for (int i = 0; i < runs; ++i) {
        const Run a = timeRun(appPath, platform, environment, appMarkers);
        const Run b = timeRun(bareWindow, bare, environment, bareMarkers);
        const Run r = timeRun(bareWindow, reference, environment, bareMarkers);
        if (!a.ok() || !b.ok() || !r.ok())
            return 1;
        launchTimes.push_back(a.times[0]);
        windowTimes.push_back(a.times[1]);
        bareTimes.push_back(b.times[0]);
        referenceTimes.push_back(r.times[0]);
        appMemory.push_back(a.peakMb);
        bareMemory.push_back(b.peakMb);
        std::printf("run %d: launch screen %.1f ms, app window %.1f ms, bare window %.1f ms, reference %.1f ms\n",
                    i + 1, a.times[0], a.times[1], b.times[0], r.times[0]);
    }
    const double launchMedian = median(launchTimes);
    const double windowMedian = median(windowTimes);
    const double bareMedian = median(bareTimes);
    const double referenceMedian = median(referenceTimes);
    const double ratio = launchMedian / bareMedian;
    std::printf("median: launch screen %.1f ms, app window %.1f ms, bare window %.1f ms, reference %.1f ms\n",
                launchMedian, windowMedian, bareMedian, referenceMedian);
    std::printf("launch screen to bare window %.2f (target at most 1.30): %s\n", ratio,
                ratio <= 1.3 ? "met" : "NOT met");
    std::printf("launch screen to reference (splash only) %.2f\n", launchMedian / referenceMedian);
    const double windowRatio = windowMedian / bareMedian;
    std::printf("app window to bare window %.2f (target at most 1.30): %s\n", windowRatio,
                windowRatio <= 1.3 ? "met" : "NOT met");
    std::printf("peak resident memory at the first frame: app %.1f MB, bare window %.1f MB\n", median(appMemory),
                median(bareMemory));
    bench::printPeakMemory("cold_start (this process)");
    return 0;
}
