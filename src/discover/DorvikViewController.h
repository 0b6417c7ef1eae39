// The video show's list (Dorvik): the show's introduction with a button
// that plays the newest episode, above the episodes page by page. Opened
// from a dotted menu entry it clears the show's red point once per visit.
#pragma once

#include "discover/Dorvik.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"

#include <QPointer>

namespace ui {
class Button;
class View;
} // namespace ui

class DorvikViewController : public RootViewController
{
    Q_OBJECT
public:
    static inline const QString kNoticeName = QStringLiteral("Dorvik");
    static inline const QString kDetailTitle = QStringLiteral("详情");
    static constexpr qreal kCellHeight = 80;
    enum RowTag { RowTag = 10, ThumbTag = 11, TitleTag = 12, DateTag = 13, SummaryTag = 14, LineTag = 15 };

    explicit DorvikViewController(QObject *parent = nullptr);
    ~DorvikViewController() override;

    // Set by the opener when the show's entry carried a red dot.
    bool removeNotice() const { return m_removeNotice; }
    void setRemoveNotice(bool remove) { m_removeNotice = remove; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The introduction stands in for the empty-list tip.
    void showNoDataTips() override { }

    // "点击播放最新一期": the first episode of the list, or an alert.
    void handleButtonClickEvent();

    const PagedList<Dorvik> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }
    ui::View *introView() const { return m_intro; }
    ui::Button *playButton() const { return m_playButton; }

    // The introduction's text and its height at the screen's width.
    static QString summaryText();
    static qreal getFirstCellHeight(const QString &text);

private:
    ui::View *createIntro();
    ui::TableViewCell *cellFor(ui::TableView *table, const Dorvik &episode, const ui::IndexPath &indexPath);
    void openEpisode(const Dorvik &episode);
    void clearRedPoint();

    PagedList<Dorvik> m_list;
    bool m_removeNotice = false;
    QPointer<ui::View> m_intro;
    QPointer<ui::Button> m_playButton;
};
