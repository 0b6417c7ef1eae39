#include "Analytics.h"

#include "ServicesLog.h"

Analytics::~Analytics() = default;

void Analytics::eventAttributes(const QString &eventId, const QVariantMap &)
{
    event(eventId);
}

void LocalAnalytics::record(const QString &call)
{
    // A long run logs a page per screen change; keep the record bounded.
    if (m_calls.size() >= 1000)
        m_calls.removeFirst();
    m_calls.append(call);
    qCDebug(lcServices).noquote() << "analytics:" << call;
}

void LocalAnalytics::setEncryptEnabled(bool enabled)
{
    record(QStringLiteral("encrypt %1").arg(enabled ? "on" : "off"));
}

void LocalAnalytics::start(const QString &appKey, int reportPolicy, const QString &channel)
{
    Q_UNUSED(appKey) // a key is not for the log
    record(QStringLiteral("start policy=%1 channel=%2").arg(reportPolicy).arg(channel));
}

void LocalAnalytics::beginLogPageView(const QString &page)
{
    record(QStringLiteral("begin %1").arg(page));
}

void LocalAnalytics::endLogPageView(const QString &page)
{
    record(QStringLiteral("end %1").arg(page));
}

void LocalAnalytics::event(const QString &eventId)
{
    record(QStringLiteral("event %1").arg(eventId));
}

void LocalAnalytics::eventAttributes(const QString &eventId, const QVariantMap &attributes)
{
    QStringList pairs;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + it.value().toString();
    record(QStringLiteral("event %1 %2").arg(eventId, pairs.join(QLatin1Char(' '))));
}
