// Remote (push) notifications through the push vendor.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Notification types, combined as a mask (7: all three).
enum NotificationType {
    NotificationTypeBadge = 1,
    NotificationTypeSound = 2,
    NotificationTypeAlert = 4,
};

struct NotificationAction
{
    QString identifier;
    QString title;
    bool foreground = true; // activated in the foreground, else in the background
    bool authenticationRequired = false;
    bool destructive = false;
};

struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions; // for the default context
};

class PushService
{
public:
    virtual ~PushService();

    virtual void start(const QString &appKey, const QVariantMap &launchOptions) = 0;
    // Systems before 8.0: remote notifications of the given types.
    virtual void registerForRemoteNotificationTypes(int types) = 0;
    // From 8.0: together with user-notification settings and categories.
    virtual void registerForRemoteNotificationTypesWithCategories(int types,
                                                                  const QList<NotificationCategory> &categories)
        = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    // The raw device token the platform delivered.
    virtual void registerDeviceToken(const QByteArray &token) = 0;
    // A remote notification's payload, delivered while the app runs.
    virtual void handleRemoteNotification(const QVariantMap &payload) = 0;
};

class LocalPushService : public PushService
{
public:
    void start(const QString &appKey, const QVariantMap &launchOptions) override;
    void registerForRemoteNotificationTypes(int types) override;
    void registerForRemoteNotificationTypesWithCategories(int types,
                                                          const QList<NotificationCategory> &categories) override;
    void setLogEnabled(bool enabled) override;
    void registerDeviceToken(const QByteArray &token) override;
    void handleRemoteNotification(const QVariantMap &payload) override;

    QStringList calls() const { return m_calls; }

private:
    void record(const QString &call);
    QStringList m_calls;
};
