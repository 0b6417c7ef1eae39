// The broadcasts of the service, page by page: cards with a picture, the
// summary and "阅读全文 >". A tap opens the broadcast's page.
#pragma once

#include "messages/MessageListViewController.h"
#include "messages/SystemMessage.h"

class GuangboViewController : public MessageListViewController
{
    Q_OBJECT
public:
    enum Tag {
        CardTag = 10,
        PictureTag = 11,
        SummaryTag = 12,
        FooterTag = 13,
        TopLineTag = 14,
        FooterLineTag = 15,
        BottomLineTag = 16
    };
    static constexpr qreal kCellMarginTop = 15;
    static constexpr qreal kCellPaddingLeft = 10;
    static constexpr qreal kCellHeight = 240;

    explicit GuangboViewController(QObject *parent = nullptr);
    ~GuangboViewController() override;

    void viewDidLoad() override;

    const PagedList<SystemMessage> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const SystemMessage &item, const ui::IndexPath &indexPath);
    void openBroadcast(const SystemMessage &item, const ui::IndexPath &indexPath);

    PagedList<SystemMessage> m_list;
};
