// Customer-service chat through the chat vendor's client.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace ui {
class ViewController;
}

class ChatService
{
public:
    virtual ~ChatService();

    // Once at launch, with the chat application key.
    virtual void start(const QString &appKey) = 0;
    // The user's details: "realName", "appUserName", "appUserId".
    virtual void setUserInfo(const QVariantMap &info) = 0;
    virtual QVariantMap userInfo() const = 0;
    // A new chat screen for the caller to push (titled; the caller owns it
    // once pushed). Without a vendor client: a screen saying so.
    virtual ui::ViewController *chatViewController();
};

class LocalChatService : public ChatService
{
public:
    void start(const QString &appKey) override;
    void setUserInfo(const QVariantMap &info) override;
    QVariantMap userInfo() const override { return m_userInfo; }

    bool isStarted() const { return m_started; }
    QStringList calls() const { return m_calls; }

private:
    void record(const QString &call);
    bool m_started = false;
    QVariantMap m_userInfo;
    QStringList m_calls;
};
