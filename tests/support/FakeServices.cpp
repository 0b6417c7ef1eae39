/*
 * Holds the parts of the fakes that answer callbacks, and the set-up that puts the fakes in place.
 * Each install call hands a new fake to the shared registry and returns the same pointer, so a
 * test reads its records from the object the code under test calls. Pointing the clients at a
 * server writes the base addresses first and drops the shared clients after, so that clients made
 * next start from the new addresses.
 */
#include "FakeServices.h"

#include <QJsonObject>

#include "FakeServer.h"
#include "TestHome.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AFAppDotNetAPIClientUrgent.h"
#include "app/server/AFAppDotNetAPIClientWithPelmor.h"
#include "app/server/AppConfiguration.h"
#include "platform/sys/Config.h"
#include "services/Services.h"

#include <QTimer>

namespace zt {

void FakeSocialService::login(const QString &platformName, QObject *presenter, LoginBlock block)
{
    logins << platformName;
    calls << "login";
    // A login without a callback is recorded but not queued, so it cannot use up an answer meant
    // for another.
    if (!block)
        return;
    // The flag tells "no presenter given" from "presenter destroyed", since the QPointer is null
    // in both cases: the first still gets its answer, the second doesn't.
    m_waiting.append({presenter, presenter != nullptr, std::move(block)});
    if (answerLoginsAtOnce) {
        // Copied now, so changing loginResponseCode before the timer fires affects only later
        // logins.
        const int code = loginResponseCode;
        QTimer::singleShot(0, this, [this, code] { answerLogin(code); });
    }
}

bool FakeSocialService::answerLogin(int responseCode)
{
    if (m_waiting.isEmpty())
        return false;
    const PendingLogin pending = m_waiting.takeFirst();
    if (!pending.guarded || pending.presenter)
        pending.block(responseCode);
    // True means a login left the queue, even if its presenter had gone and the callback was
    // skipped.
    return true;
}

void FakePaymentService::finishOrder(int index, const QVariantMap &result)
{
    // The order stays in the list, so later indexes don't shift; `index` must be in range.
    const Order &order = orders.at(index);
    if (order.block && (!order.guarded || order.context))
        order.block(result);
}

void FakePaymentService::answerUrl(const char *call, const QUrl &url, const ResultBlock &block)
{
    handledUrls << url;
    calls << QString::fromLatin1(call);
    // Checking contains() lets an empty map set by the test still count as an answer.
    if (block && urlResults.contains(url))
        block(urlResults.value(url));
}

std::shared_ptr<FakeAnalytics> FakeServices::installAnalytics()
{
    auto fake = std::make_shared<FakeAnalytics>();
    Services::setAnalytics(fake);
    return fake;
}

std::shared_ptr<FakePushService> FakeServices::installPush()
{
    auto fake = std::make_shared<FakePushService>();
    Services::setPush(fake);
    return fake;
}

std::shared_ptr<FakeSocialService> FakeServices::installSocial()
{
    auto fake = std::make_shared<FakeSocialService>();
    Services::setSocial(fake);
    return fake;
}

std::shared_ptr<FakeChatService> FakeServices::installChat()
{
    auto fake = std::make_shared<FakeChatService>();
    Services::setChat(fake);
    return fake;
}

std::shared_ptr<FakePaymentService> FakeServices::installPayment()
{
    auto fake = std::make_shared<FakePaymentService>();
    Services::setPayment(fake);
    return fake;
}

void FakePhotoPicker::pick(Source source, QObject *presenter, int width, PickBlock block)
{
    picks << source;
    widths << width;
    QPointer<QObject> guard(presenter);
    QTimer::singleShot(0, this, [this, guard, block = std::move(block)] {
        // Unlike a login, a pick with a null presenter gets no answer. `picture` is read when the
        // timer fires, so a test may set it after the pick.
        if (guard && block)
            block(picture.isNull() ? std::nullopt : std::optional<QImage>(picture));
    });
}

std::shared_ptr<FakePhotoPicker> FakeServices::installPhotoPicker()
{
    auto fake = std::make_shared<FakePhotoPicker>();
    PhotoPicker::setShared(fake);
    return fake;
}

void FakeServices::useServers(const FakeServer &api, const FakeServer &notice, const FakeServer &shop)
{
    sys::Config::setOverride(AppConfiguration::kApiBase, api.baseUrl().toString());
    sys::Config::setOverride(AppConfiguration::kNoticeBase, notice.baseUrl().toString());
    sys::Config::setOverride(AppConfiguration::kShopBase, shop.baseUrl().toString());
    AFAppDotNetAPIClient::resetSharedClient();
    AFAppDotNetAPIClientUrgent::resetSharedClient();
    AFAppDotNetAPIClientWithPelmor::resetSharedClient();
}

void FakeServices::useServer(const FakeServer &server)
{
    useServers(server, server, server);
}

std::unique_ptr<FakeServer> FakeServices::serve()
{
    auto server = std::make_unique<FakeServer>();
    // Entering the main tabs asks for the task home's figures; an empty home
    // keeps tests that don't look at it away from its error display (a
    // test's own route for it wins).
    server->json("GET", QStringLiteral("/api/Mobile_Home"),
                 QJsonObject{{QStringLiteral("Result"), true}, {QStringLiteral("Content"), QJsonObject()}});
    useServer(*server);
    // The overrides hold only the address, so the caller must keep the server alive while requests
    // need answers.
    return server;
}

void FakeServices::reset()
{
    AFAppDotNetAPIClient::resetSharedClient();
    AFAppDotNetAPIClientUrgent::resetSharedClient();
    AFAppDotNetAPIClientWithPelmor::resetSharedClient();
    Services::resetAll();
    PhotoPicker::setShared(nullptr);
}

namespace {

// Every test class starts with fresh shared clients and the local stand-ins.
const bool registered = [] {
    // Runs during static initialization; the constant exists only to make that call happen.
    addResetHook(&FakeServices::reset);
    return true;
}();

} // namespace

} // namespace zt
