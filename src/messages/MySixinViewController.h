// The user's private conversations, page by page in the server's order: the
// other user's small avatar, name, the preview text and a relative time. A
// tap opens the conversation.
#pragma once

#include "messages/MessageListViewController.h"
#include "messages/SixinList.h"

class MySixinViewController : public MessageListViewController
{
    Q_OBJECT
public:
    enum Tag { RowTag = 10, AvatarTag = 11, NameTag = 12, PreviewTag = 13, TimeTag = 14, LineTag = 15 };
    static constexpr qreal kCellHeight = 66;

    explicit MySixinViewController(QObject *parent = nullptr);
    ~MySixinViewController() override;

    void viewDidLoad() override;

    const PagedList<SixinList> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const SixinList &item, const ui::IndexPath &indexPath);
    void openConversation(const SixinList &item, const ui::IndexPath &indexPath);

    PagedList<SixinList> m_list;
};
