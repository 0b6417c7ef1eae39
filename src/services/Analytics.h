// Usage statistics and crash reports. Nothing is read back, no call waits,
// and failures are never shown.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Analytics
{
public:
    virtual ~Analytics();

    // Report encryption, switched on before start.
    virtual void setEncryptEnabled(bool enabled) = 0;
    // Once at launch: the application key, report policy 1, channel "App Store".
    virtual void start(const QString &appKey, int reportPolicy, const QString &channel) = 0;
    // Every screen begins "PageOne" when it comes on screen and ends it when it leaves.
    virtual void beginLogPageView(const QString &page) = 0;
    virtual void endLogPageView(const QString &page) = 0;
    // One named event per user action, without attributes.
    virtual void event(const QString &eventId) = 0;
    // The few events that carry attributes (the shop's "purchase" with its
    // "type"); a client without attribute support logs the bare event.
    virtual void eventAttributes(const QString &eventId, const QVariantMap &attributes);
};

// Stand-in used when no vendor client is configured: records what it was
// asked (keys left out) and logs at debug level.
class LocalAnalytics : public Analytics
{
public:
    void setEncryptEnabled(bool enabled) override;
    void start(const QString &appKey, int reportPolicy, const QString &channel) override;
    void beginLogPageView(const QString &page) override;
    void endLogPageView(const QString &page) override;
    void event(const QString &eventId) override;
    void eventAttributes(const QString &eventId, const QVariantMap &attributes) override;

    // "start policy=1 channel=App Store", "begin PageOne", "event myFindFriends", "event purchase type=pelmorPay" ...
    QStringList calls() const { return m_calls; }

private:
    void record(const QString &call);
    QStringList m_calls;
};
