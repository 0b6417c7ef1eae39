#include "Services.h"

#include "Analytics.h"
#include "ChatService.h"
#include "PaymentService.h"
#include "PushService.h"
#include "SocialService.h"

namespace {

struct Registry
{
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<PushService> push;
    std::shared_ptr<SocialService> social;
    std::shared_ptr<ChatService> chat;
    std::shared_ptr<PaymentService> payment;
};

Registry &registry()
{
    static Registry r;
    return r;
}

template <class Interface, class Local> Interface *orLocal(std::shared_ptr<Interface> &slot)
{
    // An empty slot means nothing is installed: after setPush(nullptr), the next push() makes a
    // new LocalPushService with an empty call list.
    if (!slot)
        slot = std::make_shared<Local>();
    return slot.get();
}

} // namespace

Analytics *Services::analytics()
{
    return orLocal<Analytics, LocalAnalytics>(registry().analytics);
}
PushService *Services::push()
{
    return orLocal<PushService, LocalPushService>(registry().push);
}
SocialService *Services::social()
{
    return orLocal<SocialService, LocalSocialService>(registry().social);
}
ChatService *Services::chat()
{
    return orLocal<ChatService, LocalChatService>(registry().chat);
}
PaymentService *Services::payment()
{
    return orLocal<PaymentService, LocalPaymentService>(registry().payment);
}

void Services::setAnalytics(std::shared_ptr<Analytics> service)
{
    registry().analytics = std::move(service);
}
void Services::setPush(std::shared_ptr<PushService> service)
{
    registry().push = std::move(service);
}
void Services::setSocial(std::shared_ptr<SocialService> service)
{
    registry().social = std::move(service);
}
void Services::setChat(std::shared_ptr<ChatService> service)
{
    registry().chat = std::move(service);
}
void Services::setPayment(std::shared_ptr<PaymentService> service)
{
    registry().payment = std::move(service);
}

void Services::resetAll()
{
    registry() = Registry();
}
