/*
 * Shows one weight-loss method, lets the user start it as a plan and shares the page as a picture.
 * The page is built once from the fetched method with a running y, and then stretched whenever the
 * introduction's HTML reports its height. Starting goes through a chain: the button, a give-up
 * question if a plan already exists, the choice of day, the request, and then planStarted, which
 * refreshes the user's state and enters the main tabs. m_started blocks another start after
 * success, and m_refreshingAfterStart silences errors during that refresh.
 */
#include "plans/RenwuFangfaDetailViewController.h"

#include "plans/MethodStars.h"

#include "app/screens/AppShell.h"
#include "app/server/AppConfiguration.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/WebImage.h"

#include "services/Analytics.h"
#include "services/Services.h"
#include "services/SocialService.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/WebView.h"

namespace {

constexpr qreal kBadgeSide = 44;
constexpr int kWechatPicture = 2;
constexpr int kQQPicture = 1;

ui::View *addLine(ui::View *parent, const QRectF &frame)
{
    auto *line = new ui::View(frame);
    line->setBackgroundColor(Function::getColorForLine());
    parent->addSubview(line);
    return line;
}

ui::Label *addLabel(ui::View *parent, const QRectF &frame, const QString &text, qreal size, const QColor &color,
                    ui::TextAlignment alignment = ui::TextAlignment::Left)
{
    auto *label = new ui::Label(frame);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(alignment);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

// Places the image at its own size, centred in a line of the given height: one 14 high in a line
// of 20 sits at y 3. The view is returned so that the caller can put text after its right edge.
ui::ImageView *addIcon(ui::View *parent, const QString &name, qreal x, qreal lineHeight)
{
    const ui::Image image = ui::Image::named(name);
    auto *view = new ui::ImageView(QRectF(QPointF(x, (lineHeight - image.size().height()) / 2), image.size()));
    view->setImage(image);
    parent->addSubview(view);
    return view;
}

// The "利" or "弊" badge and its text beside it; returns the text's height.
qreal addVerdict(ui::View *block, const QString &badgeText, const QColor &badgeColor, const QString &text, qreal top,
                 qreal width)
{
    auto *badge = new ui::Label(QRectF(10, top, kBadgeSide, kBadgeSide));
    badge->setFont(ui::Font::systemFontOfSize(18));
    badge->setTextColor(Qt::white);
    badge->setTextAlignment(ui::TextAlignment::Center);
    badge->setBackgroundColor(badgeColor);
    badge->setCornerRadius(kBadgeSide / 2);
    badge->setClipsToBounds(true);
    badge->setText(badgeText);
    block->addSubview(badge);
    const ui::Font font = ui::Font::systemFontOfSize(14);
    // The text starts at 64, which is 10 + 44 for the badge + 10, and leaves 10 free on the right.
    // A width of 320 gives 246, from 64 to 310.
    const qreal textWidth = width - 74;
    const qreal height = Function::getTextHeight(text, font, float(textWidth), 10000);
    // Text lower than the badge is centred beside it; taller text starts level with the badge's
    // top. With top 10, a text 20 high goes to 10 + (44 - 20) / 2 = 22.
    const qreal y = height < kBadgeSide ? top + (kBadgeSide - height) / 2 : top;
    ui::Label *label = addLabel(block, QRectF(64, y, textWidth, height), text, 14, Function::getColorForContent3());
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    // This may be less than the badge's height, so the caller has to compare it with kBadgeSide
    // before placing anything below.
    return height;
}

} // namespace

RenwuFangfaDetailViewController::RenwuFangfaDetailViewController(QObject *parent) : RootViewController(parent) { }

RenwuFangfaDetailViewController::~RenwuFangfaDetailViewController() = default;

void RenwuFangfaDetailViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *share = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("分享"),
                                                                      Qt::white, 14, CustomBarItem::ItemTypeRight);
    share->setOffset(5);
    share->addTarget(this, [this] { handleRightItemClickEvent(); });
    getData();
}

void RenwuFangfaDetailViewController::getData()
{
    request(&FitnessWay::getWithParameters, {{QStringLiteral("fitnesswayId"), m_thisId}},
            [this](const FitnessWay &way) {
                m_fitnessWay = way;
                createPageContent();
            });
}

// ---- The page ----------------------------------------------------------------

void RenwuFangfaDetailViewController::createPageContent()
{
    if (m_scrollView)
        return; // built once per screen
    const qreal width = Function::getScreenWidth();
    // Room for the start bar is left out of the scroll view's height. In view-only mode there is
    // no bar and the scroll view takes the full height.
    const qreal visible = Function::getScreenHeight(this) - (m_isChaKan ? 0 : kBottomHeight);
    m_scrollView = new ui::ScrollView(QRectF(0, 0, width, visible));
    m_scrollView->setBackgroundColor(Qt::transparent);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);
    m_contentView = new ui::View(QRectF(0, 0, width, 0));
    m_contentView->setBackgroundColor(Function::getColorForRootBg());

    const qreal px = ui::View::hairline();
    addLine(m_contentView, QRectF(0, 10, width, px));
    qreal y = addHeader(10 + px, width);
    addLine(m_contentView, QRectF(0, y, width, px));
    y = addProsAndCons(y + px, width);
    addLine(m_contentView, QRectF(0, y, width, px));
    y += px;
    if (!m_fitnessWay->content().isEmpty())
        y = addIntroduction(y, width);
    if (!m_fitnessWay->previewTasks().isEmpty())
        y = addPreview(y, width);
    // With an introduction, y counts nothing for the web view's own height, so the page is too
    // short at this point; webViewDidFinishLoad adds what is reported.
    m_contentView->setFrame(QRectF(0, 0, width, y + 10));
    m_scrollView->setContentSize(m_contentView->frame().size());
    m_scrollView->addSubview(m_contentView);
    if (!m_isChaKan)
        createBottom(visible, width);
    // Loaded after everything is in place. A report that came earlier would have its growth
    // overwritten by the content frame set above, and might find no preview to move down.
    if (m_webView)
        m_webView->loadHTMLStringBaseURL(m_fitnessWay->content());
}

// The header has a fixed height of 180: picture from 10 to 70, title from 80 to 105, figures from
// 115 to 135 and ratings from 145 to 165, which leaves 15 below. Changing one row means shifting
// the rows after it and both uses of 180.
qreal RenwuFangfaDetailViewController::addHeader(qreal y, qreal width)
{
    const FitnessWay &way = *m_fitnessWay;
    auto *header = new ui::View(QRectF(0, y, width, 180));
    header->setBackgroundColor(Qt::white);
    m_contentView->addSubview(header);

    auto *picture = new ui::ImageView(QRectF((width - 60) / 2, 10, 60, 60));
    picture->setCornerRadius(30);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, way.image());
    header->addSubview(picture);
    addLabel(header, QRectF(0, 80, width, 25), way.title(), 18, Function::getColorForTitle1(),
             ui::TextAlignment::Center);

    auto *figures = new ui::View(QRectF(0, 115, width, 20));
    header->addSubview(figures);
    // The two figures stand on either side of the middle: on a width of 320 the calendar starts at
    // 100 and the person at 170. Each number follows its icon's real right edge, so icons of
    // another width still fit.
    const qreal calendarRight
        = addIcon(figures, QStringLiteral("icon_fangfa_rili"), width / 2 - 60, 20)->frame().right();
    addLabel(figures, QRectF(calendarRight + 5, 0, 50, 20), QStringLiteral("%1天").arg(way.time()), 13,
             Function::getColorForMemo1());
    const qreal personRight = addIcon(figures, QStringLiteral("icon_fangfa_ren"), width / 2 + 10, 20)->frame().right();
    addLabel(figures, QRectF(personRight + 5, 0, 60, 20), QString::number(way.joinPersonNumber()), 13,
             Function::getColorForMemo1());

    auto *ratings = new ui::View(QRectF((width - 290) / 2, 145, 290, 20));
    ratings->setBackgroundColor(Qt::transparent);
    header->addSubview(ratings);
    const qreal group = MethodStars::groupWidth();
    const qreal starsY = (20 - MethodStars::starHeight()) / 2;
    // A group is a caption 35 wide, its stars and a gap of 20, so each starts group + 55 after the
    // one before. Were the stars 48 wide, the groups would start at 0, 103 and 206.
    const struct
    {
        const char *text;
        qreal x;
        int rating, tag;
    } rows[] = {{"瘦身:", 0, way.effect(), 100},
                {"难易:", group + 55, way.diffculty(), 110},
                {"健康:", 2 * group + 110, way.health(), 120}};
    for (const auto &r : rows) {
        addLabel(ratings, QRectF(r.x, 0, 35, 20), QString::fromUtf8(r.text), 13, Function::getColorForMemo3());
        MethodStars::fill(ratings, r.tag, QPointF(r.x + 35, starsY), r.rating);
    }
    return y + 180;
}

qreal RenwuFangfaDetailViewController::addProsAndCons(qreal y, qreal width)
{
    // Created without height, since that depends on how both texts wrap; the frame is corrected at
    // the end.
    auto *block = new ui::View(QRectF(0, y, width, 0));
    block->setBackgroundColor(Qt::white);
    m_contentView->addSubview(block);
    const qreal good
        = addVerdict(block, QStringLiteral("利"), Function::getColorForGoodBadge(), m_fitnessWay->good(), 10, width);
    // The second verdict starts 10 below the taller of the first badge and its text. A short text
    // gives 10 + 44 + 10 = 64; one 100 high ends at 110, so the next starts at 120.
    const qreal badTop = good < kBadgeSide ? 64 : good + 20;
    const qreal bad
        = addVerdict(block, QStringLiteral("弊"), Function::getColorForBadBadge(), m_fitnessWay->bad(), badTop, width);
    // The same choice for the lower edge: with badTop 64, a text 30 high gives 64 + 44 + 10 = 118
    // and one 80 high gives 154.
    const qreal height = bad < kBadgeSide ? badTop + kBadgeSide + 10 : badTop + bad + 10;
    block->setFrame(QRectF(0, y, width, height));
    return y + height;
}

qreal RenwuFangfaDetailViewController::addIntroduction(qreal y, qreal width)
{
    addLabel(m_contentView, QRectF(10, y, width - 20, 40), QStringLiteral("方法介绍"), 14,
             Function::getColorForTitle3());
    addLine(m_contentView, QRectF(0, y + 40, width, ui::View::hairline()));
    // The introduction is the server's HTML: the web view runs no scripts
    // and opens only http and https links.
    m_webView = new ui::WebView(QRectF(0, y + 40 + ui::View::hairline(), width, 50));
    m_webView->setUserInteractionEnabled(false);
    // The web view is made as tall as its content, so the page does the scrolling and this view
    // must not scroll on its own.
    m_webView->setScrollEnabled(false);
    m_webView->onLoadFinished([this](qreal height) { webViewDidFinishLoad(height); });
    m_contentView->addSubview(m_webView);
    // The running position stays at the web view's top until its height is known.
    return y + 40 + ui::View::hairline();
}

// Builds the preview inside one container, so webViewDidFinishLoad can move it as a whole when the
// introduction's height changes. The container and its list start without height and are sized
// after the loop, when t holds the total height of the rows.
qreal RenwuFangfaDetailViewController::addPreview(qreal y, qreal width)
{
    const qreal px = ui::View::hairline();
    m_previewTasksView = new ui::View(QRectF(0, y, width, 0));
    m_contentView->addSubview(m_previewTasksView);
    addLabel(m_previewTasksView, QRectF(10, 0, width - 20, 40), QStringLiteral("任务预览"), 14,
             Function::getColorForTitle3());
    addLine(m_previewTasksView, QRectF(0, 40, width, px));
    auto *list = new ui::View(QRectF(0, 40 + px, width, 0));
    list->setBackgroundColor(Qt::white);
    m_previewTasksView->addSubview(list);

    const ui::Font dayFont = ui::Font::systemFontOfSize(14);
    const ui::Image calendar = ui::Image::named(QStringLiteral("icon_fangfa_rili1"));
    const QList<FitnessWayRenwuDay> days = m_fitnessWay->previewTasks();
    qreal t = 0;
    for (int d = 0; d < days.size(); ++d) {
        const QString dayText = QStringLiteral("第%1天").arg(days.at(d).day());
        ui::Label *day = addLabel(list, QRectF(10, t + 8, width - 20, 30), dayText, 14, Function::getColorForTitle1(),
                                  ui::TextAlignment::Center);
        const qreal textWidth = ui::TextMetrics::sizeOfText(dayText, dayFont).width();
        // The icon goes inside the day label, 6 left of its centred text, so x and y are relative
        // to the label. With a label 300 wide, text 50 and an icon 16, x is 150 - 16 - 25 - 6 =
        // 103; the icon ends at 119 and the text starts at 125.
        auto *icon = new ui::ImageView(QRectF(
            QPointF(day->frame().width() / 2 - calendar.size().width() - textWidth / 2 - 6, 10), calendar.size()));
        icon->setImage(calendar);
        day->addSubview(icon);
        // The day line takes 8 above the label and the label's 30.
        t += 38;
        for (const FitnessWayRenwuDetail &task : days.at(d).tasks()) {
            // At t + 7 and 6 high, the dot's centre is at t + 10, the middle of the title line.
            auto *dot = new ui::View(QRectF(10, t + 7, 6, 6));
            dot->setBackgroundColor(Function::getColorForPreviewDot());
            dot->setCornerRadius(3);
            list->addSubview(dot);
            addLabel(list, QRectF(20, t, width - 30, 20), task.title(), 14, Function::getColorForAppSummary())
                ->setNumberOfLines(1);
            addLabel(list, QRectF(20, t + 20, width - 30, 20), task.summary(), 13, Function::getColorForMemo1())
                ->setNumberOfLines(1);
            // Title and summary take 20 each, and 10 stays free before the next task.
            t += 50;
        }
        // Separators go between days; after the last day the closing line below the list takes
        // over.
        if (d < days.size() - 1) {
            addLine(list, QRectF(10, t, width - 20, px));
            t += px;
        }
    }
    list->setFrame(QRectF(0, 40 + px, width, t));
    addLine(m_previewTasksView, QRectF(0, 40 + px + t, width, px));
    // Caption, line, rows and closing line. One day with two tasks makes t 38 + 100 = 138, so with
    // a hairline of 0.5 the height is 179.
    const qreal height = 40 + px + t + px;
    m_previewTasksView->setFrame(QRectF(0, y, width, height));
    return y + height;
}

// The bar is added to the screen's view and not to the scrolled content, so it stays put while the
// page moves. Its top is the scroll view's height, which makes the two meet without overlapping.
void RenwuFangfaDetailViewController::createBottom(qreal top, qreal width)
{
    auto *bar = new ui::View(QRectF(0, top, width, kBottomHeight));
    bar->setBackgroundColor(Function::getColorForBarBg());
    view()->addSubview(bar);
    addLine(bar, QRectF(0, 0, width, ui::View::hairline()));
    m_startButton = new ui::Button(QRectF(10, 5, width - 20, 40));
    m_startButton->setTitleForState(kStartTitle);
    m_startButton->setTitleFont(ui::Font::systemFontOfSize(16));
    m_startButton->setTitleColorForState(Qt::white);
    m_startButton->setBackgroundColor(Function::getColorForButton1());
    m_startButton->setCornerRadius(3);
    m_startButton->onTouchUpInside([this] { handleButtonClickEvent(); });
    bar->addSubview(m_startButton);
}

void RenwuFangfaDetailViewController::webViewDidFinishLoad(qreal height)
{
    // Without the web view or the content view there is nothing to stretch.
    if (!m_webView || !m_contentView)
        return;
    // Each report is the whole height: what lies under the introduction
    // moves by what it changed since the last one.
    const qreal change = height - m_introductionHeight;
    // Kept for the next report: 400 after 300 gives a change of 100, and another 400 gives 0, so
    // repeated reports do not keep lengthening the page.
    m_introductionHeight = height;
    const QRectF frame = m_webView->frame();
    m_webView->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), height)));
    // The line is a child of the web view and drawn within its height, so it needs no room of its
    // own in the sums below.
    if (!m_introductionLine)
        m_introductionLine = addLine(m_webView, QRectF());
    m_introductionLine->setFrame(QRectF(0, height - ui::View::hairline(), frame.width(), ui::View::hairline()));
    const QRectF content = m_contentView->frame();
    // The content grows by exactly the distance the preview moves, which keeps the margin at the
    // page's end the same.
    m_contentView->setFrame(QRectF(content.topLeft(), QSizeF(content.width(), content.height() + change)));
    if (m_previewTasksView)
        m_previewTasksView->setFrame(m_previewTasksView->frame().translated(0, change));
    if (m_scrollView)
        m_scrollView->setContentSize(m_contentView->frame().size());
}

// ---- Starting a plan -------------------------------------------------------------

void RenwuFangfaDetailViewController::handleButtonClickEvent()
{
    // One start per page: a started plan is not started again from here.
    if (m_started || !m_fitnessWay || !checkLogin())
        return;
    // Logged once per page, at the first press that passes the checks above, even if the user then
    // cancels the alert.
    if (!m_showChooseFitnessWayLogged) {
        Services::analytics()->event(QStringLiteral("showChooseFitnessWay"));
        m_showChooseFitnessWayLogged = true;
    }
    // A user who already has a plan is asked first. This method returns at once, and the answer
    // arrives in alertViewClickedButtonAtIndex, which goes on to checkFitnessWay.
    if (m_haveFitnessWay) {
        auto *alert
            = new ui::AlertView(kGiveUpQuestion, QString(), this, QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->setTag(kGiveUpAlertTag);
        alert->show();
        return;
    }
    checkFitnessWay();
}

void RenwuFangfaDetailViewController::checkFitnessWay()
{
    const QString message = QStringLiteral("您现在选择的是%1。您可以选择马上开始来执行此减肥计划。"
                                           "您也可以选择明天开始，先准备和了解一下任务详情，明天才正式执行此减肥计划。")
                                .arg(m_fitnessWay ? m_fitnessWay->title() : QString());
    // The order of the two start buttons matters: alertViewClickedButtonAtIndex turns their index
    // into the number of days to wait.
    auto *alert = new ui::AlertView(QStringLiteral("请选择"), message, this, QStringLiteral("取消"),
                                    {QStringLiteral("马上开始"), QStringLiteral("明天开始")});
    alert->setTag(kStartAlertTag);
    alert->show();
}

void RenwuFangfaDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // The tag tells which alert was answered. Button 1 starts with addDays 0, today, and button 2
    // with addDays 1, tomorrow; an index that fits neither branch starts nothing.
    if (alertView->tag() == kStartAlertTag && (buttonIndex == 1 || buttonIndex == 2))
        startFitnessWayWithAddDays(buttonIndex - 1);
    else if (alertView->tag() == kGiveUpAlertTag && buttonIndex == 1)
        checkFitnessWay();
}

void RenwuFangfaDetailViewController::startFitnessWayWithAddDays(int addDays)
{
    // Checked again because the call comes from an alert's answer, some time after the button
    // press was checked.
    if (m_started || !m_fitnessWay)
        return;
    request(&FitnessWay::startWithParameters,
            {{QStringLiteral("fitnesswayId"), m_fitnessWay->thisId()}, {QStringLiteral("addDays"), addDays}},
            [this] { planStarted(); });
}

// Runs once the server has accepted the start. The page is marked as started before the refresh,
// because the plan exists from now on whether or not the refresh succeeds.
void RenwuFangfaDetailViewController::planStarted()
{
    m_started = true;
    if (m_startButton) {
        m_startButton->setTitleForState(kStartedTitle);
        m_startButton->setEnabled(false);
    }
    // Without a ticket no refresh can be asked (and none would answer): the
    // new main screen reads the plan when it loads.
    if (!CurrentUser::hasTicket()) {
        if (AppShell *shell = AppShell::current())
            shell->enterMainTabs(false, this);
        return;
    }
    // Raised before the refresh, as handleError reads it, and lowered first thing in the callback
    // so that later errors are reported again.
    m_refreshingAfterStart = true;
    updateLatestUserStateWithBlock([this](bool success) {
        m_refreshingAfterStart = false;
        // When the refresh fails, the page stays open with its button disabled and the user is
        // told about the start; otherwise the main tabs are entered.
        if (!success) {
            showAsStarted();
            return;
        }
        if (AppShell *shell = AppShell::current())
            shell->enterMainTabs(false, this);
    });
}

void RenwuFangfaDetailViewController::showAsStarted()
{
    // The plan runs on the server; the home shows it after its next refresh.
    SaveData::setAllTabbarNeedRefresh();
    Function::alert(kStartedNotice);
}

void RenwuFangfaDetailViewController::handleError(const net::Error &error)
{
    // A failed refresh must not look like a failed start, so its error is dropped here and the
    // callback in planStarted calls showAsStarted instead. Any other error reaching this screen in
    // that time is dropped too.
    if (m_refreshingAfterStart)
        return;
    RootViewController::handleError(error);
}

// ---- Sharing -----------------------------------------------------------------------

QImage RenwuFangfaDetailViewController::sharePicture() const
{
    // Before the page is built the result is a null image.
    if (!m_contentView)
        return {};
    // The whole page, also what is scrolled out of view.
    return m_contentView->grab(m_contentView->rect()).toImage();
}

void RenwuFangfaDetailViewController::handleRightItemClickEvent()
{
    // The share item is there from viewDidLoad on, so it can be tapped before the method has
    // arrived; the sheet then gets an empty title and a null picture.
    SocialService *social = Services::social();
    social->presentShareSheet(
        this, AppConfiguration::appKey(), m_fitnessWay && m_contentView ? m_fitnessWay->title() : QString(),
        sharePicture(),
        {SocialService::kSina, SocialService::kWechatTimeline, SocialService::kWechatSession, SocialService::kQQ});
    social->setShareData(kWechatPicture, QString(), kQQPicture);
}
