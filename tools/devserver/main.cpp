// zelvara_devserver [--port N] [--fixtures DIR] [--payment-key-file FILE] [--world FILE [--fresh]]
//
// Serves the main API, the fallback notice server and the shop server on
// http://127.0.0.1:N/ (default 8631; 0 picks a free port) for running the
// app by hand. Prints the address on its first line, then one line per
// request (method, path, status). Stops on SIGINT or SIGTERM. With
// --payment-key-file it makes a demo merchant key for this run and writes
// its private half to FILE, for the app's PAYMENT_KEY_FILE. With --world the
// run's world is kept in FILE and comes back at the next start with it
// (--fresh: from the fixtures again); without, it lives in memory only.
#include "DemoPayment.h"
#include "DevServer.h"
#include "Pictures.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

constexpr int kDefaultPort = 8631;

} // namespace

int main(int argc, char **argv)
{
    // Signals go to one waiting thread, which may call stop() safely. Blocked
    // before anything starts a thread (Qt's do), so every thread inherits the
    // mask and a stop always ends the run in order, the world's file closed.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit reached while the world's file grows is a failed
    // write, which the change's reply says, not the end of the server.
    std::signal(SIGXFSZ, SIG_IGN);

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
    QCommandLineOption worldOption(
        QStringLiteral("world"),
        QStringLiteral("Keep the world of the run in FILE (SQLite, owner-only) and take it up again at the next "
                       "start with it; without, the world lives in memory only."),
        QStringLiteral("FILE"));
    QCommandLineOption freshOption(
        QStringLiteral("fresh"), QStringLiteral("Forget the world kept in the --world file: start from the fixtures."));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.addOption(paymentKeyOption);
    parser.addOption(worldOption);
    parser.addOption(freshOption);
    parser.process(app);

    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "zelvara_devserver: --port needs a number from 0 to 65535\n");
        return 2;
    }
    const QString fixtures = parser.value(fixturesOption);

    QString error;
    const std::shared_ptr<Pictures::Book> pictures
        = Pictures::Book::load(fixtures + QStringLiteral("/pictures.json"), &error);
    if (!pictures) {
        std::fprintf(stderr, "zelvara_devserver: %s\n", qPrintable(error));
        return 1;
    }
    DevServer server(fixtures, pictures);
    if (!server.prepare(&error)) {
        std::fprintf(stderr, "zelvara_devserver: %s\n", qPrintable(error));
        return 1;
    }

    if (parser.isSet(worldOption) && !server.openWorld(parser.value(worldOption), parser.isSet(freshOption), &error)) {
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

    if (server.bind(port) < 0) {
        std::fprintf(stderr, "zelvara_devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("Zelvara devserver listening on %s/ (fixtures: %s)\n", qPrintable(server.baseUrl()),
                qPrintable(fixtures));
    std::fflush(stdout);

    // A stop asked for while the world is replayed ends the start there.
    std::atomic<bool> stopAsked{false};
    std::thread waiter([&server, &stopSignals, &stopAsked] {
        int received = 0;
        sigwait(&stopSignals, &received);
        stopAsked = true;
        server.stop();
    });
    server.replayWorld();
    const bool ran = stopAsked || server.run();
    // Wake the waiter when the server ended on its own.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ran ? 0 : 1;
}
