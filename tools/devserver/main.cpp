// zelvara_devserver [--port N] [--fixtures DIR] [--payment-key-file FILE]
//
// Serves the main API, the fallback notice server and the shop server on
// http://127.0.0.1:N/ (default 8631; 0 picks a free port) for running the
// app by hand. Prints the address on its first line, then one line per
// request (method, path, status). Stops on SIGINT or SIGTERM. With
// --payment-key-file it makes a demo merchant key for this run and writes
// its private half to FILE, for the app's PAYMENT_KEY_FILE.
#include "DemoPayment.h"
#include "DevServer.h"
#include "Pictures.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

constexpr int kDefaultPort = 8631;

} // namespace

int main(int argc, char **argv)
{
    // No window is ever shown; the GUI part is only there to draw pictures.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvara_devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Zelvara servers, on 127.0.0.1 only."));
    parser.addHelpOption();
    QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port on 127.0.0.1 (default %1; 0 for any free port).").arg(kDefaultPort), QStringLiteral("N"),
        QString::number(kDefaultPort));
    QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Folder of the JSON fixtures."),
                                      QStringLiteral("DIR"), QStringLiteral(ZELVARA_DEVSERVER_FIXTURES));
    QCommandLineOption paymentKeyOption(
        QStringLiteral("payment-key-file"),
        QStringLiteral("Make a demo payment key for this run and write its private half to FILE (the app's "
                       "PAYMENT_KEY_FILE; seller %1).")
            .arg(DemoPayment::kSeller),
        QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.addOption(paymentKeyOption);
    parser.process(app);

    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "zelvara_devserver: --port needs a number from 0 to 65535\n");
        return 2;
    }
    const QString fixtures = parser.value(fixturesOption);

    QString error;
    const auto pictures = Pictures::render(fixtures + QStringLiteral("/pictures.json"), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "zelvara_devserver: %s\n", qPrintable(error));
        return 1;
    }
    DevServer server(fixtures, pictures);
    if (!server.prepare(&error)) {
        std::fprintf(stderr, "zelvara_devserver: %s\n", qPrintable(error));
        return 1;
    }

    if (parser.isSet(paymentKeyOption)) {
        const std::optional<DemoPayment::KeyPair> key = DemoPayment::generate();
        if (!key) {
            std::fprintf(stderr, "zelvara_devserver: cannot make the demo payment key\n");
            return 1;
        }
        if (!DemoPayment::writePrivateKey(parser.value(paymentKeyOption), key->privatePem, &error)) {
            std::fprintf(stderr, "zelvara_devserver: %s\n", qPrintable(error));
            return 1;
        }
        server.setPaymentPublicKey(key->publicPem);
    }

    // Signals go to one waiting thread, which may call stop() safely; the
    // server's own threads inherit the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (server.bind(port) < 0) {
        std::fprintf(stderr, "zelvara_devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("Zelvara devserver listening on %s/ (fixtures: %s)\n", qPrintable(server.baseUrl()),
                qPrintable(fixtures));
    std::fflush(stdout);

    std::thread waiter([&server, &stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    const bool ran = server.run();
    // Wake the waiter when the server ended on its own.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ran ? 0 : 1;
}
