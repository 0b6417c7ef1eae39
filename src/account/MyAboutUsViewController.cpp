/*
 * Lays out a fixed list of texts as one white panel in a scroll view. viewDidLoad walks the list
 * and addText places each label at the running height and answers how much it used; the sum then
 * gives the panel its height. The labels therefore come before the panel's frame, and the list's
 * order is the order on screen.
 */
#include "MyAboutUsViewController.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

enum class Kind { Title, Paragraph, Heading, Contact };

struct Text
{
    Kind kind;
    QString text;
};

constexpr qreal kInset = 10;
constexpr qreal kTitleHeight = 60;
constexpr qreal kHeadingHeight = 40;
constexpr qreal kContactHeight = 25;
constexpr qreal kContactWidth = 210;
constexpr qreal kPanelBottom = 25;
// A ceiling for measuring a paragraph, not a height that is reserved; a text taller than this
// would need a larger value.
constexpr qreal kMaxTextHeight = 10000;

// Two ideographic spaces, each as wide as a Chinese character, form the usual first-line indent.
// They are part of the text, so they are measured along with it.
const QString kIndent = QStringLiteral("\u3000\u3000");

QList<Text> texts()
{
    return {
        {Kind::Title, QStringLiteral("产品介绍")},
        {Kind::Paragraph, kIndent + QStringLiteral("Zelvara是由青禾数字科技有限公司开发的一款免费女性减肥社交类App。")},
        {Kind::Paragraph,
         kIndent
             + QStringLiteral("对所有减肥方法的包容性，是她的最大亮点，拥有Zelvara就等于掌握了所有的减肥方法，"
                              "让你减肥时选择更多，指导更专业。")},
        {Kind::Heading, QStringLiteral("• 丰富的减肥方法")},
        {Kind::Paragraph,
         kIndent
             + QStringLiteral("Zelvara中汇集了市场上各种减肥方法(如：21天减肥法、轻断食减肥法等)。"
                              "并将它们分为减肥方法、塑形方法、减肥产品和减肥机构4大类，通过效果指数、健康指数、"
                              "难易指数3个纬度进行打分，指明其优缺点，让你可以方便的选择适用于自己的减肥方法。")},
        {Kind::Heading, QStringLiteral("• 详细的每日任务")},
        {Kind::Paragraph,
         kIndent
             + QStringLiteral("Zelvara会根据你选择的减肥方法为你规划好每一天的详细日程安排，生成每日任务，"
                              "并会在相应的时间给你提醒，你不再需要纠结哪个减肥方法更好，不用计算复杂的热量摄入，"
                              "只需根据App的提醒就能减肥成功！")},
        {Kind::Heading, QStringLiteral("• 完善的社交系统")},
        {Kind::Paragraph, kIndent
                              + QStringLiteral("在Zelvara中你可以通过Zelvarian圈和减肥圈找到减肥战友、解决减肥难题、"
                                               "膜拜减肥达人、成为粉丝众多的减肥大V不再是梦想。")},
        {Kind::Heading, QStringLiteral("• 强大的食物库")},
        {Kind::Paragraph,
         kIndent
             + QStringLiteral(
                 "Zelvara拥有30000多种食物的热量和减肥功效介绍，你可以随时随地查询各种食物或运动的热量。")},
        {Kind::Heading, QStringLiteral("• 精确的卡路里计算器")},
        {Kind::Paragraph,
         kIndent + QStringLiteral("卡路里计算器让你在需要时候也可以精确计算出每天卡路里的摄入和消耗情况。")},
        {Kind::Title, QStringLiteral("联系我们")},
        {Kind::Contact, QStringLiteral("市场合作：bd@zelvara.example")},
        {Kind::Contact, QStringLiteral("意见反馈：feedback@zelvara.example")},
    };
}

// One text of the panel at y; answers its height.
qreal addText(const Text &t, qreal y, qreal width, ui::View *panel)
{
    auto *label = new ui::Label(panel);
    label->setText(t.text);
    label->setNumberOfLines(0);
    // Titles, headings and contacts return a fixed height from their case. A paragraph leaves the
    // switch to be measured below, and so would a new kind without a case of its own.
    switch (t.kind) {
    case Kind::Title:
        label->setFont(ui::Font::boldSystemFontOfSize(20));
        label->setTextColor(Qt::black);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFrame(QRectF(kInset, y, width - 2 * kInset, kTitleHeight));
        return kTitleHeight;
    case Kind::Heading:
        label->setFont(ui::Font::systemFontOfSize(16));
        label->setTextColor(Function::getColorForTitle1());
        label->setFrame(QRectF(kInset, y, width - 2 * kInset, kHeadingHeight));
        return kHeadingHeight;
    case Kind::Contact:
        label->setFont(ui::Font::systemFontOfSize(14));
        label->setTextColor(Function::getColorForContent3());
        // Both contact lines get the same centred box, so they share a left edge: x = 55 on a
        // width of 320.
        label->setFrame(QRectF((width - kContactWidth) / 2, y, kContactWidth, kContactHeight));
        return kContactHeight;
    case Kind::Paragraph:
        break;
    }
    const ui::Font font = ui::Font::systemFontOfSize(14);
    label->setFont(font);
    label->setTextColor(Function::getColorForContent3());
    // Font and width must match those of the label, or the text would wrap differently from what
    // was measured and be cut off or leave a gap. A width of 320 is measured as 300.
    const qreal height = Function::getTextHeight(t.text, font, float(width - 2 * kInset), kMaxTextHeight);
    label->setFrame(QRectF(kInset, y, width - 2 * kInset, height));
    return height;
}

} // namespace

MyAboutUsViewController::MyAboutUsViewController(QObject *parent) : RootViewController(parent) { }

MyAboutUsViewController::~MyAboutUsViewController() = default;

void MyAboutUsViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    m_rootScrollView = scrolling.scrollView;

    RowStacker rows(scrolling.content, width, kInset, kInset);
    rows.hairline(Function::getColorForLine());
    // Created without a frame because its height is not known yet. The labels use the panel's own
    // coordinates, starting at 0, so placing the panel afterwards does not disturb them.
    auto *panel = new ui::View(scrolling.content);
    panel->setBackgroundColor(Qt::white);
    qreal y = 0;
    for (const Text &t : texts())
        y += addText(t, y, width, panel);
    // Claims the space from the stacker once the sum is known: texts totalling 900 give a panel of
    // 925. The closing hairline has to come after this to fall below the panel.
    panel->setFrame(rows.nextWide(y + kPanelBottom));
    m_panel = panel;
    rows.hairline(Function::getColorForLine());
    rows.skip(kInset);
    rows.finish(m_rootScrollView);
}
