// Entry point: the application loop with ZelvaraAppDelegate, which makes the
// window and the launch screen.
#include "app/AppConfiguration.h"
#include "app/ZelvaraAppDelegate.h"

#include "platform/sys/Config.h"
#include "platform/ui/Font.h"
#include "platform/ui/Application.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

const QString kExitAfterFirstFrame = QStringLiteral("EXIT_AFTER_FIRST_FRAME");

void printHelp()
{
    std::printf("Usage: zelvara [Qt options, e.g. -platform vnc | -platform offscreen]\n\n"
                "Zelvara, the weight-loss companion, in a phone-sized window.\n\n%s",
                qPrintable(sys::Config::helpText()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvara"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvara"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVARA_VERSION));

    AppConfiguration::declareAll();
    sys::Config::declare(kExitAfterFirstFrame, QStringLiteral("0"),
                         QStringLiteral("1: print \"zelvara: first frame\" and quit once the launch screen has "
                                        "painted (start-up measurements)"));

    // Help needs no display, so it is answered before the GUI starts.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            printHelp();
            return 0;
        }
    }

    QApplication app(argc, argv);
    // Text drawn outside the kit's labels (the status bar) uses the kit's
    // family too: the look stays one, and no second family is loaded.
    QApplication::setFont(ui::Font::systemFontOfSize(QApplication::font().pixelSize() > 0
                                                         ? QApplication::font().pixelSize()
                                                         : 13)
                              .qfont());

    ZelvaraAppDelegate delegate;
    if (sys::Config::value(kExitAfterFirstFrame) == QLatin1String("1")) {
        QObject::connect(&delegate, &ZelvaraAppDelegate::firstFramePainted, &app, [] {
            std::printf("zelvara: first frame\n");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    ui::Application::sharedApplication()->launchWithDelegate(&delegate);
    return app.exec();
}
