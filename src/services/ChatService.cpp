#include "ChatService.h"

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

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

ui::ViewController *ChatService::chatViewController()
{
    auto *screen = new ui::ViewController;
    screen->setTitle(QStringLiteral("在线客服"));
    ui::View *view = screen->view();
    view->setBackgroundColor(Qt::white);
    auto *label = new ui::Label(QRectF(20, 40, 280, 60));
    label->setText(QStringLiteral("客服暂时不在线，请稍后再试。"));
    label->setNumberOfLines(0);
    view->addSubview(label);
    return screen;
}
