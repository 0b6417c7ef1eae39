/*
 * Builds the result page once, in viewDidLoad, from the sex, age, height and weight set
 * beforehand; values set later do not reach the labels. Static formulas give the numbers, while
 * the panel helpers stack white bands down the page, each taking the y of its top and returning
 * the y of its bottom. Figures and memos are mostly laid over the bands as siblings in the content
 * view, so stacking order matters. Figure labels are also kept by name in m_figures, which lets
 * figure() read back the text shown. Sharing renders the same content view into one image.
 */
#include "LiaojiezijiResultViewController.h"

#include "app/server/AppConfiguration.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include "services/Services.h"
#include "services/SocialService.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kTextX = 75;
constexpr int kWechatPicture = 2;
constexpr int kQQPicture = 1;

const QString kBmiMemo = QStringLiteral("身体质量指数(BMI)：评估体重与身高比例的常用工具，适用范围：18至65岁的人士。"
                                        "儿童、发育中的青少年、孕妇、乳母、老人及身型健硕的运动员除外。");
const QString kBmrMemo = QStringLiteral("基础代谢率(BMR)：在安静状态下(通常为静卧状态)消耗的最低热量。");
const QString kHeartMemo = QStringLiteral("人体要燃烧脂肪，需要满足三个必要条件：\n"
                                          "1、该运动要达到中低强度的运动心率；\n"
                                          "2、这种中低强度运动心率的运动要持续45分钟以上；\n"
                                          "3、这种运动必须是大肌肉群的运动，如慢跑、游泳、健身操等。\n"
                                          "低于或高于这个范围，都不算中低强度运动心率，燃烧的也就不是脂肪了~");

ui::Label *label(const QString &text, const QRectF &frame, const QColor &color, qreal size, ui::View *parent)
{
    auto *l = new ui::Label(frame, parent);
    l->setText(text);
    l->setTextColor(color);
    l->setFont(ui::Font::systemFontOfSize(size));
    return l;
}

} // namespace

LiaojiezijiResultViewController::LiaojiezijiResultViewController(QObject *parent) : RootViewController(parent) { }

LiaojiezijiResultViewController::~LiaojiezijiResultViewController() = default;

// Height is in centimetres and weight in kilograms: 170 and 65 give 65 / (1.7 * 1.7), about 22.5.
// The height must be above zero, as nothing here guards the division.
float LiaojiezijiResultViewController::bmiWithHeight(float height, float weight)
{
    const float metres = height / 100;
    return weight / (metres * metres);
}

// The BMI formula solved for weight at the lower healthy bound of 18.5; for 170 cm that is 2.89 *
// 18.5, shown as 53.5.
float LiaojiezijiResultViewController::smallWeightWithHeight(float height)
{
    const float metres = height / 100;
    return metres * metres * 18.5f;
}

// The same for the upper bound. 23.9 keeps the range just under the 24 at which the legend's next
// band starts; for 170 cm the result is shown as 69.1.
float LiaojiezijiResultViewController::bigWeightWithHeight(float height)
{
    const float metres = height / 100;
    const float square = metres * metres;
    return float(double(square) * 23.9);
}

int LiaojiezijiResultViewController::bmrWithAge(int age, const QString &sex, float height, float weight)
{
    return Function::getBmrWithAge(age, sex, height, weight);
}

// Lower end of the heart rate range, 60 percent of 200 minus the age. The cast drops the fraction:
// at 33 years 167 * 0.6 = 100.2 becomes 100.
int LiaojiezijiResultViewController::smallXinlvWithAge(int age)
{
    return int((200 - age) * 0.6);
}

// Upper end, at 80 percent, cut in the same way: at 33 years 133.6 becomes 133.
int LiaojiezijiResultViewController::bigXinlvWithAge(int age)
{
    return int((200 - age) * 0.8);
}

void LiaojiezijiResultViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *shareItem = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("分享"),
                                                                          Qt::white, 14, CustomBarItem::ItemTypeRight);
    shareItem->setOffset(5);
    shareItem->addTarget(this, [this] { handleRightItemClickEvent(); });

    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    m_rootView = scrolling.content;
    m_rootView->setBackgroundColor(Function::getColorForRootBg());

    qreal y = 10;
    FormViews::hairline(QRectF(0, y, width, 1), Function::getColorForLine(), m_rootView);
    y = addBmiPanel(y);

    // addPanel returns the bottom of the band, so y - 90 below is its top again. The height is
    // therefore repeated in the figure's frame, and both must change together, as in the panels
    // that follow. Here the band runs from 190 to 280 and the figure sits at 235.
    y = addPanel(y, 90, QStringLiteral("ljzj_icon_1"), QStringLiteral("你的健康体重范围："));
    addFigure(QStringLiteral("weight"), QRectF(kTextX, y - 90 + 45, width - kTextX - 10, 26), 22)
        ->setText(QStringLiteral("%1 ~ %2 公斤")
                      .arg(smallWeightWithHeight(m_height), 0, 'f', 1)
                      .arg(bigWeightWithHeight(m_height), 0, 'f', 1));

    y = addPanel(y, 165, QStringLiteral("ljzj_icon_4"), QStringLiteral("你的最佳三围："));
    // Each text starts with a caption of exactly three characters, colon included. The loop below
    // cuts there to draw caption and value as separate labels, so a caption of another length
    // would need another cut.
    const QList<std::pair<QString, QString>> girths = {
        {QStringLiteral("bust"), QStringLiteral("胸围：") + Function::getXiongwei(m_sex, m_height)},
        {QStringLiteral("waist"), QStringLiteral("腰围：") + Function::getYaowei(m_sex, m_height)},
        {QStringLiteral("hip"), QStringLiteral("臀围：") + Function::getTunwei(m_sex, m_height)},
    };
    for (int i = 0; i < girths.size(); ++i) {
        // Rows start 50, 85 and 120 below the top of the band; the last one, 26 high, ends at 146
        // and stays inside the 165.
        const qreal rowY = y - 165 + 50 + 35 * i;
        label(girths[i].second.left(3), QRectF(kTextX, rowY, 45, 26), Function::getColorForTitle2(), 14, m_rootView);
        addFigure(girths[i].first, QRectF(120, rowY, width - 130, 26), 22)
            ->setText(girths[i].second.mid(3) + QStringLiteral("cm"));
    }

    y = addPanel(y, 135, QStringLiteral("ljzj_icon_2"), QStringLiteral("你的基础代谢："));
    addFigure(QStringLiteral("bmr"), QRectF(kTextX, y - 135 + 45, width - kTextX - 10, 26), 22)
        ->setText(QStringLiteral("%1 千卡").arg(bmrWithAge(m_age, m_sex, m_height, m_weight)));
    // The height of the band is fixed, so the bottom that addMemo returns is not used; a longer
    // text needs a taller panel.
    addMemo(kBmrMemo, kTextX, y - 135 + 85);

    y = addPanel(y, 205, QStringLiteral("ljzj_icon_3"), QStringLiteral("您适合运动的心率："));
    addFigure(QStringLiteral("heart"), QRectF(kTextX, y - 205 + 45, width - kTextX - 10, 26), 22)
        ->setText(QStringLiteral("%1 ~ %2 次/分钟").arg(smallXinlvWithAge(m_age)).arg(bigXinlvWithAge(m_age)));
    addMemo(kHeartMemo, kTextX, y - 205 + 85);

    y += 10;
    // The content view must cover everything stacked: its rect is what sharePicture renders, and
    // the scroll range is set to match. The panels add up to 10 + 180 + 90 + 165 + 135 + 205 =
    // 785, and the margin makes 795.
    m_rootView->setFrame(QRectF(0, 0, width, y));
    scrolling.scrollView->setContentSize(QSizeF(width, y));
}

qreal LiaojiezijiResultViewController::addBmiPanel(qreal y)
{
    const qreal width = Function::getScreenWidth();
    constexpr qreal kHeight = 180;
    auto *panel = new ui::View(QRectF(0, y, width, kHeight), m_rootView);
    panel->setBackgroundColor(Qt::white);
    label(QStringLiteral("你的BMI是："), QRectF(kTextX, 20, 90, 26), Function::getColorForTitle2(), 14, panel);
    // Made through addFigure so that it is registered under its name, which first puts it on the
    // content view. It then moves into this panel, and its frame is set again in the panel's
    // coordinates.
    ui::Label *bmi = addFigure(QStringLiteral("bmi"), QRectF(155, 17, width - 165, 30), 24);
    bmi->setParent(panel);
    bmi->setFrame(QRectF(155, 17, width - 165, 30));
    bmi->setText(QString::number(double(bmiWithHeight(m_height, m_weight)), 'f', 1));

    // Five equal parts, after 10 at each side and three gaps of 2. At a width of 320, w is 294 / 5
    // cut to 58; the chips start at 10, 70, 188 and 248, the healthy one being two parts (116)
    // wide. What the cut drops is left at the right edge.
    const int w = int((width - 26) / 5);
    const struct
    {
        QString name;
        qreal x;
        int span;
        QColor colour;
        QString range;
    } chips[] = {
        {QStringLiteral("偏瘦"), 10, 1, Function::getColorForBmiThin(), QStringLiteral("<18.5")},
        {QStringLiteral("健康"), qreal(w + 12), 2, Function::getColorForBmiHealthy(), QStringLiteral("18.5-24")},
        {QStringLiteral("超重"), qreal(3 * w + 14), 1, Function::getColorForBmiOver(), QStringLiteral("24-28")},
        {QStringLiteral("肥胖"), qreal(4 * w + 16), 1, Function::getColorForBmiObese(), QStringLiteral(">28")},
    };
    for (const auto &chip : chips) {
        ui::Label *name = label(chip.name, QRectF(chip.x, 60, w * chip.span, 25), Qt::white, 13, panel);
        name->setBackgroundColor(chip.colour);
        name->setCornerRadius(2);
        name->setTextAlignment(ui::TextAlignment::Center);
        ui::Label *range
            = label(chip.range, QRectF(chip.x, 85, w * chip.span, 25), Function::getColorForMemo1(), 12, panel);
        range->setTextAlignment(ui::TextAlignment::Center);
    }
    const ui::Font memoFont = ui::Font::systemFontOfSize(12);
    auto *memo = new ui::Label(
        QRectF(10, 120, width - 20, Function::getTextHeight(kBmiMemo, memoFont, float(width - 20), kHeight - 120)),
        panel);
    memo->setText(kBmiMemo);
    memo->setTextColor(Function::getColorForMemo1());
    memo->setFont(memoFont);
    memo->setNumberOfLines(0);
    FormViews::hairline(QRectF(0, kHeight - 1, width, 1), Function::getColorForLine(), panel);
    return y + kHeight;
}

qreal LiaojiezijiResultViewController::addPanel(qreal y, qreal height, const QString &icon, const QString &title)
{
    const qreal width = Function::getScreenWidth();
    auto *panel = new ui::View(QRectF(0, y, width, height), m_rootView);
    panel->setBackgroundColor(Qt::white);
    // The figures and memos over this band are its siblings, not its children. The band goes to
    // the bottom of the stack and they raise themselves, otherwise its white background could hide
    // them.
    panel->lower();
    const ui::Image image = ui::Image::named(icon);
    auto *iconView = new ui::ImageView(QRectF(QPointF(10, 20), image.size()), panel);
    iconView->setImage(image);
    // Half the width as radius turns a square icon into a circle.
    iconView->setCornerRadius(image.size().width() / 2);
    iconView->setClipsToBounds(true);
    label(title, QRectF(kTextX, 20, width - kTextX - 10, 20), Function::getColorForTitle2(), 14, panel);
    FormViews::hairline(QRectF(0, height - 1, width, 1), Function::getColorForLine(), panel);
    return y + height;
}

// Returns the label empty, for the caller to fill. A name used twice would replace the earlier
// entry in m_figures, though the earlier label would stay on the page.
ui::Label *LiaojiezijiResultViewController::addFigure(const QString &name, const QRectF &frame, qreal fontSize)
{
    ui::Label *figureLabel = label(QString(), frame, Function::getColorForTitle1(), fontSize, m_rootView);
    figureLabel->raise();
    m_figures.insert(name, figureLabel);
    return figureLabel;
}

// Measures the wrapped text first, because the label gets its height on creation. The width runs
// from x to 10 before the right edge of the screen, and zero lines means no line limit.
qreal LiaojiezijiResultViewController::addMemo(const QString &text, qreal x, qreal y)
{
    const qreal width = Function::getScreenWidth() - x - 10;
    const ui::Font font = ui::Font::systemFontOfSize(12);
    const qreal height = Function::getTextHeight(text, font, float(width), 1000);
    auto *memo = new ui::Label(QRectF(x, y, width, height), m_rootView);
    memo->setText(text);
    memo->setTextColor(Function::getColorForMemo1());
    memo->setFont(font);
    memo->setNumberOfLines(0);
    memo->raise();
    return y + height;
}

// An unknown name gives a null pointer from the hash, so it yields an empty string just like a
// label that has since been destroyed.
QString LiaojiezijiResultViewController::figure(const QString &name) const
{
    const QPointer<ui::Label> found = m_figures.value(name);
    return found ? found->text() : QString();
}

void LiaojiezijiResultViewController::handleRightItemClickEvent()
{
    share();
}

QImage LiaojiezijiResultViewController::sharePicture() const
{
    // Before the view has loaded there is nothing to render, and the caller gets a null image.
    if (!m_rootView)
        return {};
    // The whole content view, not the visible window of the scroll view.
    return m_rootView->grab(m_rootView->rect()).toImage();
}

void LiaojiezijiResultViewController::share()
{
    SocialService *social = Services::social();
    // The picture is rendered at this moment, from the labels as they stand.
    social->presentShareSheet(
        this, AppConfiguration::appKey(), QString(), sharePicture(),
        {SocialService::kSina, SocialService::kWechatTimeline, SocialService::kWechatSession, SocialService::kQQ});
    social->setShareData(kWechatPicture, QString(), kQQPicture);
}
