/*
 * Shows one task and lets the user record a result for it. viewDidLoad starts the load, and its
 * success callback stores the task and builds the page, so the view pointers stay null until then.
 * The blocks are stacked by a running y that each step passes to the next, and an HTML description
 * corrects the layout once its height is reported. A chosen result goes from the panel through
 * zuoTask to the service, and m_rank, the marks and the titles follow on success. Two flags
 * collect what changed and are handed to the opener when the user leaves.
 */
#include "plans/RenwuShowViewController.h"

#include "plans/HomeRoutes.h"
#include "plans/RenwuClockViewController.h"
#include "plans/RenwuPageParts.h"
#include "plans/TodayTask.h"

#include "circles/SpaceViewController.h"

#include "app/records/UserState.h"
#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/WebImage.h"

#include "services/Analytics.h"
#include "services/Services.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

using namespace RenwuPageParts;

namespace {

constexpr qreal kVideoHeight = 216;
// Shared by the sliding panel and the growing write button, so both move at the same pace.
constexpr int kPanelMs = 500;

} // namespace

RenwuShowViewController::RenwuShowViewController(QObject *parent) : RootViewController(parent) { }

RenwuShowViewController::~RenwuShowViewController() = default;

// The id must be set before the view loads, because getData reads it right here. The rank is read
// when the content is built and decides the bar's title, the marked result and whether the write
// button is visible.
void RenwuShowViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    getData();
}

// ---- Leaving ------------------------------------------------------------------

bool RenwuShowViewController::handleLeftItemClickEvent(QObject *sender)
{
    // Reported before the base class handles the tap, so the opener has both flags whatever the
    // base class then does with this page.
    reportToOpener();
    return RootViewController::handleLeftItemClickEvent(sender);
}

void RenwuShowViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // A drag back does not come through handleLeftItemClickEvent, so it reports here. Other ways
    // of disappearing are left out, or the left item would report twice.
    if (isLeavingByDragBack())
        reportToOpener();
}

// Hands over both flags even when they are false, and leaves it to the opener to ignore those.
// After a saved result alone the calls are reloadTheData(false) and reloadThePage(true), so the
// list redraws its rows without asking the service again.
void RenwuShowViewController::reportToOpener()
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
    // Asked again: the first call may have ended the opener.
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadThePage(m_backRefreshPage);
}

bool RenwuShowViewController::reloadTheData(bool flag)
{
    // The flag latches: a later call with false does not undo an earlier true, so one saved change
    // among several children is enough for a reload.
    if (flag)
        m_backRefresh = true;
    return true;
}

// ---- Loading and building -----------------------------------------------------

void RenwuShowViewController::getData()
{
    showHud();
    Task::getDetailWithTaskId(m_thisId, this, [this](const std::optional<TaskDetail> &detail, const net::Error &error) {
        // Taken down before the error test, so a failed load does not leave the hud standing.
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        // Kept in a shared pointer because the reminder editor is given the same object, not a
        // copy of its own.
        m_task = std::make_shared<Task>(detail->task());
        m_executeTasks = detail->executeTasks();
        createPageContent();
    });
}

// Builds the page once the task is there. Each block takes the y where it may start and yields the
// y below it. The order at the end matters too: the write button, the panel and the bar are
// stacked in that order, so the open panel lies over the button and the closed panel lies behind
// the bar.
void RenwuShowViewController::createPageContent()
{
    // The reminder item appears just for a task that has at least one reminder; without it this
    // page offers no way into the reminder editor.
    if (m_task->clockNumber() >= 1) {
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), kClockTitle, Qt::white, 14,
                                                                         CustomBarItem::ItemTypeRight);
        item->setOffset(5);
        item->addTarget(this, [this] { handleRightItemClickEvent(); });
    }
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    // Ends where the bottom bar begins, so the bar does not cover the end of the page.
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, height - kBottomViewHeight));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);
    m_contentView = new ui::View(QRectF(0, 0, width, 0));
    m_scrollView->addSubview(m_contentView);

    qreal y = addTaskHeader(m_contentView, *m_task, 0, width) + 8;
    y = addVideo(y, width);
    if (m_task->highlights())
        y = RenwuPageParts::addTextBlock(m_contentView, QStringLiteral("执行要点"), *m_task->highlights(), y, width);
    // Content of a task with isDefine set is laid out as plain text with a height known at once.
    // Other content is treated as HTML and needs the web view, whose height comes later.
    if (m_task->content() && m_task->isDefine()) {
        y = RenwuPageParts::addTextBlock(m_contentView, QStringLiteral("任务详情"), *m_task->content(), y, width);
    } else if (m_task->content()) {
        addCaption(m_contentView, QStringLiteral("任务详情"), y, width);
        addLine(m_contentView, y + 40, width);
        y += 40 + ui::View::hairline();
        // The 50 is a placeholder until webViewDidFinishLoad sets the reported height. y stays at
        // the web view's top, so the placeholder is not counted in the first content height.
        m_detailsWebView = new ui::WebView(QRectF(0, y, width, 50));
        // With neither touches nor scrolling of its own, the description behaves as a flat part of
        // the page that moves with the outer scroll view.
        m_detailsWebView->setUserInteractionEnabled(false);
        m_detailsWebView->setScrollEnabled(false);
        m_detailsWebView->onLoadFinished([this](qreal h) { webViewDidFinishLoad(h); });
        m_contentView->addSubview(m_detailsWebView);
    }
    if (!m_executeTasks.isEmpty())
        addJoinUsers(y, width);
    // A hidden participants block does not count, as its place is still provisional; the page then
    // ends at y until the description reports its height.
    const qreal bottom = m_joinUserView && !m_joinUserView->isHidden() ? m_joinUserView->frame().bottom() : y;
    fitContent(bottom + 10);
    createWriteButton();
    createChooseResultView();
    createBottom();
    // Loaded last: a page without pictures may report its height at once.
    if (m_detailsWebView)
        m_detailsWebView->loadHTMLStringBaseURL(*m_task->content());
}

// Returns y unchanged for a task without video, so the next block closes the gap. Otherwise the
// result is y plus 216 plus two hairlines, one above and one below the player.
qreal RenwuShowViewController::addVideo(qreal y, qreal width)
{
    if (!m_task->video())
        return y;
    addLine(m_contentView, y, width);
    y += ui::View::hairline();
    auto *block = new ui::View(QRectF(0, y, width, kVideoHeight));
    block->setBackgroundColor(Qt::white);
    m_contentView->addSubview(block);
    auto *web = new ui::WebView(QRectF(0, 0, width, kVideoHeight));
    web->setScrollEnabled(false);
    block->addSubview(web);
    web->loadHTMLStringBaseURL(*m_task->video());
    y += kVideoHeight;
    addLine(m_contentView, y, width);
    return y + ui::View::hairline();
}

void RenwuShowViewController::addJoinUsers(qreal y, qreal width)
{
    m_joinUserView = RenwuPageParts::addJoinUsers(m_contentView, m_executeTasks, y, width,
                                                  [this](int index) { handleFaceClickEvent(index); });
    // Under the description, whose height is known only once it has loaded.
    m_joinUserView->setHidden(m_detailsWebView != nullptr);
}

// Everything below the description is placed from the web view's top and the reported height. With
// a top of 300 and a height of 420, the hairline lies at 720 and the participants start one
// hairline below it.
void RenwuShowViewController::webViewDidFinishLoad(qreal height)
{
    if (!m_detailsWebView || !m_contentView)
        return;
    // The measured height is set, not added: a second report moves nothing.
    const QRectF frame = m_detailsWebView->frame();
    m_detailsWebView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), height)));
    // Created on the first report and reused afterwards, so repeated reports do not pile up lines.
    if (!m_detailsLine)
        m_detailsLine = addLine(m_contentView, 0, frame.width());
    m_detailsLine->setFrame(QRectF(0, frame.y() + height, frame.width(), ui::View::hairline()));
    qreal bottom = frame.y() + height + ui::View::hairline();
    if (m_joinUserView) {
        // The shift is the distance between the wanted top and the present one, which makes the
        // target absolute: a block at 300 that belongs at 721 moves by 421, and its inner layout
        // and height stay as they are.
        m_joinUserView->setFrame(m_joinUserView->frame().translated(0, bottom - m_joinUserView->frame().y()));
        m_joinUserView->setHidden(false);
        bottom = m_joinUserView->frame().bottom();
    }
    fitContent(bottom + 10);
}

// The content view and the scroll range must change together; a range left behind would cut off
// the end of the page or leave it unreachable.
void RenwuShowViewController::fitContent(qreal height)
{
    const qreal width = m_contentView->frame().width();
    m_contentView->setFrame(QRectF(0, 0, width, height));
    m_scrollView->setContentSize(QSizeF(width, height));
}

// ---- Result panel, bar and write button ---------------------------------------

void RenwuShowViewController::createWriteButton()
{
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    // The button stands 10 from the right edge and 10 above the bar. On a 320 by 568 screen its
    // corner is at 260, 459.
    m_writeWeiboButton = new ui::Button(QRectF(width - kWriteWeiboButtonHeight - 10,
                                               height - kBottomViewHeight - kWriteWeiboButtonHeight - 10,
                                               kWriteWeiboButtonHeight, kWriteWeiboButtonHeight));
    m_writeWeiboButton->setImageForState(ui::Image::named(QStringLiteral("nav_write")));
    m_writeWeiboButton->setBackgroundColor(Function::getColorForButton1());
    m_writeWeiboButton->setCornerRadius(kWriteWeiboButtonHeight / 2);
    m_writeWeiboButton->onTouchUpInside([this] { writeWeibo(); });
    // Without a result there is nothing to write about yet; hideChooseResultView brings the button
    // in after the first one is saved.
    m_writeWeiboButton->setHidden(m_rank < 1);
    view()->addSubview(m_writeWeiboButton);
    // The page's last lines scroll above the button, shown or still to come.
    if (m_scrollView)
        m_scrollView->keepEndClearOf(m_writeWeiboButton->frame().adjusted(0, -10, 0, 0));
}

// Builds the panel in its closed position. Its top edge is level with the bar's area and its 120
// height reaches past the bottom of the screen, so the bar, added later, covers what would still
// be visible.
void RenwuShowViewController::createChooseResultView()
{
    static const QStringList titles{QStringLiteral("完美"), QStringLiteral("一般"), QStringLiteral("很差")};
    static const QStringList images{QStringLiteral("icon_task_wanmei"), QStringLiteral("icon_task_yiban"),
                                    QStringLiteral("icon_task_hencha")};
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    m_chooseResultView = new ui::View(QRectF(0, height - kBottomViewHeight, width, kChooseResultViewHeight));
    m_chooseResultView->setBackgroundColor(Function::getColorForGreyBox());
    addLine(m_chooseResultView, 0, width);
    ui::Label *prompt = addLabel(m_chooseResultView, QRectF(0, 10, width, 20), 14, Function::getColorForContent2(),
                                 QStringLiteral("请选择今日此任务的执行结果"));
    prompt->setTextAlignment(ui::TextAlignment::Center);
    // Three buttons share the width left by four gaps of 10. At 320 wide each gets 280 / 3, about
    // 93.3, and they start at 10, 113.3 and 216.7, the last one ending at 310.
    const qreal a = (width - 40) / 3;
    for (int i = 0; i < 3; ++i) {
        auto *button = new ui::Button(QRectF(10 + i * (a + 10), 40, a, 50));
        // Ranks run against the position: the left button is 3, the right one 1. The tag serves
        // resultButton, and the click handler captures the same number.
        button->setTag(3 - i);
        button->setTitleForState(titles.at(i));
        button->setImageForState(ui::Image::named(images.at(i)));
        button->setTitleFont(ui::Font::systemFontOfSize(16));
        button->setCornerRadius(4);
        button->setBorderWidth(ui::View::hairline());
        button->setBorderColor(Function::getColorForLine());
        button->setTitleEdgeInsets(ui::EdgeInsets(0, 6, 0, 0));
        button->setImageEdgeInsets(ui::EdgeInsets(0, 0, 0, 6));
        button->onTouchUpInside([this, rank = 3 - i] { zuoTask(rank); });
        m_chooseResultView->addSubview(button);
    }
    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_top"));
    auto *top = new ui::ImageView(QRectF(QPointF((width - arrow.size().width()) / 2, 105), arrow.size()));
    top->setImage(arrow);
    m_chooseResultView->addSubview(top);
    // Needs the three buttons in place, since it looks them up among the panel's children.
    markSelectedResult();
    view()->addSubview(m_chooseResultView);
}

// Finds the button by its tag among the panel's direct children. Before the panel is built, or for
// a rank outside 1 to 3, the answer is null.
ui::Button *RenwuShowViewController::resultButton(int rank) const
{
    if (!m_chooseResultView || rank < 1 || rank > 3)
        return nullptr;
    for (ui::Button *b : m_chooseResultView->findChildren<ui::Button *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->tag() == rank)
            return b;
    return nullptr;
}

// Repaints all three buttons, so the earlier choice loses its colour when a new one gets it. The
// panel and its buttons must exist by now, as the lookup's answer is used directly. A rank of 0
// matches none and leaves them all white.
void RenwuShowViewController::markSelectedResult()
{
    for (int rank = 1; rank <= 3; ++rank) {
        ui::Button *button = resultButton(rank);
        const bool selected = rank == m_rank;
        button->setBackgroundColor(selected ? Function::getColorForChosenResult() : QColor(Qt::white));
        button->setTitleColorForState(selected ? Function::getColorForTitle1() : Function::getColorForContent2());
    }
}

QString RenwuShowViewController::bottomTitle(int rank)
{
    switch (rank) {
    case 3:
        return QStringLiteral("已执行（完美）");
    case 2:
        return QStringLiteral("已执行（一般）");
    case 1:
        return QStringLiteral("已执行（很差）");
    // Covers 0, a task not yet carried out, and values outside 1 to 3 as well.
    default:
        return QStringLiteral("执行此任务");
    }
}

void RenwuShowViewController::createBottom()
{
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    const qreal e = ui::View::hairline();
    // Starts under the panel's top hairline, which serves as its border.
    auto *bottom = new ui::View(QRectF(0, height - kBottomViewHeight + e, width, kBottomViewHeight - e));
    bottom->setBackgroundColor(Function::getColorForGreyBox());
    m_showChooseResultButton = new ui::Button(QRectF(10, 5, width - 20, 40));
    m_showChooseResultButton->setBackgroundColor(Function::getColorForButton1());
    m_showChooseResultButton->setCornerRadius(4);
    m_showChooseResultButton->setTitleFont(ui::Font::systemFontOfSize(18));
    m_showChooseResultButton->setTitleColorForState(Qt::white);
    m_showChooseResultButton->setTitleForState(bottomTitle(m_rank));
    m_showChooseResultButton->onTouchUpInside([this] { showChooseResult(); });
    bottom->addSubview(m_showChooseResultButton);
    view()->addSubview(bottom);
}

void RenwuShowViewController::showChooseResult()
{
    // Counted once for each page, however often the panel is opened and closed.
    if (!m_doTaskLogged) {
        Services::analytics()->event(QStringLiteral("doTask"));
        m_doTaskLogged = true;
    }
    // The flag changes when a slide has ended, not when it starts. A tap while the panel is still
    // opening therefore starts the opening slide again, towards the same place.
    if (m_chooseResultViewShow)
        hideChooseResultView();
    else
        showChooseResultView();
}

void RenwuShowViewController::showChooseResultView()
{
    const qreal width = Function::getScreenWidth();
    // The open panel ends exactly where the bar begins: on a screen 568 high it runs from 399 to
    // 519.
    const qreal top = Function::getScreenHeight(this) - kBottomViewHeight - kChooseResultViewHeight;
    ui::Animation::animate(m_chooseResultView, "frame", QRectF(0, top, width, kChooseResultViewHeight), kPanelMs,
                           [this] { m_chooseResultViewShow = true; });
}

void RenwuShowViewController::hideChooseResultView()
{
    const qreal width = Function::getScreenWidth();
    const qreal top = Function::getScreenHeight(this) - kBottomViewHeight;
    ui::Animation::animate(m_chooseResultView, "frame", QRectF(0, top, width, kChooseResultViewHeight), kPanelMs,
                           [this] {
                               m_chooseResultViewShow = false;
                               // Done after the slide, because the open panel covers the button's
                               // place. It acts on the first result; once the button is visible,
                               // later closings skip it.
                               if (m_rank >= 1 && m_writeWeiboButton && m_writeWeiboButton->isHidden())
                                   showWriteWeiboButton();
                           });
}

// Lets the button grow out of its own centre to the place createWriteButton gave it. The 60 in the
// target is the button's 50 plus the margin of 10, so the two methods have to be changed together.
void RenwuShowViewController::showWriteWeiboButton()
{
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    const QPointF centre(width - kWriteWeiboButtonHeight / 2 - 10,
                         height - kBottomViewHeight - kWriteWeiboButtonHeight / 2 - 10);
    // Shrunk to one point before it is shown, otherwise it would flash at full size before the
    // animation starts.
    m_writeWeiboButton->setFrame(QRectF(centre, QSizeF(1, 1)));
    m_writeWeiboButton->setHidden(false);
    ui::Animation::animate(
        m_writeWeiboButton, "frame",
        QRectF(width - 60, height - kBottomViewHeight - 60, kWriteWeiboButtonHeight, kWriteWeiboButtonHeight),
        kPanelMs);
}

void RenwuShowViewController::zuoTask(int rank)
{
    // Holds the choice while the request runs. m_rank, and with it the marks and the title, stays
    // at the last saved result until the service has accepted the new one.
    m_tempRank = rank;
    const QVariantMap parameters{
        {QStringLiteral("taskId"), m_thisId},
        {QStringLiteral("datetime"), DateHelper::stringFromDate(sys::Clock::now(), QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Rank"), rank}};
    request(&TodayTask::putWithParameters, parameters, [this] {
        // A redraw is enough for the opener, since the new rank is also written into the list's
        // own TaskState below; m_backRefresh stays untouched.
        m_backRefreshPage = true;
        successTipsWithText(QStringLiteral("操作成功"));
        // Set before the steps below, which all depend on it: the marks, the bar's title and the
        // test for the write button when the panel has closed.
        m_rank = m_tempRank;
        if (m_taskState)
            m_taskState->setRank(m_tempRank);
        markSelectedResult();
        if (m_showChooseResultButton)
            m_showChooseResultButton->setTitleForState(bottomTitle(m_rank));
        hideChooseResultView();
    });
}

// ---- Children -----------------------------------------------------------------

std::optional<QString> RenwuShowViewController::defaultTopic(const QString &planTopic,
                                                             const std::optional<QString> &taskTopic)
{
    const bool plan = !planTopic.isEmpty();
    // An empty task topic counts as none, so a plan topic joined with "" does not end in a stray
    // blank.
    const bool task = taskTopic && !taskTopic->isEmpty();
    if (plan && task)
        return planTopic + QLatin1Char(' ') + *taskTopic;
    if (plan)
        return planTopic;
    if (task)
        return taskTopic;
    return std::nullopt;
}

void RenwuShowViewController::writeWeibo()
{
    Services::analytics()->event(QStringLiteral("doTaskWriteWeiBo"));
    if (!m_task)
        return;
    // Without a user state the plan topic is empty, which defaultTopic treats as missing; the
    // task's own topic can still be used.
    const QString planTopic = userState() ? userState()->userFitnessWay().topic() : QString();
    ui::ViewController *composer
        = HomeRoutes::feelingComposer(QStringLiteral("你已完成%1任务，此刻你想说点什么...").arg(m_task->title()),
                                      defaultTopic(planTopic, m_task->topic()), this);
    presentInNavigation(composer);
}

void RenwuShowViewController::handleRightItemClickEvent()
{
    if (!m_task)
        return;
    auto *editor = new RenwuClockViewController;
    editor->setThisId(m_thisId);
    editor->setTask(m_task);
    // A reloadTheData(true) from the editor lands in this page and sets m_backRefresh, so the list
    // loads anew after the user leaves here.
    editor->setDelegateReload(this);
    pushScreen(editor, kClockTitle);
}

// The index counts in m_executeTasks, the same list the participants block was built from. One
// outside it is ignored.
void RenwuShowViewController::handleFaceClickEvent(int index)
{
    if (index < 0 || index >= m_executeTasks.size())
        return;
    const ExecuteTask &execution = m_executeTasks.at(index);
    auto *space = new SpaceViewController;
    space->setUserId(execution.userId());
    pushScreen(space, execution.userBase().username());
}
