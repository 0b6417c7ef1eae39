// A body chart in landscape: the weight curve, or the bust/waist/hip or
// thigh/calf/arm curves with a legend. It asks for its points once when
// loaded, draws them over their days (or the no-data view when series 1 is
// empty), shares a snapshot of itself, and holds the app in landscape from
// each appearance to the next disappearance.
#pragma once

#include "body/BodyChart.h"

#include "app/screens/RootViewController.h"
#include "app/screens/RootViewDelegate.h"

#include "platform/ui/LineGraphView.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

class BodyChartViewController : public RootViewController,
                                public RootViewDelegate
{
    Q_OBJECT
public:
    // The delay after a return to the foreground before landscape is set again.
    static constexpr int kForegroundDelayMs = 500;
    static inline const QString kNoDataText = QStringLiteral("亲，没发现任何内容哦～");

    ~BodyChartViewController() override;

    BodyChart::Kind kind() const { return m_kind; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    // Asks for the points; draws the chart or the no-data view.
    void loadData();
    // "分享": the snapshot of the screen to the share sheet.
    void handleRightItemClickEvent();
    void share();
    // After a refreshed return to the foreground: landscape again shortly,
    // if the chart is still shown then.
    bool appWillEnterForegroundNotificationMethod() override;
    void timeoutEvent();

    // The reply's points and the y range drawn (none before the reply).
    const std::optional<BodyChart> &chart() const { return m_chart; }
    ui::LineGraphView *graphView() const { return m_graphView; }
    ui::View *legendView() const { return m_legendView; }
    ui::View *noDataView() const { return m_noDataView; }
    // Between an appearance and the next disappearance.
    bool isShown() const { return m_shown; }

protected:
    BodyChartViewController(BodyChart::Kind kind, QObject *parent);

private:
    void createPageContent();
    void noData();
    void addLegend(ui::View *content, qreal width);
    void addCaption(ui::View *content, qreal width);
    void turnLandscape();

    BodyChart::Kind m_kind;
    std::optional<BodyChart> m_chart;
    bool m_shown = false;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::LineGraphView> m_graphView;
    QPointer<ui::View> m_legendView;
    QPointer<ui::View> m_noDataView;
};
