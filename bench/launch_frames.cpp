// The launch window's first frames on a real X server: starts a private
// Xvfb, watches its root for the launcher's window being mapped, and from
// that moment grabs the window's area from the screen as fast as the server
// answers, until it shows the launch picture. Whatever a grab shows before
// the picture (black, or what lay beneath) is a frame the user sees before
// it; the target is none, in every run.
//
//   ninja -C build zelvara bench_launch_frames
//   build/bench/bench_launch_frames [--runs N] [--app path/to/zelvara]
//
// Prints, per run: the time from the start to the map, the time from the
// map to the first grab showing the picture, and the grabs before it.
// Needs Xvfb; without it (or without X11 in the build) it says so and
// measures nothing. `--smoke` makes one run.
#include "AppProcess.h"
#include "BenchSupport.h"
#include "FakeServer.h"

#include "launch/LaunchPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef ZELVARA_HAVE_XCB
#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#endif

namespace {

#ifdef ZELVARA_HAVE_XCB

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A private X server on a free display, its number told through a pipe
// once it accepts connections.
class PrivateXvfb
{
public:
    PrivateXvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const QByteArray fd = QByteArray::number(fds[1]);
            // -br: a black root, so a window that shows nothing shows black,
            // as under a compositor. -noreset: the server stays up between
            // runs, when its last client has gone.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "800x1000x24", "-br", "-noreset",
                   "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return;
        }
        QByteArray number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.isEmpty())
            m_display = ":" + number;
    }
    ~PrivateXvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    QByteArray display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

struct Run
{
    bool ok = false;
    QString failure;
    double startToMap = 0;
    double mapToPicture = -1;
    int framesBefore = 0;
};

// Mean difference of the colour channels, 0..255.
double difference(const uint8_t *bgrx, const QImage &expected)
{
    double sum = 0;
    const int w = expected.width();
    for (int y = 0; y < expected.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint8_t *p = bgrx + 4 * (qsizetype(y) * w + x);
            sum += std::abs(p[2] - qRed(line[x])) + std::abs(p[1] - qGreen(line[x])) + std::abs(p[0] - qBlue(line[x]));
        }
    }
    return sum / (3.0 * w * expected.height());
}

// The launch picture as the launch window draws it over `size`.
QImage expectedFrame(const QSize &size)
{
    const QImage picture(QStringLiteral(ZELVARA_RESOURCES "/images/") + LaunchPicture::nameForHeight(size.height()));
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    if (picture.isNull())
        return frame;
    const qreal scale = std::max(qreal(size.width()) / picture.width(), qreal(size.height()) / picture.height());
    const QSizeF drawn = QSizeF(picture.size()) * scale;
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn),
                      picture);
    return frame;
}

Run watchRun(const QByteArray &display, const QString &app, const QProcessEnvironment &environment)
{
    Run run;
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        run.failure = QStringLiteral("cannot connect to the X server");
        return run;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);

    QProcess process;
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const Clock::time_point start = Clock::now();
    process.start(app, {});
    if (!process.waitForStarted(10000)) {
        xcb_disconnect(connection);
        run.failure = QStringLiteral("the app did not start");
        return run;
    }

    // The first window of a phone's size mapped on the root.
    xcb_window_t window = 0;
    QRect area;
    Clock::time_point mapped;
    while (!window) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event)
            break;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            xcb_get_geometry_reply_t *geometry
                = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, map->window), nullptr);
            if (geometry && geometry->width >= 200 && geometry->height >= 200) {
                mapped = Clock::now();
                window = map->window;
                area = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
            }
            std::free(geometry);
        }
        std::free(event);
    }
    if (window) {
        run.startToMap = msBetween(start, mapped);
        // The first grab comes before anything else: what the window shows
        // the moment it is mapped.
        QImage expected;
        while (msBetween(mapped, Clock::now()) < 5000) {
            xcb_get_image_reply_t *image = xcb_get_image_reply(
                connection,
                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(area.x()), int16_t(area.y()),
                              uint16_t(area.width()), uint16_t(area.height()), ~0u),
                nullptr);
            const double grabbed = msBetween(mapped, Clock::now());
            if (!image) {
                run.failure = QStringLiteral("the window's area could not be grabbed");
                break;
            }
            if (expected.isNull())
                expected = expectedFrame(area.size());
            const bool whole = xcb_get_image_data_length(image) >= area.width() * area.height() * 4;
            const bool picture = whole && difference(xcb_get_image_data(image), expected) < 4;
            std::free(image);
            if (picture) {
                run.mapToPicture = grabbed;
                run.ok = true;
                break;
            }
            ++run.framesBefore;
        }
        if (!run.ok && run.failure.isEmpty())
            run.failure = QStringLiteral("no picture within 5 s of the map");
    } else {
        run.failure = QStringLiteral("no window was mapped");
    }
    process.kill();
    process.waitForFinished(5000);
    xcb_disconnect(connection);
    return run;
}

#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifndef ZELVARA_HAVE_XCB
    std::printf("built without X11: nothing measured\n");
    return 0;
#else
    const bench::AppArguments arguments = bench::appArguments(app.arguments(), bench::isSmoke(argc, argv) ? 1 : 9);
    if (arguments.appPath.isEmpty())
        return 2;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::printf("no Xvfb: nothing measured\n");
        return 0;
    }
    const PrivateXvfb xvfb;
    if (xvfb.display().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }

    zt::FakeServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "cannot start the fake server\n");
        return 2;
    }
    server.json("GET", "/api/Mobile_DefaultTextAndImage",
                QJsonObject{{"Result", true}, {"Content", QJsonObject{{"DefaultTextAndImages", QJsonArray{}}}}});
    QTemporaryDir home;
    const QProcessEnvironment environment = bench::firstStartEnvironment(home.path(), server.baseUrl().toString());

    std::vector<double> toMap;
    std::vector<double> toPicture;
    int runsWithFramesBefore = 0;
    for (int i = 0; i < arguments.runs; ++i) {
        const Run run = watchRun(xvfb.display(), arguments.appPath, environment);
        if (!run.ok) {
            std::fprintf(stderr, "run %d: %s\n", i + 1, qPrintable(run.failure));
            return 1;
        }
        toMap.push_back(run.startToMap);
        toPicture.push_back(run.mapToPicture);
        if (run.framesBefore > 0)
            ++runsWithFramesBefore;
        std::printf("run %d: mapped %.1f ms after the start; picture %.1f ms after the map, %d frames before it\n",
                    i + 1, run.startToMap, run.mapToPicture, run.framesBefore);
    }
    std::printf("median: mapped %.1f ms, picture %.1f ms after the map; runs with frames before the picture: %d of "
                "%d (target 0): %s\n",
                bench::median(toMap), bench::median(toPicture), runsWithFramesBefore, arguments.runs,
                runsWithFramesBefore == 0 ? "met" : "NOT met");
    return 0;
#endif
}
