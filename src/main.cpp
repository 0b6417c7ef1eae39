// Entry point: a phone-sized window. It grows into the real start-up (the
// application delegate) as the app is built.
#include "platform/sys/Config.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

static void printHelp()
{
    std::printf("Usage: zelvara [Qt options, e.g. -platform vnc | -platform offscreen]\n\n"
                "Zelvara, the weight-loss companion, in a phone-sized window.\n\n%s",
                qPrintable(sys::Config::helpText()));
}

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName("Zelvara");
    QCoreApplication::setApplicationName("Zelvara");
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELVARA_VERSION));

    // Help needs no display, so it is answered before the GUI starts.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            printHelp();
            return 0;
        }
    }

    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle("Zelvara");
    window.setFixedSize(375, 667);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Zelvara", &window), 0, Qt::AlignCenter);
    window.show();
    return app.exec();
}
