/*
 * Carries the news of a saved change back to the opener, by way of one flag and a call of the
 * opener's reloadTheData. The back item and the drag-back report whatever the flag holds, even
 * false, while a finished save reports true and then pops the screen.
 */
#include "diary/DiaryChildScreen.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

bool DiaryChildScreen::reloadTheData(bool flag)
{
    // A false does not clear an earlier true: one saved entry among several is enough to refresh
    // the opener.
    if (flag)
        m_backRefresh = true;
    return true;
}

void DiaryChildScreen::tellOpener()
{
    if (ReloadTheDataDelegate *opener = m_delegateReload.get())
        opener->reloadTheData(m_backRefresh);
}

bool DiaryChildScreen::handleLeftItemClickEvent(QObject *)
{
    tellOpener();
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
    return true;
}

void DiaryChildScreen::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // The view also disappears when another screen covers it or after the back item has reported;
    // only the drag still has to tell the opener.
    if (isLeavingByDragBack())
        tellOpener();
}

void DiaryChildScreen::change(const std::function<void(std::function<void(const net::Error &)>)> &send,
                              std::function<void()> success)
{
    showHud();
    // The success block is moved into the capture because the answer can arrive after this method
    // has returned.
    send([this, success = std::move(success)](const net::Error &error) {
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        if (success)
            success();
    });
}

void DiaryChildScreen::closeAfterSaving(const QString &tip)
{
    successTipsWithText(tip);
    m_backRefresh = true;
    if (ReloadTheDataDelegate *opener = m_delegateReload.get())
        opener->reloadTheData(true);
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
}

void DiaryChildScreen::askToDelete(int tag)
{
    auto *alert = new ui::AlertView(QStringLiteral("确定要删除这条记录吗？"), QStringLiteral("此操作不可恢复"), this,
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
    // The tag lets the answer handler tell which deletion was asked about.
    alert->setTag(tag);
    alert->show();
}
