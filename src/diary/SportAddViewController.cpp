/*
 * Records how many minutes of a chosen sport the user did on one day. The page shows the sport
 * with its burn rate on top and an amount panel at the bottom; the save item reads the panel and
 * posts the record. The sport must be set before the view loads, since the top bar is filled just
 * once.
 */
#include "diary/SportAddViewController.h"

#include "diary/DiaryViews.h"
#include "diary/SportItem.h"

#include "app/records/UserState.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/View.h"

SportAddViewController::SportAddViewController(QObject *parent) : DiaryChildScreen(parent) { }

SportAddViewController::~SportAddViewController() = default;

void SportAddViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    CustomBarItem *save
        = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("保存"), Qt::white, 14, 2);
    save->setOffset(5);
    save->addTarget(this, [this] { handleRightItemClickEvent(); });
    createPageContent();
}

// Without a user state the weight counts as 0, so the bar shows "0.0" instead of failing.
QString SportAddViewController::burnText() const
{
    return m_sport.burnTextForWeight(userState() ? userState()->userInfo().userNewBodyParam().weight() : 0.0f);
}

void SportAddViewController::createPageContent()
{
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    auto *bar = new ui::View(QRectF(0, 0, width, 60), view());
    bar->setBackgroundColor(Qt::white);
    diaryview::line(QRectF(0, 60 - ui::View::hairline(), width, ui::View::hairline()), bar);
    diaryview::fillSummary(bar, m_sport.image(), m_sport.title(), burnText(), QStringLiteral("大卡/分钟"));

    AmountPanel::Setup setup;
    setup.start = kStartMinutes;
    setup.unitText = QStringLiteral("分钟");
    setup.unitLabelWidth = 50;
    setup.gramLabel = false;
    // The panel sits on the bottom edge, its top found by subtracting its height. The false given
    // to heightFor matches setup.gramLabel, and the two should change together.
    m_panel.build(view(), height - AmountPanel::heightFor(false), width, setup);
}

void SportAddViewController::handleRightItemClickEvent()
{
    // The minutes are read at the tap and captured by value, so the request carries the amount
    // chosen then.
    const int minutes = m_panel.amount();
    change([this, minutes](auto block) { SportItem::postRecord(m_sport.thisId(), minutes, m_dateTime, this, block); },
           [this] { closeAfterSaving(QStringLiteral("保存记录成功")); });
}
