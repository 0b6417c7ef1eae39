// The base of a screen shown in landscape (the charts). It turns the app's
// shared portrait flags off on each appearance and always gives them back
// when it leaves, however it is left; after a return to the foreground it
// turns landscape again after a short delay, unless it was left meanwhile.
#pragma once

#include "app/screens/RootViewController.h"
#include "app/screens/RootViewDelegate.h"

#include "platform/ui/LineGraphView.h"

#include <functional>

namespace ui {
class ScrollView;
}

class LandscapeViewController : public RootViewController,
                                public RootViewDelegate
{
    Q_OBJECT
public:
    // The delay after a return to the foreground before landscape is set again.
    static constexpr int kForegroundDelayMs = 500;

    // Subclasses that override these call the base first.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    // After a refreshed return to the foreground: landscape again after the
    // delay, if the screen is still shown then.
    bool appWillEnterForegroundNotificationMethod() override;
    void timeoutEvent();
    // Between an appearance and the next disappearance.
    bool isShown() const { return m_shown; }

protected:
    explicit LandscapeViewController(QObject *parent = nullptr);
    // The "分享" item at the right of the bar, calling `share`.
    void installShareItem(std::function<void()> share);

    // The page every chart shows: a bouncing scroll view over the whole
    // screen, its content, and in it a white graph with the charts' axes,
    // fonts and grid. The caller adds series and captions, then shows it.
    struct ChartPage
    {
        ui::ScrollView *scroll = nullptr;
        ui::View *content = nullptr;
        ui::LineGraphView *graph = nullptr;
    };
    ChartPage makeChartPage();
    void showChartPage(const ChartPage &page);
    // A series drawn in `colour`, filled beneath at 30 percent.
    static ui::LineGraphSeries chartSeries(const QColor &colour);
    // The centred no-data picture and `text`, added to the view.
    ui::View *showNoData(const QString &text);

private:
    static void setLandscape(bool landscape);

    bool m_shown = false;
};
