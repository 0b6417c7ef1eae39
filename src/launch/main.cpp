// The launcher: shows the launch picture with Qt alone while the app's own
// library is opened beside it (AppLibrary), then starts the app from that
// library behind the picture, as a phone shows the launch image before the
// app's code has loaded.
#include "launch/AppLibrary.h"
#include "launch/LaunchPicture.h"

#include "platform/sys/Config.h"
#include "platform/sys/Device.h"
#include "platform/sys/ExitStatus.h"
#include "platform/ui/LaunchScreen.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Fontconfig parses its whole configuration before the first line of text
// can be drawn (several ms, most of the font set-up). Its start is
// thread-safe, so it runs beside the launch picture instead of in front of
// the app's first frame; Qt finds it done.
class FontconfigStart
{
public:
    FontconfigStart() : m_thread([] { FcInit(); }) { }
    ~FontconfigStart() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvara"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvara"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVARA_VERSION));

    AppLibrary library;
    // Help needs no display, so it is answered before the GUI starts.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            if (!library.wait())
                return 1;
            library.help();
            return 0;
        }
    }

    const QSize screen = sys::Device::configuredScreenSize().toSize();
    const QString picture = LaunchPicture::nameForHeight(screen.height());
    ui::LaunchScreen::preload(picture);
    const FontconfigStart fontconfig;
    QApplication app(argc, argv);

    ui::LaunchScreen *launchScreen = ui::LaunchScreen::show(picture, screen);
    if (sys::Config::value(QString::fromLatin1(kExitAfterFirstFrameKey)) == QLatin1String("1")) {
        QObject::connect(launchScreen, &ui::LaunchScreen::painted, &app, [] {
            std::printf("zelvara: launch screen\n");
            std::fflush(stdout);
        });
    }
    // The app's library opens once the picture has painted, while the
    // frame goes out. Opened sooner it held the picture back: before Qt's
    // own plugins, on the loader's one lock; beside the paint, by about
    // 3 ms through the kernel's memory locks, more than it saved.
    QObject::connect(launchScreen, &ui::LaunchScreen::painted, &app, [&library] { library.open(); });
    bool started = false;
    launchScreen->then([&library, &started]() -> QWidget * {
        if (!library.wait()) {
            QCoreApplication::exit(1);
            return nullptr;
        }
        started = true;
        int status = 0;
        QWidget *window = library.start(&status);
        if (status != 0)
            QCoreApplication::exit(status);
        return window;
    });
    const int status = app.exec();
    // A quit that cannot wait for a worker ends the process with it.
    sys::ExitStatus::set(status);
    if (started)
        library.finish();
    // The launch window, which held the app's window, goes with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
