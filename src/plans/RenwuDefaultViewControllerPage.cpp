// The task home's page: built once, then refilled from the user state and
// the home figures on every redraw.
#include "plans/RenwuDefaultViewController.h"

#include "plans/HomeFigures.h"
#include "plans/MenstrualPhase.h"

#include "app/records/UserState.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/WebImage.h"
#include "app/widgets/ZDProgressView.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"

#include <QTimer>

#include <algorithm>

namespace {

// The panel heights must match the frames laid out inside them: the plan card starts at 55 and is
// 165 high, so it ends at 220 and leaves 15 below. A control moved further down in a panel needs
// its constant raised too, as the next block is placed by it.
constexpr qreal kPlanPanelHeight = 235;
constexpr qreal kBarHeight = 40;
constexpr qreal kDietPanelHeight = 180;
// 40 for the heading plus 180 for the white panel; createCycleCard adds the thickness of the
// closing hairline.
constexpr qreal kCycleCardHeight = 220;
constexpr qreal kBannerHeight = 40;
// The figures' font in the weight and deficit lines.
const QString kFigureFont = QStringLiteral("Avenir Next Condensed");

qreal width()
{
    return Function::getScreenWidth();
}

ui::Font font(qreal size)
{
    return ui::Font::systemFontOfSize(size);
}

ui::Label *label(const QRectF &frame, qreal size, const QColor &color, ui::View *parent, const QString &text = {})
{
    auto *l = new ui::Label(frame, parent);
    l->setFont(font(size));
    l->setTextColor(color);
    l->setText(text);
    return l;
}

// Half the height as radius gives a circle for a square frame (50 by 50 gets 25) and a pill for a
// wide one. Callers that want slightly rounded corners set a smaller radius afterwards, as the 260
// by 32 results button does with 5.
ui::Button *roundButton(const QRectF &frame, const QString &title, qreal size, ui::View *parent)
{
    auto *b = new ui::Button(frame, parent);
    b->setBackgroundColor(Function::getColorForButton1());
    b->setCornerRadius(frame.height() / 2);
    b->setTitleForState(title);
    b->setTitleColorForState(Qt::white);
    b->setTitleFont(font(size));
    return b;
}

ui::View *box(const QRectF &frame, const QColor &color, qreal radius, ui::View *parent)
{
    auto *v = new ui::View(frame, parent);
    v->setBackgroundColor(color);
    v->setCornerRadius(radius);
    return v;
}

// The radius comes from the width, so the frame must be square for a circle, and clipping is what
// cuts the picture to it. Without a name the view stays empty, for pictures that are set on a
// later refill.
ui::ImageView *roundImage(const QRectF &frame, ui::View *parent, const QString &name = {})
{
    auto *v = new ui::ImageView(frame, parent);
    v->setCornerRadius(frame.width() / 2);
    v->setClipsToBounds(true);
    if (!name.isEmpty())
        v->setImage(ui::Image::named(name));
    return v;
}

// A clear button over the whole of `parent`.
ui::Button *cover(ui::View *parent, std::function<void()> action)
{
    // Takes the parent's bounds as they are now, so the parent needs its final size first. It has
    // to be added after the parent's other children to lie above them and get their touches.
    auto *b = new ui::Button(parent->bounds(), parent);
    b->onTouchUpInside(std::move(action));
    return b;
}

// Callers pass 0 for the thin side: height 0 for a horizontal rule, width 0 for a vertical one.
ui::View *hairline(const QRectF &frame, ui::View *parent, const QColor &color = Function::getColorForLine())
{
    return FormViews::hairline(frame, color, parent);
}

// The line with its figure (from `from` to the next blank) in the big font.
void setFigureLine(ui::Label *l, const QString &line, int from, qreal size, const QColor &color)
{
    // With `from` 5 and the next blank at index 9 the figure is 4 characters long; with no blank
    // it runs to the end of the line. `from` must lie within the line, or the length turns
    // negative.
    const int end = line.indexOf(QLatin1Char(' '), from);
    const int length = (end < 0 ? int(line.size()) : end) - from;
    l->setAttributedText(
        line, {ui::TextAttribute::withFont(from, length, ui::Font::fontWithNameSize(kFigureFont, size), color)});
}

} // namespace

// Puts the four lines on the controller's own view, not in the scroll view, so they stay in place
// while the page is pulled away. Their tops are 20, 50, 80 and 110, and scrollViewDidScroll
// decides when they show.
void RenwuDefaultViewController::luckyTips()
{
    static const char *const kLines[]
        = {"亲爱的Zelvarian：", "幸运将一生伴随着你。", "祝你减肥成功，超越自我！", "这也将是你永恒的回忆。"};
    for (int i = 0; i < 4; ++i) {
        const QColor color = i == 0 ? Function::getColorForTitle2() : Function::getColorForTitle1();
        ui::Label *l
            = label(QRectF(20, 20 + 30 * i, width() - 20, 20), 14, color, view(), QString::fromUtf8(kLines[i]));
        l->setShadowColor(Qt::white);
        l->setShadowOffset(QSizeF(0.5, 0.5));
        l->setHidden(true);
        m_luckyLabels[size_t(i)] = l;
    }
}

// Runs through the didScroll connection. Pulling down makes the offset negative: on a screen 600
// high the lines appear beyond -400, and at exactly -400 they are still hidden.
void RenwuDefaultViewController::scrollViewDidScroll()
{
    // Shown only while the page is pulled down past two thirds of the screen.
    const bool pulled = m_rootScrollView->contentOffset().y() < -Function::getScreenHeight(this) * 2 / 3;
    // The slots are null until luckyTips has run, and scrolling must work without them.
    for (const QPointer<ui::Label> &l : m_luckyLabels)
        if (l)
            l->setHidden(!pulled);
}

// ---- Building -------------------------------------------------------------

void RenwuDefaultViewController::createPageContent()
{
    m_rootScrollView = new ui::ScrollView(QRectF(0, 0, width(), Function::getScreenHeight(this)));
    view()->addSubview(m_rootScrollView);
    // An opaque background would hide what lies behind the scroll view when the page is pulled
    // down.
    m_rootScrollView->setBackgroundColor(Qt::transparent);
    m_rootScrollView->setShowsVerticalScrollIndicator(false);
    m_rootScrollView->setShowsHorizontalScrollIndicator(false);
    // Keeps the pull available even when the content is shorter than the screen.
    m_rootScrollView->setAlwaysBounceVertical(true);
    connect(m_rootScrollView, &ui::ScrollView::didScroll, this, &RenwuDefaultViewController::scrollViewDidScroll);
    // Has no height yet because that is known once the blocks are stacked, but it must exist
    // first, since the create methods use it as parent.
    m_contentView = new ui::View(QRectF(0, 0, width(), 0));

    // The blocks are stacked by y: a create method takes its top edge and returns its bottom edge.
    // With a top area of 180 the plan panel runs from 195 to 430, the bar to 470, the heading to
    // 510, the diet panel to 690, the second bar to 730 and the cycle card to 950 plus a hairline.
    qreal y = createTopArea(0) + 15;
    y = createPlanPanel(y);
    // createBar writes through a plain pointer, so the middle button passes through a local before
    // the member keeps it for updatePlanPanel, which changes its title.
    ui::Button *choose = nullptr;
    y = createBar(y, {"历史计划", "定制计划", "任务预览"},
                  {[this] { fitnessWayHistory(); }, [this] { fitnessWayChange(); }, [this] { taskPreview(); }},
                  &choose);
    m_fitnessWayChooseButton = choose;
    hairline(QRectF(0, y, width(), 0), m_contentView);
    label(QRectF(10, y, width() - 20, 40), 14, Function::getColorForTitle3(), m_contentView, "今日饮食和运动情况");
    y = createDietPanel(y + 40);
    y = createBar(y, {"历史记录", "食物库", "减肥工具"},
                  {[this] { historyRecord(); }, [this] { foodBank(); }, [this] { fitnessTools(); }});
    // Must stay the last block: updateCycleCard hides it by shortening the page from the bottom
    // and moves nothing that might follow it.
    y = createCycleCard(y);

    m_contentView->setFrame(QRectF(0, 0, width(), y + 15));
    m_rootScrollView->setContentSize(QSizeF(width(), y + 15));
    m_rootScrollView->addSubview(m_contentView);
    // Comes after the scroll view, so the banner lies over the top 40 points and does not scroll
    // with the page.
    createBanner();
    // Comes last because the update methods use many of the labels without a null check.
    updatePageContent();
}

void RenwuDefaultViewController::createBanner()
{
    // Three cases: without a user state the banner asks for a login, with a notice it shows the
    // notice's title, and with a state but no notice none is made. Past the return, a non-null
    // state therefore has a notice.
    const UserState *state = userState();
    if (state && !state->emergencyNotice())
        return;
    m_banner = new ui::Button(QRectF(0, 0, width(), kBannerHeight));
    view()->addSubview(m_banner);
    QColor background = Function::getColorForCalm();
    background.setAlphaF(0.85f);
    m_banner->setBackgroundColor(background);
    m_banner->setTitleColorForState(Qt::white);
    m_banner->setTitleFont(font(16));
    if (!state) {
        m_banner->setTitleForState(QStringLiteral("您尚未登录，请先登录"));
        m_banner->onTouchUpInside([this] { loginButtonClick(); });
    } else {
        m_banner->setTitleForState(state->emergencyNotice()->title());
        m_banner->onTouchUpInside([this] { emergencyNotice(); });
    }
}

qreal RenwuDefaultViewController::createTopArea(qreal y)
{
    const ui::Image background = ui::Image::named(QStringLiteral("renwu_topbg"));
    // The picture sets the height of the area and so shifts the blocks below it. When it is
    // missing, 180 is used and the plain background colour shows.
    const qreal height = background.isNull() ? 180 : background.size().height();
    auto *top = new ui::View(QRectF(0, y, width(), height), m_contentView);
    top->setBackgroundColor(Function::getColorForRootBg());
    if (!background.isNull())
        (new ui::ImageView(background, top))->setFrame(top->bounds());

    const ui::Image mascot = ui::Image::named(QStringLiteral("zelvara"));
    auto *mascotButton = new ui::Button(QRectF(QPointF(12, 10), mascot.size()), top);
    mascotButton->setImageForState(mascot);
    mascotButton->onTouchUpInside([this] { fitnessWayChange(); });
    // These two labels are made just when a user is logged in at build time, which is why
    // updateWeightLines tests them as well as the user state.
    if (userState()) {
        m_newestWeightLabel = label(QRectF(width() - 185, 30, 185, 40), 16, Function::getColorForContent2(), top);
        m_newestWeightLabel->setNumberOfLines(0);
        m_jianchiTianshuLabel = label(QRectF(width() - 185, 65, 185, 20), 12, Function::getColorForKeptLine(), top);
    }
    roundButton(QRectF(width() - 160, 105, 50, 50), QStringLiteral("曲线"), 13, top)->onTouchUpInside([this] {
        quxian();
    });
    // The two round buttons share a centre line: 105 plus half of 50 and 95 plus half of 70 both
    // give 130.
    roundButton(QRectF(width() - 90, 95, 70, 70), QStringLiteral("记录体重"), 13, top)->onTouchUpInside([this] {
        recordWeight();
    });
    return y + height;
}

qreal RenwuDefaultViewController::createPlanPanel(qreal y)
{
    auto *panel = box(QRectF(0, y, width(), kPlanPanelHeight), Qt::white, 0, m_contentView);
    // The invitation and the plan view fill the same panel. updatePlanPanel shows one and hides
    // the other, so nothing below has to move when a plan starts or ends.
    createInvitation(panel);
    // Built always, so a plan that shows up on a later refresh has its panel.
    m_fitnessWayView = new ui::View(panel->bounds(), panel);
    m_fitnessWayView->setHidden(true);
    createPlanCard(m_fitnessWayView);
    return y + kPlanPanelHeight;
}

void RenwuDefaultViewController::createInvitation(ui::View *panel)
{
    // The inset of 10 leaves 215 of the panel's 235, so the button at the bottom runs from 145 to
    // 205.
    m_fitnessWaySelectView
        = box(panel->bounds().adjusted(10, 10, -10, -10), Function::getColorForPlanInvite(), 10, panel);
    ui::View *v = m_fitnessWaySelectView;
    v->setClipsToBounds(true);
    label(QRectF(28, 20, 200, 20), 18, Function::getColorForTitle1(), v, "定制减肥计划")
        ->setFont(ui::Font::boldSystemFontOfSize(18));
    const char *const steps[] = {"选择一个减肥方法", "我为您定制减肥计划", "完成每日安排的任务"};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 50, 77 and 104. The dot is 6 high, so an offset of 7 centres it on the 20
        // high label.
        const qreal stepY = 50 + 27 * i;
        box(QRectF(15, stepY + 7, 6, 6), Function::getColorForTitle1(), 3, v);
        label(QRectF(28, stepY, 200, 20), 14, Function::getColorForTitle2(), v, QString::fromUtf8(steps[i]));
    }
    const ui::Image check = ui::Image::named(QStringLiteral("fitness_check_1"));
    (new ui::ImageView(check, v))
        ->setFrame(QRectF(QPointF(v->bounds().width() - 10 - check.size().width(), 15), check.size()));
    auto *choose = new ui::Button(QRectF(10, v->bounds().height() - 70, v->bounds().width() - 20, 60), v);
    choose->setBackgroundColor(Qt::white);
    choose->setCornerRadius(8);
    choose->setImageForState(ui::Image::named(QStringLiteral("icon_plus_1")));
    choose->setTitleForState(QStringLiteral("选择减肥方法"));
    choose->setTitleColorForState(Function::getColorForMemo2());
    choose->setTitleFont(font(16));
    choose->setTitleEdgeInsets({0, 10, 0, 0});
    choose->setImageEdgeInsets({0, 0, 0, 10});
    choose->onTouchUpInside([this] { fitnessWayChange(); });
}

void RenwuDefaultViewController::createPlanCard(ui::View *panel)
{
    // A circle of 60 whose lower half is squared off by a second box in the same colour: together
    // they form a tab with a round top that runs into the card, which starts at 55.
    box(QRectF(10, 10, 60, 60), Function::getColorForPeriodBg(), 30, panel);
    box(QRectF(10, 40, 60, 30), Function::getColorForPeriodBg(), 0, panel);
    m_fitnessWayImageButton = new ui::Button(QRectF(15, 15, 50, 50), panel);
    m_fitnessWayImageButton->setCornerRadius(25);
    m_fitnessWayImageButton->setClipsToBounds(true);
    m_fitnessWayImageButton->onTouchUpInside([this] { fitnessWayShow(); });
    m_fitnessWayTitleLabel = label(QRectF(80, 17, 200, 25), 16, Function::getColorForTitle3(), panel);

    const qreal cardWidth = width() - 20;
    ui::View *card = box(QRectF(10, 55, cardWidth, 165), Function::getColorForPeriodBg(), 10, panel);
    const ui::Image calendar = ui::Image::named(QStringLiteral("icon_rili_1"));
    // Without the picture a 14 by 14 space is kept and the stage line starts at 29. The picture is
    // centred in the 30 high row, here at 10 + (30 - 14) / 2 = 18.
    const QSizeF calendarSize = calendar.isNull() ? QSizeF(14, 14) : calendar.size();
    (new ui::ImageView(calendar, card))
        ->setFrame(QRectF(QPointF(10, 10 + (30 - calendarSize.height()) / 2), calendarSize));
    const qreal stageX = 15 + calendarSize.width();
    m_fitnessWayJieDuanLabel
        = label(QRectF(stageX, 10, cardWidth - stageX, 30), 12, Function::getColorForStageLine(), card);
    hairline(QRectF(10, 40, cardWidth - 20, 0), card, Function::getColorForStageRule());

    m_nextTaskImageView = roundImage(QRectF(10, 60, 40, 40), card);
    m_nextTaskImageView->setBackgroundColor(Function::getColorForFaint());
    // 55 plus this width ends at cardWidth - 70, exactly where the button to the right begins.
    m_nextTaskTipsLabel = label(QRectF(55, 60, cardWidth - 125, 20), 14, Function::getColorForContent3(), card);
    m_nextTaskLabel = label(QRectF(55, 80, cardWidth - 125, 20), 14, Function::getColorForTitle1(), card);
    m_zhixingButton = new ui::Button(QRectF(cardWidth - 70, 60, 60, 35), card);
    m_zhixingButton->setBackgroundColor(Function::getColorForButton1());
    m_zhixingButton->setCornerRadius(5);
    m_zhixingButton->setTitleForState(QStringLiteral("执行 >"));
    m_zhixingButton->setTitleColorForState(Qt::white);
    m_zhixingButton->setTitleFont(font(14));
    m_zdProgressView = new ZDProgressView(QRectF(10, 120, cardWidth - 20, 20), card);
    m_zdProgressView->setTextFont(font(12));
    m_zdProgressView->setTextColor(Qt::white);
    m_zdProgressView->setNoColor(Function::getColorForProgressEmpty());
    m_zdProgressView->setPrsColor(Function::getColorForTitle1());
    // Matches the initial m_progressTarget of 0. updateProgress compares with the target, not with
    // the bar, so the two must start equal.
    m_zdProgressView->setProgress(0);

    // Shares its part of the card with the next-task row; updateTaskRow shows one of the two.
    m_successTaskView = new ui::View(QRectF((cardWidth - 260) / 2, 55, 260, 100), card);
    ui::View *done = m_successTaskView;
    m_successTaskImageView = roundImage(QRectF(40, 5, 40, 40), done);
    m_successTaskImageView->setBackgroundColor(Function::getColorForFaint());
    ui::Label *congrats = label(QRectF(85, 5, 130, 20), 16, Function::getColorForTitle1(), done, "恭喜你！");
    congrats->setTextAlignment(ui::TextAlignment::Center);
    ui::Label *allDone = label(QRectF(85, 25, 130, 20), 14, Function::getColorForMemo2(), done, "今日任务已全部完成");
    allDone->setTextAlignment(ui::TextAlignment::Center);
    // Like m_zhixingButton it gets no action: the clear cover added last over the card takes the
    // touch. A control that needs its own action would have to be added after that cover.
    ui::Button *results = roundButton(QRectF(0, 60, 260, 32), QStringLiteral("查看今日任务执行结果"), 14, done);
    results->setCornerRadius(5);
    // Hidden until updateTaskRow has figures to choose by. With a plan but no m_indexInfo yet, the
    // card shows its stage line without a task row.
    for (ui::View *v :
         {static_cast<ui::View *>(m_nextTaskImageView.data()), static_cast<ui::View *>(m_nextTaskTipsLabel.data()),
          static_cast<ui::View *>(m_nextTaskLabel.data()), static_cast<ui::View *>(m_zhixingButton.data()),
          static_cast<ui::View *>(m_zdProgressView.data()), done})
        v->setHidden(true);
    // The whole card opens the day's tasks, its buttons included.
    cover(card, [this] { executeTask(); });
}

qreal RenwuDefaultViewController::createBar(qreal y, const std::array<QString, 3> &titles,
                                            const std::array<std::function<void()>, 3> &actions, ui::Button **middle)
{
    hairline(QRectF(0, y, width(), 0), m_contentView);
    // On a width of 375 the buttons start at 0, 125 and 250.
    const qreal third = width() / 3;
    for (int i = 0; i < 3; ++i) {
        auto *b = new ui::Button(QRectF(third * i, y, third, kBarHeight), m_contentView);
        b->setBackgroundColor(Function::getColorForBarButton());
        b->setTitleForState(titles[size_t(i)]);
        b->setTitleColorForState(Function::getColorForMemo2());
        b->setTitleFont(font(14));
        b->onTouchUpInside(actions[size_t(i)]);
        // Hands out the second button for callers that change its title later; the others leave
        // `middle` null.
        if (i == 1 && middle)
            *middle = b;
        // Dividers stand at the left edge of the second and third buttons, added after the button
        // so that its background does not cover them.
        if (i > 0)
            hairline(QRectF(third * i, y, 0, kBarHeight), m_contentView);
    }
    return y + kBarHeight;
}

qreal RenwuDefaultViewController::createDietPanel(qreal y)
{
    ui::View *panel = box(QRectF(0, y, width(), kDietPanelHeight), Qt::white, 0, m_contentView);
    m_kuikongLabel = label(QRectF(0, 15, width(), 40), 14, Function::getColorForContent3(), panel);
    m_kuikongLabel->setTextAlignment(ui::TextAlignment::Center);
    m_kuikongLabel->setNumberOfLines(0);
    hairline(QRectF(10, 55, width() - 20, 0), panel);
    // Three gaps of 10 share the width with the two boxes: at 375 a box is 172.5 wide, and they
    // start at 10 and 192.5.
    const qreal boxWidth = (width() - 30) / 2;
    // `figure` points at the member that is to keep the label made in the loop, so one loop body
    // builds both boxes and updateDietPanel can still reach their figures by name.
    const struct
    {
        qreal x;
        QColor color;
        const char *image;
        const char *caption;
        QPointer<ui::Label> *figure;
    } boxes[] = {{10, Function::getColorForFoodBox(), "icon_yinshi_1", "饮食", &m_foodHeatLabel},
                 {boxWidth + 20, Function::getColorForSportBox(), "icon_yundong_1", "运动", &m_sportHeatLabel}};
    for (const auto &b : boxes) {
        ui::View *v = box(QRectF(b.x, 70, boxWidth, 60), b.color, 4, panel);
        roundImage(QRectF(10, 10, 40, 40), v, QString::fromLatin1(b.image));
        label(QRectF(55, 10, boxWidth - 60, 20), 16, Function::getColorForContent3(), v, QString::fromUtf8(b.caption));
        *b.figure = label(QRectF(55, 30, boxWidth - 60, 20), 12, Function::getColorForTitle1(), v);
        cover(v, [this] { calorieCalculator(); });
    }
    m_bmrLabel = label(QRectF(10, 145, width() - 20, 20), 12, Function::getColorForMemo2(), panel);
    return y + kDietPanelHeight;
}

qreal RenwuDefaultViewController::createCycleCard(qreal y)
{
    hairline(QRectF(0, y, width(), 0), m_contentView);
    // Kept in a member because updateCycleCard adds or removes exactly this amount. It includes
    // the hairline drawn at 220, so that rule disappears with the card.
    m_cycleCardHeight = kCycleCardHeight + ui::View::hairline();
    m_mcRootView = new ui::View(QRectF(0, y, width(), m_cycleCardHeight), m_contentView);
    label(QRectF(10, 0, width() - 20, 40), 14, Function::getColorForTitle3(), m_mcRootView, "大姨妈小助手");
    ui::View *panel = box(QRectF(0, 40, width(), 180), Qt::white, 0, m_mcRootView);
    const qreal w = panel->bounds().width();

    // This button and m_mcHelperView share the panel and both start hidden; updateCycleCard shows
    // one of them once it has looked up the phase.
    m_mcHelperOpenButton = roundButton(QRectF(10, 70, w - 20, 40), QStringLiteral("开启大姨妈小助手"), 16, panel);
    m_mcHelperOpenButton->setCornerRadius(4);
    m_mcHelperOpenButton->setHidden(true);
    m_mcHelperOpenButton->onTouchUpInside([this] { mcHelperOpenButtonClick(); });

    m_mcHelperView = new ui::View(panel->bounds(), panel);
    ui::View *v = m_mcHelperView;
    v->setHidden(true);
    roundImage(QRectF(10, 32, 18, 18), v, QStringLiteral("mc_shengliqi"));
    label(QRectF(30, 31, 60, 20), 13, Function::getColorForPeriod(), v, "月经提醒");
    hairline(QRectF(88, 20, 0, 40), v);
    ui::Label *last = label(QRectF(100, 16, 95, 20), 14, Function::getColorForContent3(), v, "最近一次拜访：");
    // Used just to measure the text. A caption up to 95 wide puts the date at 195, one of 110 puts
    // it at 210. The frame is set again afterwards because measuring changed it.
    last->sizeToFit();
    // The date follows its caption, however wide the font draws it.
    const qreal valueX = std::max<qreal>(195, 100 + last->frame().width());
    last->setFrame(QRectF(100, 16, valueX - 100, 20));
    m_mcThisDateLabel = label(QRectF(valueX, 16, 100, 20), 14, Function::getColorForPeriod(), v);
    ui::Label *next = label(QRectF(100, 43, valueX - 100 + 45, 20), 14, Function::getColorForContent3(), v);
    // The blanks leave room for the round day badge, which is placed over this label at valueX and
    // so has to be added after it.
    FormViews::setHeadingText(next, QStringLiteral("距下次拜访约：       天"), 14);
    m_mcNextDayLabel = label(QRectF(valueX, 40, 26, 26), 14, Qt::white, v);
    m_mcNextDayLabel->setBackgroundColor(Function::getColorForPeriod());
    m_mcNextDayLabel->setCornerRadius(13);
    m_mcNextDayLabel->setClipsToBounds(true);
    m_mcNextDayLabel->setTextAlignment(ui::TextAlignment::Center);
    auto *record = new ui::Button(QRectF(w - 50, 21, 40, 40), v);
    record->setCornerRadius(20);
    record->setBackgroundColor(Function::getColorForRecordButton());
    record->setImageForState(ui::Image::named(QStringLiteral("mc_jilu")));
    record->onTouchUpInside([this] { mcHelperOpenButtonClick(); });

    m_mcJieduanView = box(QRectF(10, 80, w - 20, 80), Function::getColorForPeriodBg(), 4, v);
    ui::View *phase = m_mcJieduanView;
    m_mcImageView = roundImage(QRectF(15, 15, 50, 50), phase);
    hairline(QRectF(78, 15, 0, 50), phase);
    m_mcJieduanLabel = label(QRectF(90, 16, w - 20 - 90, 20), 16, Function::getColorForPeriod(), phase);
    m_mcJieduanSummaryLabel = label(QRectF(90, 36, w - 20 - 100, 42), 13, Function::getColorForPhaseAdvice(), phase);
    // Keeps a one-line advice directly under the phase line instead of centred in the 42 high
    // label.
    m_mcJieduanSummaryLabel->setVerticalAlignment(ui::VerticalAlignment::Top);
    m_mcJieduanSummaryLabel->setLineBreakMode(ui::LineBreakMode::CharWrap);
    m_mcJieduanSummaryLabel->setNumberOfLines(0);
    hairline(QRectF(0, kCycleCardHeight, width(), 0), m_mcRootView);
    return y + m_cycleCardHeight;
}

// ---- Filling --------------------------------------------------------------

void RenwuDefaultViewController::updatePageContent()
{
    // Refills existing views and creates none, so it can be repeated for a redraw once
    // createPageContent has built the page. Of the four, updateCycleCard alone changes the page's
    // size.
    updateWeightLines();
    updatePlanPanel();
    updateDietPanel();
    updateCycleCard();
}

void RenwuDefaultViewController::updateWeightLines()
{
    const UserState *state = userState();
    if (!state)
        return;
    // The 5 ties this to HomeFigures::weightLine: the figure has to begin at that index, or the
    // big font lands on the wrong characters.
    if (m_newestWeightLabel)
        setFigureLine(m_newestWeightLabel, HomeFigures::weightLine(state->userInfo().userNewBodyParam().weight()), 5,
                      36, Function::getColorForTitle1());
    if (m_jianchiTianshuLabel)
        m_jianchiTianshuLabel->setText(HomeFigures::keptLine(*state));
}

void RenwuDefaultViewController::updatePlanPanel()
{
    m_fitnessWayView->setHidden(!m_haveFitnessWay);
    m_fitnessWaySelectView->setHidden(m_haveFitnessWay);
    m_fitnessWayChooseButton->setTitleForState(m_haveFitnessWay ? QStringLiteral("更换计划")
                                                                : QStringLiteral("定制计划"));
    // The flag and the user state are separate, so both are tested before the plan is read. On
    // this return the plan view keeps its old contents.
    if (!m_haveFitnessWay || !userState())
        return;
    const UserFitnessWay &plan = userState()->userFitnessWay();
    m_fitnessWayJieDuanLabel->setText(HomeFigures::stageLine(plan));
    // Cleared before the plan's picture is requested, so the previous plan's one does not stay
    // beside the new title until the new one is set.
    m_fitnessWayImageButton->setBackgroundImageForState(ui::Image());
    WebImage::setBackgroundImageForState(m_fitnessWayImageButton, ui::ControlState::Normal, plan.image());
    m_fitnessWayTitleLabel->setText(HomeFigures::splitTitle(plan.fitnessWayTitle()).name);
    // Without home figures the task row stays as it is, which after a fresh build means hidden.
    if (m_indexInfo)
        updateTaskRow();
}

void RenwuDefaultViewController::updateTaskRow()
{
    // Needs m_indexInfo and a user state and tests neither; updatePlanPanel calls it after
    // checking both.
    const IndexInfo &info = *m_indexInfo;
    // Day 0 counts as a plan not yet started, and the tips, the task line and the progress text
    // all receive this flag.
    const bool started = userState()->userFitnessWay().thisDay() != 0;
    const bool allDone = HomeFigures::taskRow(info) == HomeFigures::TaskRow::AllDone;
    for (ui::View *v :
         {static_cast<ui::View *>(m_nextTaskImageView.data()), static_cast<ui::View *>(m_nextTaskTipsLabel.data()),
          static_cast<ui::View *>(m_nextTaskLabel.data()), static_cast<ui::View *>(m_zhixingButton.data()),
          static_cast<ui::View *>(m_zdProgressView.data())})
        v->setHidden(allDone);
    m_successTaskView->setHidden(!allDone);
    if (allDone) {
        m_successTaskImageView->setImage(ui::Image());
        WebImage::setImageWithURL(m_successTaskImageView, info.image());
        // Leaves m_progressTarget untouched: if it was 0.5 and the row comes back with a share of
        // 0.75, the fill goes on from where it stood.
        return;
    }
    m_nextTaskImageView->setImage(ui::Image());
    // The next task's own picture, or the one of the home figures when there is no next task.
    WebImage::setImageWithURL(m_nextTaskImageView, info.nextTask() ? info.nextTask()->image() : info.image());
    m_nextTaskTipsLabel->setText(HomeFigures::taskTips(info, started));
    m_nextTaskLabel->setText(HomeFigures::taskLine(info, started));
    m_zdProgressView->setText(HomeFigures::progressText(info, started));
    // The fill follows the share done, not the text: "3 left" reads the same
    // after a task was added and one done.
    updateProgress(HomeFigures::doneShare(info));
}

void RenwuDefaultViewController::updateProgress(float share)
{
    // A redraw with the same share leaves the fill (and a running slide) alone.
    if (share == m_progressTarget)
        return;
    // Set before the check below, so a slide already under way turns to the new share at its next
    // step. A second slide beside it would move the fill at double speed.
    m_progressTarget = share;
    if (!m_progressSliding)
        slideProgress();
}

void RenwuDefaultViewController::slideProgress()
{
    // Cleared first and set again just when another step is scheduled, so an early return leaves
    // it false and updateProgress can start a new slide.
    m_progressSliding = false;
    // The timer may fire after the view is gone.
    if (!m_zdProgressView)
        return;
    // One slide at a time, towards the latest share, landing on it exactly.
    const float now = m_zdProgressView->progress();
    // From 0.245 towards 0.25 a full step would give 0.255 and is cut to 0.25; downwards from 0.5
    // to 0.495 the 0.49 is raised to 0.495. Without these limits the fill could swing around the
    // target and the equality test that ends the slide might not be met.
    const float next = now < m_progressTarget ? std::min(now + kProgressStep, m_progressTarget)
                                              : std::max(now - kProgressStep, m_progressTarget);
    m_zdProgressView->setProgress(next);
    if (next == m_progressTarget)
        return;
    m_progressSliding = true;
    // At 0.01 per 10 ms a change of 0.25 takes about a quarter of a second. Passing `this` as
    // context drops the pending call when the controller is destroyed.
    QTimer::singleShot(10, this, [this] { slideProgress(); });
}

void RenwuDefaultViewController::updateDietPanel()
{
    // May be null, and m_indexInfo may be empty; both are handed on as they are, so this panel is
    // refilled even without a login.
    const UserState *state = userState();
    const QString deficit = HomeFigures::deficitLine(state, m_indexInfo);
    // The prefix is 4 characters long and one more precedes the figure, hence the 5. Other
    // wordings go in as plain text, since that index is not tied to them.
    if (deficit.startsWith(QStringLiteral("今日亏空")))
        setFigureLine(m_kuikongLabel, deficit, 5, 30, Function::getColorForTitle1());
    else
        m_kuikongLabel->setText(deficit);
    m_foodHeatLabel->setText(HomeFigures::foodLine(m_indexInfo));
    m_sportHeatLabel->setText(HomeFigures::sportLine(m_indexInfo));
    m_bmrLabel->setText(HomeFigures::metabolismLine(state, m_indexInfo));
}

void RenwuDefaultViewController::updateCycleCard()
{
    const UserState *state = userState();
    const bool woman = state && state->userInfo().userBase().sex() == QStringLiteral("女");
    // Equal values mean the card's visibility is wrong. For a man with the card visible, false
    // equals false and the page shrinks by the card; the next redraw compares false with true and
    // leaves the size alone. Without this test the height would change again on each redraw.
    if (woman == m_mcRootView->isHidden()) {
        // The page grows or shrinks by the card, once per change.
        const qreal delta = woman ? m_cycleCardHeight : -m_cycleCardHeight;
        m_mcRootView->setHidden(!woman);
        // Copied before the change, so the content size set below, old height plus delta, equals
        // the height of the view's new frame.
        const QRectF frame = m_contentView->frame();
        m_contentView->setFrame(frame.adjusted(0, 0, 0, delta));
        m_rootScrollView->setContentSize(QSizeF(width(), frame.height() + delta));
    }
    if (!woman)
        return;
    // Worked out anew from the settings and today's date, so a redraw on a later day brings the
    // card up to date. With no phase the opening button takes the helper's place.
    const std::optional<MenstrualPhase> phase = MenstrualPhase::fromSettings(sys::Clock::today());
    m_mcHelperOpenButton->setHidden(bool(phase));
    m_mcHelperView->setHidden(!phase);
    if (!phase)
        return;
    m_mcThisDateLabel->setText(phase->lastDate.toString(QStringLiteral("MM月dd日")));
    m_mcNextDayLabel->setText(QString::number(phase->daysToNext));
    m_mcJieduanView->setBackgroundColor(phase->background());
    m_mcImageView->setImage(ui::Image::named(phase->image()));
    m_mcJieduanLabel->setText(phase->line());
    m_mcJieduanLabel->setTextColor(phase->colour());
    m_mcJieduanSummaryLabel->setText(phase->advice());
}
