/*
 * Lays out a scrolling summary page above a ruler panel and keeps both on the same m_time, which
 * seeds the ruler and is then overwritten by each change the panel reports. setTime therefore has
 * to run before viewDidLoad, which reads the start value once. Saving and deleting both go through
 * change(), handing it the request to send and the step that closes the screen; deletion first
 * waits for the answer to an alert.
 */
#include "diary/SportEditViewController.h"

#include "diary/DiaryViews.h"
#include "diary/SportItem.h"

#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

SportEditViewController::SportEditViewController(QObject *parent) : DiaryChildScreen(parent) { }

SportEditViewController::~SportEditViewController() = default;

void SportEditViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    CustomBarItem *save
        = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("修改"), Qt::white, 14, 2);
    save->setOffset(5);
    save->addTarget(this, [this] { handleRightItemClickEvent(); });

    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    const qreal panelHeight = AmountPanel::heightFor(false);
    ui::ScrollView *page = diaryview::pageScrollView(QRectF(0, 0, width, height - panelHeight), view());
    page->setContentSize(QSizeF(width, 98));
    m_weight2 = diaryview::editRows(page, width, QStringLiteral("时间"), [this] { handleDelButtonClickEvent(); });

    AmountPanel::Setup setup;
    setup.start = m_time;
    setup.unitText = QStringLiteral("分钟");
    setup.unitLabelWidth = 50;
    setup.gramLabel = false;
    // The summary label lives in the page's views and is held by a QPointer, so it is checked
    // before each write; m_time is updated either way.
    m_panel.setChanged([this] {
        m_time = m_panel.amount();
        if (m_weight2)
            m_weight2->setText(m_panel.amountText());
    });
    // The panel fills exactly the strip that the page above leaves free, starting at height -
    // panelHeight.
    m_panel.build(view(), height - panelHeight, width, setup);
}

void SportEditViewController::handleRightItemClickEvent()
{
    // Sends m_time as it stands at the tap, so an untouched ruler puts the entry's original
    // minutes again.
    change([this](auto block) { SportItem::putRecord(m_sportRecordItemId, m_calRecordId, m_time, this, block); },
           [this] { closeAfterSaving(QStringLiteral("修改记录成功")); });
}

void SportEditViewController::handleDelButtonClickEvent()
{
    askToDelete(kDeleteAlertTag);
}

void SportEditViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Only button 1 of the alert tagged kDeleteAlertTag goes on to the request; any other button
    // or alert stops here, after the base class has seen the click.
    if (alertView->tag() != kDeleteAlertTag || buttonIndex != 1)
        return;
    change([this](auto block) { SportItem::deleteRecord(m_sportRecordItemId, m_calRecordId, this, block); },
           [this] { closeAfterSaving(QStringLiteral("删除记录成功")); });
}
