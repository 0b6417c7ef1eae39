// The methods ("stages") of one method category: a row per method with its
// picture, name, length in days, number of users and three star ratings,
// under a header with the category. A row opens the method's page, where a
// plan is started. The first visits show two tips over the whole window.
#pragma once

#include "plans/FitnessWay.h"
#include "plans/FitnessWayCategorie.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>

namespace ui {
class View;
}

class RenwuFangfaSelectViewController : public RootViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 100;
    static constexpr qreal kSectionHeight = 50;
    enum Tag {
        PanelTag = 10,
        PictureTag,
        NameTag,
        CalendarTag,
        DaysTag,
        PersonTag,
        UsersTag,
        ArrowTag,
        EffectLabelTag,
        EffectStarsTag,
        DifficultyLabelTag = 23,
        DifficultyStarsTag,
        HealthLabelTag = 28,
        HealthStarsTag,
        TopLineTag = 33,
        BottomLineTag,
        RatingLineTag,
    };
    static inline const QString kTip1Text
        = QStringLiteral("不同的减肥方法，我们还细分出不同的减肥阶段可供您选择哦，快看看吧。");
    static inline const QString kTip2Text = QStringLiteral("阶段有对应的评分供您参考");

    explicit RenwuFangfaSelectViewController(QObject *parent = nullptr);
    ~RenwuFangfaSelectViewController() override;

    // Sent as "fitnessWayCategoryId" for the category's methods.
    int fitnessWayCategoryId() const { return m_fitnessWayCategoryId; }
    void setFitnessWayCategoryId(int id) { m_fitnessWayCategoryId = id; }
    // Its title and picture head the list.
    const FitnessWayCategorie &fitnessWayCategorie() const { return m_fitnessWayCategorie; }
    void setFitnessWayCategorie(const FitnessWayCategorie &categorie) { m_fitnessWayCategorie = categorie; }
    // A plan is running: starting a method first asks to replace it.
    bool haveFitnessWay() const { return m_haveFitnessWay; }
    void setHaveFitnessWay(bool have) { m_haveFitnessWay = have; }
    // View-only mode, handed on to the method's page.
    bool isChaKan() const { return m_isChaKan; }
    void setIsChaKan(bool chaKan) { m_isChaKan = chaKan; }

    void viewDidLoad() override;

    const QList<FitnessWay> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView.data(); }
    // The tip shown, if any, and which one (1 or 2; 0 for none).
    ui::View *rookieTipsRootView() const { return m_rookieTipsRootView.data(); }
    int shownTip() const { return m_rookieTipsRootView ? m_shownTip : 0; }
    void handleTips1ClickEvent();
    void handleTips2ClickEvent();

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void getData();
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);
    void showTipsIfNeeded();
    void rookieTips1();
    // `afterTip1`: shown in the place of tip 1 that her tap just closed, so it
    // lets every tap through instead of only those on the row it shows.
    void rookieTips2(bool afterTip1 = false);
    ui::View *newTipOverlay(const QColor &background);
    void removeTip();

    int m_fitnessWayCategoryId = 0;
    FitnessWayCategorie m_fitnessWayCategorie;
    bool m_haveFitnessWay = false;
    bool m_isChaKan = false;
    QList<FitnessWay> m_dataList;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_rookieTipsRootView;
    int m_shownTip = 0;
};
