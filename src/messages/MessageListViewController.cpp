/*
 * Holds what the message lists share: the guarded refresh of the user state, the table set-up and
 * the reusable cell. The refresh uses two flags, one for a refresh still wanted and one for a
 * refresh under way, and a list page that arrives is what sets it off.
 */
#include "messages/MessageListViewController.h"

#include "app/store/CurrentUser.h"
#include "app/util/Function.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

MessageListViewController::MessageListViewController(QObject *parent) : RootViewController(parent) { }

MessageListViewController::~MessageListViewController() = default;

void MessageListViewController::refreshUserStateIfAsked()
{
    // Pages can arrive in quick succession; the second flag keeps them from starting a refresh
    // while one is still open.
    if (!m_updateUserState || m_refreshing)
        return;
    m_refreshing = true;
    updateLatestUserStateWithBlock([this](bool succeeded) {
        m_refreshing = false;
        // A failed refresh leaves the wish standing, so the next page that arrives tries again.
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
    return addScreenTable(true);
}

void MessageListViewController::startList(PagedListCore &list)
{
    // The table has to be attached before the load, so that the arriving rows have a place to
    // appear.
    list.attach(makeTable());
    list.reloadData();
}

ui::TableViewCell *MessageListViewController::reusableCell(ui::TableView *table, const ui::IndexPath &indexPath,
                                                           ui::TableViewCellSelectionStyle selection)
{
    const QString identifier = QStringLiteral("cellIdentifier");
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, identifier);
    // Set on reused cells too, since they carry the row of their last use.
    cell->setTag(indexPath.row);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(selection);
    return cell;
}

qreal MessageListViewController::cardRowHeight(qreal cardHeight, qreal gap, int row, qsizetype count)
{
    return cardHeight + gap * (row == count - 1 ? 2 : 1);
}

int MessageListViewController::rowOf(QWidget *sender, ui::TableView *table)
{
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(sender, table);
    // An invalid path, for a control that lies in no cell of this table, becomes -1, which itemOf
    // turns into a null record.
    return indexPath.isValid() ? indexPath.row : -1;
}
