/*
 * Answers push calls locally by turning each one into a short text line; nothing here contacts a
 * push vendor. The overrides build their line and pass it to record, which keeps it for calls()
 * and writes it to the debug log. Launch options, tokens and payloads are reduced to a count, a
 * length and key names, so their values stay out of both.
 */
#include "PushService.h"

#include "ServicesLog.h"

PushService::~PushService() = default;

void LocalPushService::record(const QString &call)
{
    // Caps the list at 1000 entries: the 1001st call drops the oldest before it is added.
    if (m_calls.size() >= 1000)
        m_calls.removeFirst();
    m_calls.append(call);
    qCDebug(lcServices).noquote() << "push:" << call;
}

void LocalPushService::start(const QString &appKey, const QVariantMap &launchOptions)
{
    Q_UNUSED(appKey)
    record(QStringLiteral("start options=%1").arg(launchOptions.size()));
}

void LocalPushService::registerForRemoteNotificationTypes(int types)
{
    record(QStringLiteral("register types=%1").arg(types));
}

void LocalPushService::registerForRemoteNotificationTypesWithCategories(int types,
                                                                        const QList<NotificationCategory> &categories)
{
    QStringList names;
    for (const NotificationCategory &category : categories)
        names.append(category.identifier);
    record(QStringLiteral("register types=%1 categories=%2").arg(types).arg(names.join(QLatin1Char(','))));
}

void LocalPushService::setLogEnabled(bool enabled)
{
    record(QStringLiteral("log %1").arg(enabled ? "on" : "off"));
}

void LocalPushService::registerDeviceToken(const QByteArray &token)
{
    // The token identifies the device to the push vendor: its length only.
    record(QStringLiteral("device token (%1 bytes)").arg(token.size()));
}

void LocalPushService::handleRemoteNotification(const QVariantMap &payload)
{
    record(QStringLiteral("notification keys=%1").arg(payload.keys().join(QLatin1Char(','))));
}
