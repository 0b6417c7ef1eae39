// A diary chart in landscape: the kilocalories eaten (or burnt by sport)
// per recent day as a line over the days. It asks for its points once when
// loaded, draws them (or the empty state), shares a snapshot of itself, and
// holds the app in landscape from each appearance to the next disappearance.
#pragma once

#include "diary/DiaryChart.h"

#include "app/screens/RootViewController.h"
#include "app/screens/RootViewDelegate.h"

#include "platform/ui/LineGraphView.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

class DiaryChartViewController : public RootViewController,
                                 public RootViewDelegate
{
    Q_OBJECT
public:
    // The delay after a return to the foreground before landscape is set again.
    static constexpr int kForegroundDelayMs = 500;

    ~DiaryChartViewController() override;

    DiaryChart::Kind kind() const { return m_kind; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    void loadData();
    void share();
    bool appWillEnterForegroundNotificationMethod() override;
    void timeoutEvent();

    // The points of the reply (none before it) and what is drawn.
    const std::optional<QList<WeightChart>> &dataList() const { return m_dataList; }
    ui::LineGraphView *graphView() const { return m_graphView.data(); }
    ui::View *noDataView() const { return m_noDataView.data(); }
    bool isShown() const { return m_shown; }

protected:
    DiaryChartViewController(DiaryChart::Kind kind, QObject *parent);

private:
    void createPageContent();
    void noData();
    void turnLandscape();

    DiaryChart::Kind m_kind;
    std::optional<QList<WeightChart>> m_dataList;
    bool m_shown = false;
    QPointer<ui::LineGraphView> m_graphView;
    QPointer<ui::View> m_noDataView;
};
