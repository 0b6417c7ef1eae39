#include "TestHome.h"
#include "TestRegistry.h"
#include "app/store/CurrentUser.h"
#include "shell/ZelvaraShell.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Config.h"
#include "platform/sys/Device.h"
#include "platform/sys/ExitStatus.h"
#include "platform/sys/LocalNotification.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/TabBarController.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <QFileInfo>
#include <vector>

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstring>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <map>
#include <string>

namespace zt {

namespace {

std::map<std::string, TestFactory> &registry()
{
    static std::map<std::string, TestFactory> tests;
    return tests;
}

QString &homePath()
{
    static QString path;
    return path;
}

std::vector<ResetHook> &resetHooks()
{
    static std::vector<ResetHook> hooks;
    return hooks;
}

} // namespace

int registerTest(const char *name, TestFactory factory)
{
    registry()[name] = std::move(factory);
    return 0;
}

QString testHome()
{
    return homePath();
}

void resetTestHome()
{
    // Shared device state first, so nothing still holds a file being removed.
    sys::UserDefaults::resetStandard();
    sys::Config::clearOverrides();
    sys::Config::reload();
    sys::Clock::reset();
    sys::Device::resetProfile();
    sys::NotificationCenter::instance()->cancelAll();
    // A delegate left by an earlier class must not hear this class's events.
    ui::Application::sharedApplication()->reset();
    ui::NavigationController::setIsPortrait(true);
    ui::TabBarController::setIsPortrait(true);

    const auto kinds
        = {QStandardPaths::AppDataLocation,     QStandardPaths::AppLocalDataLocation, QStandardPaths::CacheLocation,
           QStandardPaths::DocumentsLocation,   QStandardPaths::AppConfigLocation,    QStandardPaths::ConfigLocation,
           QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation};
    for (auto kind : kinds) {
        const QString path = QStandardPaths::writableLocation(kind);
        if (!path.isEmpty() && path.startsWith(homePath()))
            QDir(path).removeRecursively();
    }
    // The app's own shell, as main installs it (a test may swap in a fake),
    // and a current user read afresh from the emptied store.
    AppShell::install(std::make_shared<ZelvaraShell>());
    CurrentUser::reload();
    for (auto hook : resetHooks())
        hook();
}

void addResetHook(ResetHook hook)
{
    resetHooks().push_back(hook);
}

} // namespace zt

static int runTests(int argc, char **argv);

#if defined(__SANITIZE_ADDRESS__)
// Waits (at most 3 s) until no thread has ended for 100 ms: a QThread that
// was waited for may still be leaving the kernel, and the leak checker's
// tracer crashes on a thread that vanishes under it.
static void waitForThreadsToSettle()
{
    auto count
        = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    QElapsedTimer total;
    total.start();
    int last = count();
    QElapsedTimer steady;
    steady.start();
    while (steady.elapsed() < 100 && total.elapsed() < 3000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int now = count();
        if (now != last) {
            last = now;
            steady.restart();
        }
    }
}
#endif

int main(int argc, char **argv)
{
    // "tests_x --list-classes": the classes, one a line, for ctest to run
    // each on its own (tests/ListClasses.cmake).
    if (argc == 2 && std::strcmp(argv[1], "--list-classes") == 0) {
        for (const auto &entry : zt::registry())
            std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    // A fresh home before Qt reads any path, so no test sees the user's files.
    QTemporaryDir home(QDir::tempPath() + "/zelvara-test-XXXXXX");
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a temporary home\n");
        return 2;
    }
    zt::homePath() = home.path();
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/.runtime").toUtf8());
    QDir().mkpath(home.path() + "/.runtime");
    QFile::setPermissions(home.path() + "/.runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The tests run the app as on a phone, whose keyboard screens make room for.
    if (qEnvironmentVariableIsEmpty("ZELVARA_DEVICE_KEYBOARD"))
        qputenv("ZELVARA_DEVICE_KEYBOARD", "emulated");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);

    const int failed = runTests(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are looked for now, with the application gone and its threads
    // joined: at exit, threads still winding down can crash the checker.
    waitForThreadsToSettle();
    __lsan_do_leak_check();
#endif
    return failed == 0 ? 0 : 1;
}

static int runTests(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Zelvara");
    QApplication::setApplicationName("Zelvara");
    // Qt's own dialogs and menus speak Chinese, as the app's start makes them.
    ui::QtTranslations::install();

    // "tests_x ClassName [QtTest args]" runs one class; otherwise all of them.
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && zt::registry().count(args.at(1).toStdString())) {
        only = args.takeAt(1);
    }

    int failed = 0;
    for (auto &[name, factory] : zt::registry()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        zt::resetTestHome();
        QObject *test = factory();
        failed += QTest::qExec(test, args);
        delete test;
    }
    std::printf("%s: %d test class(es) failed\n", qPrintable(QFileInfo(args.value(0)).fileName()), failed);
    std::fflush(stdout);
    // A quit that cannot wait for a worker ends the process with it.
    sys::ExitStatus::set(failed == 0 ? 0 : 1);
    return failed;
}
