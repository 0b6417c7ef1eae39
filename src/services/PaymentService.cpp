#include "PaymentService.h"

#include "ServicesLog.h"
#include "platform/Guard.h"

#include <QTimer>
#include <QUrlQuery>

PaymentService::~PaymentService() = default;

void LocalPaymentService::record(const QString &call)
{
    m_calls.append(call);
    qCDebug(lcServices).noquote() << "payment:" << call;
}

QVariantMap LocalPaymentService::resultFromUrl(const QUrl &url)
{
    QVariantMap result;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items)
        result.insert(item.first, item.second);
    return result;
}

void LocalPaymentService::payOrder(const QString &signedOrder, const QString &appScheme, QObject *context,
                                   ResultBlock block)
{
    record(QStringLiteral("pay order (%1 characters) scheme=%2").arg(signedOrder.size()).arg(appScheme));
    if (!block)
        return;
    QTimer::singleShot(0, platform::guard(context, [block]() {
                           block(QVariantMap{{QStringLiteral("resultStatus"), kCancelledStatus},
                                             {QStringLiteral("result"), QString()},
                                             {QStringLiteral("memo"), QStringLiteral("no payment app")}});
                       }));
}

void LocalPaymentService::handleOrderResultUrl(const QUrl &url, ResultBlock standby)
{
    const QVariantMap result = resultFromUrl(url);
    record(QStringLiteral("order result status=%1").arg(result.value(QStringLiteral("resultStatus")).toString()));
    if (standby)
        standby(result);
}

void LocalPaymentService::handleAuthV2ResultUrl(const QUrl &url, ResultBlock block)
{
    const QVariantMap result = resultFromUrl(url);
    record(QStringLiteral("auth v2 result status=%1").arg(result.value(QStringLiteral("resultStatus")).toString()));
    if (block)
        block(result);
}

void LocalPaymentService::handleAuthResultUrl(const QUrl &url, ResultBlock block)
{
    const QVariantMap result = resultFromUrl(url);
    record(QStringLiteral("auth result keys=%1").arg(result.keys().join(QLatin1Char(','))));
    if (block)
        block(result);
}
