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
constexpr qreal kJoinRowHeight = 60;

ui::Label *addLabel(ui::View *parent, const QRectF &frame, qreal fontSize, const QColor &color, const QString &text)
{
    auto *l = new ui::Label(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(color);
    l->setText(text);
    parent->addSubview(l);
    return l;
}

// The result of an execution: its text and colour.
QPair<QString, QColor> rankText(int rank)
{
    switch (rank) {
    case 3:
        return {QStringLiteral("(完美)"), Function::getColorForPerfect()};
    case 2:
        return {QStringLiteral("(一般)"), Function::getColorForSoSo()};
    case 1:
        return {QStringLiteral("(很差)"), Function::getColorForPoor()};
    default:
        return {QStringLiteral("(未知)"), Function::getColorForPoor()};
    }
}

} // namespace

RenwuDetailViewController::RenwuDetailViewController(QObject *parent) : RenwuChildViewController(parent) { }

RenwuDetailViewController::~RenwuDetailViewController() = default;

void RenwuDetailViewController::viewDidLoad()
{
    RenwuChildViewController::viewDidLoad();
    getData();
}

bool RenwuDetailViewController::reloadTheData(bool flag)
{
    if (flag)
        setBackRefresh(true);
    return true;
}

void RenwuDetailViewController::getData()
{
    showHud();
    Task::getDetailWithTaskId(m_thisId, this, [this](const std::optional<TaskDetail> &detail, const net::Error &error) {
        hideHud();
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
    m_contentView = new ui::View(QRectF(0, 0, width, 0));
    m_scrollView->addSubview(m_contentView);

    qreal y = addTaskHeader(m_contentView, *m_task, 0, width) + 8;
    y = addVideo(y, width);
    y = addHighlights(y, width);
    if (m_task->content()) {
        addCaption(m_contentView, QStringLiteral("任务详情"), y, width);
        addLine(m_contentView, y + 40, width);
        y += 40 + ui::View::hairline();
        m_detailsWebView = new ui::WebView(QRectF(0, y, width, 50));
        m_detailsWebView->setUserInteractionEnabled(false);
        m_detailsWebView->setScrollEnabled(false);
        m_detailsWebView->onLoadFinished([this](qreal height) { webViewDidFinishLoad(height); });
        m_contentView->addSubview(m_detailsWebView);
    }
    if (!m_executeTasks.isEmpty())
        addJoinUsers(y, width);
    const qreal bottom = m_joinUserView && !m_joinUserView->isHidden() ? m_joinUserView->frame().bottom() : y;
    fitContent(bottom + 10);
    // Loaded last: a page without pictures may report its height at once.
    if (m_detailsWebView)
        m_detailsWebView->loadHTMLStringBaseURL(*m_task->content());
}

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
    addCaption(m_contentView, QStringLiteral("执行要点"), y, width);
    addLine(m_contentView, y + 40, width);
    y += 40 + ui::View::hairline();
    const ui::Font font = ui::Font::systemFontOfSize(14);
    const qreal textHeight = Function::getTextHeight(*m_task->highlights(), font, float(width - 16), 10000);
    auto *block = new ui::View(QRectF(0, y, width, textHeight + 16));
    block->setBackgroundColor(Qt::white);
    m_contentView->addSubview(block);
    ui::Label *text = addLabel(block, QRectF(8, 8, width - 16, textHeight), 14, Function::getColorForContent3(),
                               *m_task->highlights());
    text->setFont(font);
    text->setNumberOfLines(0);
    y += textHeight + 16;
    addLine(m_contentView, y, width);
    return y + ui::View::hairline();
}

void RenwuDetailViewController::addJoinUsers(qreal y, qreal width)
{
    m_joinUserView = new ui::View(QRectF(0, y, width, 0));
    // Under the details, whose height is known only once they have loaded.
    m_joinUserView->setHidden(m_detailsWebView != nullptr);
    m_contentView->addSubview(m_joinUserView);
    addCaption(m_joinUserView, QStringLiteral("参与用户"), 0, width);
    addLine(m_joinUserView, 40, width);
    qreal rowY = 40 + ui::View::hairline();
    for (int i = 0; i < m_executeTasks.size(); ++i) {
        addJoinUserRow(i, rowY, width);
        rowY += kJoinRowHeight;
        addLine(m_joinUserView, rowY, width);
        rowY += ui::View::hairline();
    }
    m_joinUserView->setFrame(QRectF(0, y, width, rowY));
}

void RenwuDetailViewController::addJoinUserRow(int index, qreal y, qreal width)
{
    const ExecuteTask &execution = m_executeTasks.at(index);
    auto *row = new ui::View(QRectF(0, y, width, kJoinRowHeight));
    row->setBackgroundColor(Qt::white);
    m_joinUserView->addSubview(row);
    auto *face = new ui::Button(QRectF(8, 10, 40, 40));
    face->setTag(index);
    face->setCornerRadius(20);
    face->setClipsToBounds(true);
    face->setBackgroundColor(Function::getColorForAvatarBg());
    WebImage::setBackgroundImageForState(face, ui::ControlState::Normal, execution.userBase().face());
    face->onTouchUpInside([this, index] { handleFaceClickEvent(index); });
    row->addSubview(face);
    addLabel(row, QRectF(58, 12, 200, 20), 16, Function::getColorForContent3(), execution.userBase().username());
    addLabel(row, QRectF(58, 30, 200, 20), 12, Function::getColorForNote(),
             Function::getTimeIntervalWithDate(Function::dateWithJsonString(execution.datetime())));
    const auto [text, color] = rankText(execution.rank());
    addLabel(row, QRectF(width - 68, 0, 60, 60), 14, color, text)->setTextAlignment(ui::TextAlignment::Right);
}

void RenwuDetailViewController::webViewDidFinishLoad(qreal height)
{
    if (!m_detailsWebView)
        return;
    const QRectF frame = m_detailsWebView->frame();
    m_detailsWebView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), height)));
    addLine(m_contentView, frame.y() + height, frame.width());
    qreal bottom = frame.y() + height + ui::View::hairline();
    if (m_joinUserView) {
        m_joinUserView->setFrame(m_joinUserView->frame().translated(0, bottom - m_joinUserView->frame().y()));
        m_joinUserView->setHidden(false);
        bottom = m_joinUserView->frame().bottom();
    }
    fitContent(bottom + 10);
}

void RenwuDetailViewController::fitContent(qreal height)
{
    const qreal width = m_contentView->frame().width();
    m_contentView->setFrame(QRectF(0, 0, width, height));
    m_scrollView->setContentSize(QSizeF(width, height));
}

void RenwuDetailViewController::handleRightItemClickEvent()
{
    if (!m_task)
        return;
    auto *editor = new RenwuClockViewController;
    editor->setThisId(m_thisId);
    editor->setTask(m_task);
    editor->setDelegateReload(this);
    pushScreen(editor, kClockTitle);
}

void RenwuDetailViewController::handleFaceClickEvent(int index)
{
    if (index < 0 || index >= m_executeTasks.size())
        return;
    const ExecuteTask &execution = m_executeTasks.at(index);
    auto *space = new SpaceViewController;
    space->setUserId(execution.userId());
    space->setUsername(execution.userBase().username());
    pushScreen(space, execution.userBase().username());
}
