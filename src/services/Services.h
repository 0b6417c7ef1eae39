// The outside services the app talks to. Each is reached here; by default a
// local stand-in answers, and tests (or a build with vendor clients) install
// their own implementation.
//
//     auto fake = std::make_shared<zt::FakeAnalytics>();
//     Services::setAnalytics(fake);
//     ... Services::analytics()->event("myFindFriends"); ...
//     QCOMPARE(fake->events, QStringList{"myFindFriends"});
#pragma once

#include <memory>

class Analytics;
class ChatService;
class PaymentService;
class PushService;
class SocialService;

class Services
{
public:
    static Analytics *analytics();
    static PushService *push();
    static SocialService *social();
    static ChatService *chat();
    static PaymentService *payment();

    // Installs an implementation; null puts the local stand-in back.
    static void setAnalytics(std::shared_ptr<Analytics> service);
    static void setPush(std::shared_ptr<PushService> service);
    static void setSocial(std::shared_ptr<SocialService> service);
    static void setChat(std::shared_ptr<ChatService> service);
    static void setPayment(std::shared_ptr<PaymentService> service);

    // Every service back to a fresh local stand-in.
    static void resetAll();
};
