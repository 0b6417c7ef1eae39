#include "ChatService.h"

#include "ServicesLog.h"

ChatService::~ChatService() = default;

void LocalChatService::record(const QString &call)
{
    m_calls.append(call);
    qCDebug(lcServices).noquote() << "chat:" << call;
}

void LocalChatService::start(const QString &appKey)
{
    Q_UNUSED(appKey)
    m_started = true;
    record(QStringLiteral("start"));
}

void LocalChatService::setUserInfo(const QVariantMap &info)
{
    m_userInfo = info;
    record(QStringLiteral("user info keys=%1").arg(info.keys().join(QLatin1Char(','))));
}
