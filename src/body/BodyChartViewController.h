// A body chart in landscape: the weight curve, or the bust/waist/hip or
// thigh/calf/arm curves with a legend. It asks for its points once when
// loaded, draws them over their days (or the no-data view when series 1 is
// empty), shares a snapshot of itself, and holds the app in landscape from
// each appearance to the next disappearance.
#pragma once

#include "body/BodyChart.h"

#include "app/screens/LandscapeViewController.h"

#include "platform/ui/LineGraphView.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

class BodyChartViewController : public LandscapeViewController
{
    Q_OBJECT
public:
    static inline const QString kNoDataText = QStringLiteral("亲，没发现任何内容哦～");

    ~BodyChartViewController() override;

    BodyChart::Kind kind() const { return m_kind; }

    void viewDidLoad() override;

    // Asks for the points; draws the chart or the no-data view.
    void loadData();
    // "分享": the snapshot of the screen to the share sheet.
    void handleRightItemClickEvent();
    void share();

    // The reply's points and the y range drawn (none before the reply).
    const std::optional<BodyChart> &chart() const { return m_chart; }
    ui::LineGraphView *graphView() const { return m_graphView; }
    ui::View *legendView() const { return m_legendView; }
    ui::View *noDataView() const { return m_noDataView; }

protected:
    BodyChartViewController(BodyChart::Kind kind, QObject *parent);

private:
    void createPageContent();
    void noData();
    void addLegend(ui::View *content, qreal width);
    void addCaption(ui::View *content, qreal width);

    BodyChart::Kind m_kind;
    std::optional<BodyChart> m_chart;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::LineGraphView> m_graphView;
    QPointer<ui::View> m_legendView;
    QPointer<ui::View> m_noDataView;
};
