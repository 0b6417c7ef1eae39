// The base of the diary screens a day opens to change it (the pickers and
// the record editors): it remembers whether something was saved and tells
// its opener once, when it is left by the back item or the drag-back
// gesture, or at once when a save closes it.
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/net/Error.h"
#include "platform/ui/DelegatePointer.h"

#include <functional>

class DiaryChildScreen : public RootViewController,
                         public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    explicit DiaryChildScreen(QObject *parent = nullptr) : RootViewController(parent) { }

    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    bool backRefresh() const { return m_backRefresh; }

    // A screen opened from here saved: only noted, so several entries can
    // be added before the opener reloads once.
    bool reloadTheData(bool flag) override;
    bool handleLeftItemClickEvent(QObject *sender) override;
    void viewWillDisappear(bool animated) override;

protected:
    // Sends a change through `send` (which passes the block to a record's
    // class operation with this screen as context): the HUD while it runs,
    // the error shown on failure, `success` otherwise.
    void change(const std::function<void(std::function<void(const net::Error &)>)> &send,
                std::function<void()> success);
    // A save, change or deletion succeeded: the tip, the opener told YES,
    // and the screen closes.
    void closeAfterSaving(const QString &tip);

    // The confirmation of a deletion ("确定" is button 1), tagged; answers
    // come to alertViewClickedButtonAtIndex.
    void askToDelete(int tag);

private:
    void tellOpener();

    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
};
