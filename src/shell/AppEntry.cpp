#include "shell/AppEntry.h"

#include "app/server/AppConfiguration.h"
#include "shell/AppStart.h"
#include "shell/ZelvaraAppDelegate.h"

#include "platform/sys/Config.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

#define ZELVARA_APP_DOOR extern "C" __attribute__((visibility("default")))

namespace {

const QString kExitAfterFirstFrame = QString::fromLatin1(kExitAfterFirstFrameKey);
const QString kShots = QStringLiteral("SHOTS");
const QString kWebWarmUp = QStringLiteral("WEB_WARMUP");
constexpr int kShotIntervalMs = 500;

// Running without a screen (-platform offscreen): a picture of the window
// each time it looks different, numbered, so a run can be looked at later.
class WindowPictures : public QObject
{
public:
    WindowPictures(ZelvaraAppDelegate *delegate, const QString &folder) : m_delegate(delegate), m_folder(folder)
    {
        QDir().mkpath(folder);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &WindowPictures::take);
        timer->start(kShotIntervalMs);
    }

private:
    void take()
    {
        ui::Window *window = m_delegate->window();
        if (!window || !window->isVisible())
            return;
        const QImage picture = window->grab().toImage();
        if (picture == m_last)
            return;
        m_last = picture;
        picture.save(QStringLiteral("%1/zelvara-%2.png").arg(m_folder).arg(++m_count, 3, 10, QLatin1Char('0')));
    }

    ZelvaraAppDelegate *m_delegate;
    QString m_folder;
    QImage m_last;
    int m_count = 0;
};

// The process's peak resident memory so far, in kB (start-up measurements).
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void declareKeys()
{
    AppConfiguration::declareAll();
    sys::Config::declare(kExitAfterFirstFrame, QStringLiteral("0"),
                         QStringLiteral("1: print \"zelvara: launch screen\" when the launch picture has painted "
                                        "and \"zelvara: first frame\" when the app's window has, with the "
                                        "peak memory, then quit (start-up measurements)"));
    sys::Config::declare(kWebWarmUp, QStringLiteral("1"),
                         QStringLiteral("0: the browser engine starts with the first web page, not at the first "
                                        "still moment after login"));
    sys::Config::declare(kShots, QString(),
                         QStringLiteral("a folder: the app saves a numbered picture of its window there whenever "
                                        "it changes (for runs without a screen)"));
}

struct Run
{
    ZelvaraAppDelegate delegate;
    std::unique_ptr<WindowPictures> pictures;
};

std::unique_ptr<Run> &currentRun()
{
    static std::unique_ptr<Run> run;
    return run;
}

} // namespace

ZELVARA_APP_DOOR void zelvara_app_help()
{
    declareKeys();
    std::printf("Usage: zelvara [Qt options, e.g. -platform vnc | -platform offscreen]\n\n"
                "Zelvara, the weight-loss companion, in a phone-sized window.\n\n%s",
                qPrintable(sys::Config::helpText()));
}

ZELVARA_APP_DOOR QWidget *zelvara_app_start(int *status)
{
    declareKeys();
    // A server address that is set but cannot be used stops the start
    // before the app builds anything: the requests must not go to the
    // built-in address (where a developer's own devserver may listen) in
    // its place.
    if (const QStringList errors = sys::Config::addressErrors(); !errors.isEmpty()) {
        for (const QString &error : errors)
            std::fprintf(stderr, "zelvara: %s\n", error.toUtf8().constData());
        std::fprintf(stderr, "zelvara: not started; unset it or give an http or https address (zelvara --help)\n");
        *status = 2;
        return nullptr;
    }

    auto &run = currentRun();
    run = std::make_unique<Run>();
    if (sys::Config::value(kExitAfterFirstFrame) == QLatin1String("1")) {
        QObject::connect(&run->delegate, &ZelvaraAppDelegate::firstFramePainted, qApp, [] {
            std::printf("zelvara: first frame\nzelvara: peak memory %ld kB\n", peakResidentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    if (const QString folder = sys::Config::value(kShots); !folder.isEmpty())
        run->pictures = std::make_unique<WindowPictures>(&run->delegate, folder);
    *status = 0;
    // The browser engine starts once her first screen has settled, so that
    // the first page she opens waits on nothing.
    ui::WebView::allowEngineWarmUp(sys::Config::value(kWebWarmUp) != QLatin1String("0"));
    return AppStart::launch(run->delegate);
}

ZELVARA_APP_DOOR void zelvara_app_finish()
{
    currentRun().reset();
}
