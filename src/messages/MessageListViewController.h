// The base of the message centre's four lists: it holds the flag the centre
// sets when the entry showed an unread badge, and refreshes the user state
// after a page arrived until one refresh has succeeded (so the centre's
// counts are rebuilt from the server's).
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

class MessageListViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit MessageListViewController(QObject *parent = nullptr);
    ~MessageListViewController() override;

    bool updateUserState() const { return m_updateUserState; }
    void setUpdateUserState(bool update) { m_updateUserState = update; }

protected:
    // Call after a page arrived: one user-state refresh while the flag is set.
    void refreshUserStateIfAsked();
    // The list's table, full width and the screen's usable height.
    ui::TableView *makeTable();

private:
    bool m_updateUserState = false;
    bool m_refreshing = false;
};
