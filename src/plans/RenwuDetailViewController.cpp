/*
 * Fetches one task by its id and stacks the page top to bottom inside a scrolling content view,
 * with each block placed at a running y. The details are HTML whose height is unknown until they
 * load, so the page is first fitted without them and fitted again by webViewDidFinishLoad on each
 * height report. The id must be set before viewDidLoad, which starts the fetch. The fetched task
 * is held by shared pointer and handed on to the reminder editor.
 */
#include "plans/RenwuDetailViewController.h"

#include "plans/RenwuClockViewController.h"
#include "plans/RenwuPageParts.h"

#include "circles/SpaceViewController.h"

#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

using namespace RenwuPageParts;

namespace {

constexpr qreal kVideoHeight = 216;

} // namespace

RenwuDetailViewController::RenwuDetailViewController(QObject *parent) : ReportingScreen(parent) { }

RenwuDetailViewController::~RenwuDetailViewController() = default;

void RenwuDetailViewController::viewDidLoad()
{
    ReportingScreen::viewDidLoad();
    getData();
}

bool RenwuDetailViewController::reloadTheData(bool flag)
{
    // Nothing is fetched or rebuilt here: the flag is just passed on as a pending refresh for the
    // opener. A false flag changes nothing, yet the answer is still true.
    if (flag)
        setBackRefresh(true);
    return true;
}

void RenwuDetailViewController::getData()
{
    showHud();
    Task::getDetailWithTaskId(m_thisId, this, [this](const std::optional<TaskDetail> &detail, const net::Error &error) {
        hideHud();
        // The error has to be ruled out first, because detail is an optional that is dereferenced
        // below without a test of its own.
        if (error) {
            handleError(error);
            return;
        }
        m_task = std::make_shared<Task>(detail->task());
        m_executeTasks = detail->executeTasks();
        createPageContent();
    });
}

void RenwuDetailViewController::createPageContent()
{
    if (m_task->clockNumber() >= 1) {
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), kClockTitle, Qt::white, 14,
                                                                         CustomBarItem::ItemTypeRight);
        item->setOffset(5);
        item->addTarget(this, [this] { handleRightItemClickEvent(); });
    }
    const qreal width = Function::getScreenWidth();
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, Function::getScreenHeight(this)));
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);
    // Starts with no height; fitContent gives it the real one once the blocks are placed.
    m_contentView = new ui::View(QRectF(0, 0, width, 0));
    m_scrollView->addSubview(m_contentView);

    qreal y = addTaskHeader(m_contentView, *m_task, 0, width) + 8;
    y = addVideo(y, width);
    y = addHighlights(y, width);
    if (m_task->content()) {
        addCaption(m_contentView, QStringLiteral("任务详情"), y, width);
        addLine(m_contentView, y + 40, width);
        y += 40 + ui::View::hairline();
        // The height of 50 is a placeholder until the load reports. y stays at the web view's top
        // instead of moving past it, so the users block below is laid over it and kept hidden for
        // now.
        m_detailsWebView = new ui::WebView(QRectF(0, y, width, 50));
        m_detailsWebView->setUserInteractionEnabled(false);
        m_detailsWebView->setScrollEnabled(false);
        m_detailsWebView->onLoadFinished([this](qreal height) { webViewDidFinishLoad(height); });
        m_contentView->addSubview(m_detailsWebView);
    }
    if (!m_executeTasks.isEmpty())
        addJoinUsers(y, width);
    // A hidden users block does not count, as its final place is still unknown. The page then ends
    // 10 below y until the details report their height.
    const qreal bottom = m_joinUserView && !m_joinUserView->isHidden() ? m_joinUserView->frame().bottom() : y;
    fitContent(bottom + 10);
    // Loaded last: a page without pictures may report its height at once.
    if (m_detailsWebView)
        m_detailsWebView->loadHTMLStringBaseURL(*m_task->content());
}

// Returns the y for the next block, unchanged when there is no video, so no gap is left. With a
// hairline of 0.5, a video at y 300 puts the next block at 517 (0.5 + 216 + 0.5).
qreal RenwuDetailViewController::addVideo(qreal y, qreal width)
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

qreal RenwuDetailViewController::addHighlights(qreal y, qreal width)
{
    if (!m_task->highlights())
        return y;
    return RenwuPageParts::addTextBlock(m_contentView, QStringLiteral("执行要点"), *m_task->highlights(), y, width);
}

void RenwuDetailViewController::addJoinUsers(qreal y, qreal width)
{
    // The namespace must be spelled out: inside the class the bare name finds this method, which
    // hides the function brought in by the using directive.
    m_joinUserView = RenwuPageParts::addJoinUsers(m_contentView, m_executeTasks, y, width,
                                                  [this](int index) { handleFaceClickEvent(index); });
    // Under the details, whose height is known only once they have loaded.
    m_joinUserView->setHidden(m_detailsWebView != nullptr);
}

// May run more than once. Positions are worked out from the web view's unchanging top, so a
// repeated height changes nothing. With the top at 340, a height of 500 and a hairline of 0.5, the
// line lies at 840 and the users start at 840.5.
void RenwuDetailViewController::webViewDidFinishLoad(qreal height)
{
    if (!m_detailsWebView)
        return;
    const QRectF frame = m_detailsWebView->frame();
    // The measured height is set, not added: a later report moves the line.
    m_detailsWebView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), height)));
    if (!m_detailsLine)
        m_detailsLine = addLine(m_contentView, 0, frame.width());
    m_detailsLine->setFrame(QRectF(0, frame.y() + height, frame.width(), ui::View::hairline()));
    qreal bottom = frame.y() + height + ui::View::hairline();
    if (m_joinUserView) {
        // Moves the block by the distance between its present top and the wanted one, keeping its
        // size.
        m_joinUserView->setFrame(m_joinUserView->frame().translated(0, bottom - m_joinUserView->frame().y()));
        m_joinUserView->setHidden(false);
        bottom = m_joinUserView->frame().bottom();
    }
    fitContent(bottom + 10);
}

// Sets the content view's height and the scroll view's content size together; if they differed,
// the page would scroll too short or past its end.
void RenwuDetailViewController::fitContent(qreal height)
{
    const qreal width = m_contentView->frame().width();
    m_contentView->setFrame(QRectF(0, 0, width, height));
    m_scrollView->setContentSize(QSizeF(width, height));
}

void RenwuDetailViewController::handleRightItemClickEvent()
{
    // Null until the fetch has succeeded, and this method is public, so it can be called before
    // that.
    if (!m_task)
        return;
    auto *editor = new RenwuClockViewController;
    editor->setThisId(m_thisId);
    editor->setTask(m_task);
    // Makes the editor report back through reloadTheData.
    editor->setDelegateReload(this);
    pushScreen(editor, kClockTitle);
}

void RenwuDetailViewController::handleFaceClickEvent(int index)
{
    // The index counts in m_executeTasks, the same list the faces were built from; one outside it
    // is ignored.
    if (index < 0 || index >= m_executeTasks.size())
        return;
    const ExecuteTask &execution = m_executeTasks.at(index);
    auto *space = new SpaceViewController;
    space->setUserId(execution.userId());
    space->setUsername(execution.userBase().username());
    pushScreen(space, execution.userBase().username());
}
