// Who liked the user's circle posts, page by page: the liker's avatar, name
// and time, the like's one line, and the liked post in a block. The block
// opens the post, the avatar the liker's space.
#pragma once

#include "messages/AtAndLikeMessage.h"
#include "messages/MessageListViewController.h"

class MyZanViewController : public MessageListViewController
{
    Q_OBJECT
public:
    enum Tag {
        CardTag = 10,
        InnerTag = 11,
        LikeTextTag = 15,
        BlockTag = 16,
        BlockAuthorTag = 17,
        BlockTextTag = 18,
        BlockButtonTag = 19,
        TopLineTag = 20,
        BottomLineTag = 21
    };
    static constexpr qreal kCellMarginTop = 10;
    static constexpr qreal kCellPaddingLeft = 10;
    static constexpr qreal kCellHeight = 175;

    explicit MyZanViewController(QObject *parent = nullptr);
    ~MyZanViewController() override;

    void viewDidLoad() override;

    const PagedList<AtAndLikeMessage> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

    void handleFaceButtonClickEvent(QWidget *sender);
    void handleUsingBtnClickEvent(QWidget *sender);

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const AtAndLikeMessage &item, const ui::IndexPath &indexPath);

    PagedList<AtAndLikeMessage> m_list;
};
