// A diary chart in landscape: the kilocalories eaten (or burnt by sport)
// per recent day as a line over the days. It asks for its points once when
// loaded, draws them (or the empty state), shares a snapshot of itself, and
// holds the app in landscape from each appearance to the next disappearance.
#pragma once

#include "diary/DiaryChart.h"

#include "app/screens/LandscapeViewController.h"

#include "platform/ui/LineGraphView.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

class DiaryChartViewController : public LandscapeViewController
{
    Q_OBJECT
public:
    ~DiaryChartViewController() override;

    DiaryChart::Kind kind() const { return m_kind; }

    void viewDidLoad() override;

    void loadData();
    void share();

    // The points of the reply (none before it) and what is drawn.
    const std::optional<QList<WeightChart>> &dataList() const { return m_dataList; }
    ui::LineGraphView *graphView() const { return m_graphView.data(); }
    ui::View *noDataView() const { return m_noDataView.data(); }

protected:
    DiaryChartViewController(DiaryChart::Kind kind, QObject *parent);

private:
    void createPageContent();
    void noData();

    DiaryChart::Kind m_kind;
    std::optional<QList<WeightChart>> m_dataList;
    QPointer<ui::LineGraphView> m_graphView;
    QPointer<ui::View> m_noDataView;
};
