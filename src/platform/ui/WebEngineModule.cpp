#include "WebEngineModule.h"

#include "platform/sys/HandOff.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QOpenGLContext>
#include <QPointer>
#include <QSurfaceFormat>

#include <private/qopenglcontext_p.h>

#include <dlfcn.h>

#include <thread>
#include <utility>

#ifndef ZELVARA_WEB_MODULE
#define ZELVARA_WEB_MODULE ""
#endif

namespace ui {

namespace {

enum class State { Closed, Opening, Open, Failed };

struct Waiter
{
    QPointer<QObject> context;
    std::function<void(const WebEngineApi *)> then;
};

State g_state = State::Closed;
const WebEngineApi *g_api = nullptr;
QString g_failure;
QList<Waiter> g_waiters;
QtMessageHandler g_previousHandler = nullptr;

// The engine's library, loaded into an application already running, would
// say once that it was "initialized from a plugin" had no shared GL context
// been given (shareGlContext): should that come, the line alone is dropped
// while the module opens.
void openingMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

// Beside the library (or program) this code is in, then where the build put it.
QStringList candidates()
{
    QStringList paths;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&candidates), &info) && info.dli_fname)
        paths << QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
                     + QStringLiteral("/libzelvara-web.so");
    const QString built = QString::fromLocal8Bit(ZELVARA_WEB_MODULE);
    if (!built.isEmpty())
        paths << built;
    return paths;
}

void opened(const WebEngineApi *api, const QString &failure)
{
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
    g_api = api;
    g_failure = failure;
    g_state = api ? State::Open : State::Failed;
    if (!api)
        qWarning("web pages cannot be shown: %s", qPrintable(failure));
    const QList<Waiter> waiters = std::exchange(g_waiters, {});
    for (const Waiter &waiter : waiters)
        if (waiter.context)
            waiter.then(api);
}

// The engine reads the format of the application's shared GL context when
// it starts, and an application that links it has one made before it
// begins; one that opens it later (this one) gives it one here. Pages draw
// in software, so the engine never draws with it: the context is never
// created (creating one held the screen's thread up to 2 s on an X server).
void shareGlContext()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    qt_gl_set_global_share_context(context);
}

void open()
{
    g_state = State::Opening;
    shareGlContext();
    g_previousHandler = qInstallMessageHandler(openingMessages);
    const QStringList paths = candidates();
    std::thread([paths] {
        const WebEngineApi *api = nullptr;
        QString failure;
        for (const QString &path : paths) {
            if (!QFileInfo::exists(path))
                continue;
            void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                failure = QString::fromLocal8Bit(dlerror());
                continue;
            }
            auto entry = reinterpret_cast<ZelvaraWebEngineEntry>(dlsym(handle, ZELVARA_WEB_ENGINE_ENTRY));
            api = entry ? entry() : nullptr;
            if (api)
                break;
            failure = path + QStringLiteral(": no entry point");
        }
        if (!api && failure.isEmpty())
            failure = QStringLiteral("libzelvara-web.so not found");
        // What the library's loading wrote is the screen's thread's to read.
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  sys::handedOff([api, failure] { opened(api, failure); }), Qt::QueuedConnection);
    }).detach();
}

} // namespace

void WebEngineModule::whenOpen(QObject *context, std::function<void(const WebEngineApi *)> then)
{
    switch (g_state) {
    case State::Open:
    case State::Failed:
        then(g_api);
        return;
    case State::Closed:
        g_waiters.append({context, std::move(then)});
        open();
        return;
    case State::Opening:
        g_waiters.append({context, std::move(then)});
        return;
    }
}

const WebEngineApi *WebEngineModule::api()
{
    return g_api;
}

bool WebEngineModule::isEngineStarted()
{
    return g_api && g_api->isStarted();
}

QString WebEngineModule::failure()
{
    return g_failure;
}

} // namespace ui
