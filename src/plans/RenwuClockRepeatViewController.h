// The weekday picker of a reminder: the seven days from Sunday to Saturday,
// each with a tick a tap turns on or off. It edits its opener's weekday map
// in place and sends nothing.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QMap>
#include <QPointer>

#include <memory>

// Weekday flags by "day0" (Sunday) to "day6" (Saturday), shared by the
// reminder editor and this picker.
using DaysState = QMap<QString, bool>;

class RenwuClockRepeatViewController : public RootViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kSpacing = 10;
    static constexpr qreal kCellRowHeight = 44;
    static constexpr qreal kCellPaddingLeft = 12;
    enum Tag { BandTag = 10, NameTag, TickTag, TopLineTag, BottomLineTag };

    explicit RenwuClockRepeatViewController(QObject *parent = nullptr);
    ~RenwuClockRepeatViewController() override;

    // The opener's map, held, not copied; all seven keys filled.
    void setDaysState(const std::shared_ptr<DaysState> &daysState) { m_daysState = daysState; }
    std::shared_ptr<DaysState> daysState() const { return m_daysState; }

    // "周日" for 0 ... "周六" for 6, the empty text otherwise.
    static QString getDayName(int position);
    bool getIsSelectForDay(int position) const;

    void viewDidLoad() override;
    ui::TableView *dataTable() const { return m_dataTable.data(); }

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    std::shared_ptr<DaysState> m_daysState;
    QPointer<ui::TableView> m_dataTable;
};
