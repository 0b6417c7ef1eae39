// The base of the message centre's four lists: it holds the flag the centre
// sets when the entry showed an unread badge, refreshes the user state after
// a page arrived until one refresh has succeeded (so the centre's counts are
// rebuilt from the server's), and gives the lists the page loader, table,
// cell and row-height pieces they have in common.
#pragma once

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

class MessageListViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit MessageListViewController(QObject *parent = nullptr);
    ~MessageListViewController() override;

    bool updateUserState() const { return m_updateUserState; }
    void setUpdateUserState(bool update) { m_updateUserState = update; }

protected:
    template <class T> using ListOperation = void (*)(const QVariantMap &, QObject *, ApiRequest::ListBlock<T>);

    // The loader of a list: {"page": n} through `operation`, then one
    // user-state refresh when asked and the page came.
    template <class T> typename PagedList<T>::PageLoader pageLoader(ListOperation<T> operation)
    {
        return [this, operation](int page, typename PagedList<T>::PageBlock block) {
            operation({{QStringLiteral("page"), page}}, this,
                      [this, block = std::move(block)](const std::optional<QList<T>> &list, const net::Error &error) {
                          block(list, error);
                          if (!error)
                              refreshUserStateIfAsked();
                      });
        };
    }
    // The record of the row holding `sender` (a control inside a cell).
    template <class T> static const T *itemOf(const PagedList<T> &list, QWidget *sender)
    {
        const int row = rowOf(sender, list.tableView());
        return row >= 0 && row < list.dataList().size() ? &list.dataList().at(row) : nullptr;
    }

    // Call after a page arrived: one user-state refresh while the flag is set.
    void refreshUserStateIfAsked();
    // The list's table, full width and the screen's usable height.
    ui::TableView *makeTable();
    // Puts the list in a new table and asks for page 1.
    void startList(PagedListCore &list);
    // A row's cell "cellIdentifier", dequeued or made, tagged with its row,
    // transparent.
    static ui::TableViewCell *reusableCell(ui::TableView *table, const ui::IndexPath &indexPath,
                                           ui::TableViewCellSelectionStyle selection);
    // A card row's height: the card and the gap above it, and for the last
    // row the same gap below it too.
    static qreal cardRowHeight(qreal cardHeight, qreal gap, int row, qsizetype count);

private:
    // The row of the cell holding `sender`, or -1.
    static int rowOf(QWidget *sender, ui::TableView *table);

    bool m_updateUserState = false;
    bool m_refreshing = false;
};
