#include "messages/MessageListViewController.h"

#include "app/store/CurrentUser.h"
#include "app/util/Function.h"

#include "platform/ui/TableView.h"

MessageListViewController::MessageListViewController(QObject *parent) : RootViewController(parent) { }

MessageListViewController::~MessageListViewController() = default;

void MessageListViewController::refreshUserStateIfAsked()
{
    if (!m_updateUserState || m_refreshing)
        return;
    m_refreshing = true;
    updateLatestUserStateWithBlock([this](bool succeeded) {
        m_refreshing = false;
        if (succeeded)
            m_updateUserState = false;
    });
    // Without a ticket the refresh never answers: nothing is under way then.
    if (!CurrentUser::hasTicket())
        m_refreshing = false;
}

ui::TableView *MessageListViewController::makeTable()
{
    view()->setBackgroundColor(Function::getColorForRootBg());
    auto *table = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this)),
                                    ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setAlwaysBounceVertical(true);
    view()->addSubview(table);
    return table;
}
