/*
 * Lays out the whole header once, in the constructor, from top to bottom at fixed offsets and from
 * the record it is given. The static height functions add up the same bands under the same
 * conditions as the constructor, so a table can size the row without building the view; a band
 * changed in one place must be changed in the other. After construction only two things change:
 * the follow button is restyled through a static method, and the no-posts panel can be deleted.
 */
#include "circles/SpaceHeaderView.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/WebImage.h"
#include "body/WeightRank.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kFaceSize = 70;
constexpr qreal kButtonWidth = 100;
constexpr qreal kButtonHeight = 30;
// The least room left at each end of the name's line.
constexpr qreal kNameLineInset = 10;
const QString kOwnNoPosts = QStringLiteral("点击屏幕右上角的图标来说点什么吧！");
const QString kOtherNoPosts = QStringLiteral("该家伙很懒，还没写过点什么！～");

ui::Image named(const QString &name)
{
    return ui::Image::named(name);
}

// Labels get a transparent background so that the backdrop or the white panel shows behind the
// text. Callers that want a filled label, such as the level badge, set the colour afterwards.
ui::Label *label(ui::View *parent, const QRectF &frame, const ui::Font &font, const QColor &color)
{
    auto *l = new ui::Label(frame, parent);
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

ui::ImageView *icon(ui::View *parent, const QString &name, const QPointF &origin)
{
    auto *view = new ui::ImageView(parent);
    view->setImage(named(name));
    // The frame takes its size from the image, so the image has to be set before this line.
    view->setFrame(QRectF(origin, view->image().size()));
    return view;
}

void line(ui::View *parent, qreal y, qreal width)
{
    auto *l = new ui::View(QRectF(0, y, width, ui::View::hairline()), parent);
    l->setBackgroundColor(Function::getColorForLine());
}

} // namespace

SpaceHeaderView::SpaceHeaderView(const UserSpaceInfo &info, bool own, bool ownByOpener, QWidget *parent)
    : ui::View(parent)
{
    const qreal width = Function::getScreenWidth();
    // For another user with a plan this is 220 + 45 + 45 + 30 = 340; for the user's own space
    // without a plan it is 220 + 45 = 265.
    const qreal h = headerHeight(info, own);
    // The frame always counts the no-posts band, so in the 340 case it is 340 + 30 + 120 = 490
    // high. The row itself may be shorter, since rowHeight adds that band only when there are no
    // posts.
    setFrame(QRectF(0, 0, width, h + kSectionTitleBand + kNoPostsBand));
    setBackgroundColor(Qt::transparent);
    buildBand(info, width);
    auto *panel = new ui::View(QRectF(0, kTopBand, width, h - kTopBand), this);
    panel->setBackgroundColor(Qt::white);
    buildFigures(info, width);
    // The plan's title alone decides whether the plan line exists, here, in the buttons' offset
    // and in headerHeight. The three tests must stay the same or the buttons and the row height
    // drift apart.
    if (info.userFitnessWayTitle())
        buildPlan(info);
    // The buttons start under the plan line if there is one: at 220 + 45 + 30 = 295, otherwise at
    // 265. Own spaces get no buttons, so both button pointers stay null there.
    if (!own)
        buildButtons(info, width, kTopBand + kPanel + (info.userFitnessWayTitle() ? kPlanBand : 0));
    line(this, h - ui::View::hairline(), width);
    ui::Label *title
        = label(this, QRectF(10, h + 10, 200, 20), ui::Font::systemFontOfSize(14), Function::getColorForTitle3());
    title->setText(QStringLiteral("最新动态"));
    // The 40 points hold the section title, which takes h + 10 to h + 30, and a gap of 10 below
    // it.
    buildNoPostsPanel(ownByOpener, width, h + 40);
}

qreal SpaceHeaderView::headerHeight(const UserSpaceInfo &info, bool own)
{
    return kTopBand + kPanel + (own ? 0 : kButtonsBand) + (info.userFitnessWayTitle() ? kPlanBand : 0);
}

qreal SpaceHeaderView::rowHeight(const UserSpaceInfo &info, bool own, bool noPosts)
{
    // noPosts has to agree with whether the panel is still there: without posts a 340-point header
    // gives a row of 490, with posts one of 370.
    return headerHeight(info, own) + kSectionTitleBand + (noPosts ? kNoPostsBand : 0);
}

QString SpaceHeaderView::lossWeightText(float lossWeight)
{
    // The ranking's wording: a loss that rounds to nothing is "0.0kg", unsigned.
    return WeightRank::lossTextWithWeight(lossWeight);
}

void SpaceHeaderView::buildBand(const UserSpaceInfo &info, qreal width)
{
    auto *shade = new ui::ImageView(this);
    shade->setImage(named(QStringLiteral("space_mask")));
    const qreal shadeHeight = shade->image().size().height();
    shade->setContentMode(ui::ContentMode::ScaleToFill);
    // The shade is stretched to the full width but keeps the image's own height, and it is placed
    // so that its lower edge meets the end of the band at 220.
    shade->setFrame(QRectF(0, kTopBand - shadeHeight, width, shadeHeight));

    auto *face = new ui::ImageView(this);
    // Centred both ways in the band: on a screen 320 wide the face starts at x = (320 - 70) / 2 =
    // 125 and y = (220 - 70) / 2 = 75.
    face->setFrame(QRectF((width - kFaceSize) / 2, (kTopBand - kFaceSize) / 2, kFaceSize, kFaceSize));
    // A radius of half the side turns the square into a circle. Clipping is needed as well, or the
    // picture's corners would show outside it.
    face->setCornerRadius(kFaceSize / 2);
    face->setClipsToBounds(true);
    face->setBorderWidth(2);
    face->setBorderColor(Qt::white);
    face->setBackgroundColor(Function::getColorForAvatarBg());
    WebImage::setImageWithURL(face, info.userBase().face());
    buildNameLine(info, width);

    const UserDataCount &count = info.userDataCount();
    const QString counters
        = QStringLiteral("关注 %1 | 粉丝 %2 | 赞 %3").arg(count.follow()).arg(count.fans()).arg(count.like());
    const ui::Font font = ui::Font::systemFontOfSize(16);
    // The label is made exactly as wide as the measured text, so centring the frame centres the
    // counters without a text alignment. The font measured here must be the one the label uses.
    const qreal textWidth = font.widthOfText(counters);
    ui::Label *line = label(this, QRectF((width - textWidth) / 2, kTopBand - 30, textWidth, 20), font, Qt::white);
    line->setShadowColor(Qt::black);
    line->setShadowOffset(QSizeF(0, 0.5));
    line->setText(counters);
}

void SpaceHeaderView::buildNameLine(const UserSpaceInfo &info, qreal width)
{
    const QString name = info.userBase().username();
    const ui::Font nameFont = ui::Font::boldSystemFontOfSize(20);
    const ui::Font levelFont = ui::Font::boldSystemFontOfSize(9);
    const QString level = QStringLiteral("L.%1").arg(info.userDataCount().level());
    // Any value other than "男", an empty one included, gets the girl's icon.
    const ui::Image sex = named(info.userBase().sex() == QStringLiteral("男") ? QStringLiteral("space_boy")
                                                                              : QStringLiteral("space_girl"));
    // The badge is 10 points wider than its text, which leaves some room for the level icon over
    // its left end.
    const qreal b = levelFont.widthOfText(level) + 10;
    const qreal s = sex.size().width();
    // The line is centred, and a long name is cut so it stays on the band.
    const QString shown = Function::textForLines(name, nameFont, width, 1);
    // The name gets what is left after the badge, the sex icon, the gaps and both insets. With
    // width 320, b = 30 and s = 14 that is 320 - 20 - 30 - 14 - 18 = 238.
    const qreal n = NameLine::width(nameFont, shown, width - 2 * kNameLineInset - b - s - 18);
    // The name, icon and badge are centred as one group. A name that fills the 238 points of the
    // example gives x0 = (320 - 238 - 30 - 14 - 18) / 2 = 10, which is the inset again.
    const qreal x0 = (width - n - b - s - 18) / 2;

    ui::Label *nameLabel = label(this, QRectF(x0, kTopBand - 60, n, 20), nameFont, Qt::white);
    nameLabel->setShadowColor(Qt::black);
    nameLabel->setShadowOffset(QSizeF(0, 1));
    nameLabel->setText(shown);
    auto *sexView = new ui::ImageView(this);
    sexView->setImage(sex);
    sexView->setFrame(QRectF(QPointF(x0 + n + 5, kTopBand - 57), sex.size()));
    // The badge starts 15 points after the name and the icon together, so it ends at x0 + n + s +
    // 15 + b, inside the 18 points set aside for gaps.
    ui::Label *badge = label(this, QRectF(x0 + n + s + 15, kTopBand - 55, b, 12), levelFont, Qt::white);
    badge->setBackgroundColor(Function::getColorForLevelBadge());
    badge->setTextAlignment(ui::TextAlignment::Center);
    badge->setCornerRadius(1);
    badge->setClipsToBounds(true);
    badge->setText(level);
    // The level icon sits over the badge's left end.
    icon(this, QStringLiteral("icon_dengji"), QPointF(x0 + n + s + 10, kTopBand - 57));
}

void SpaceHeaderView::buildFigures(const UserSpaceInfo &info, qreal width)
{
    const UserNewBodyParam &body = info.userNewBodyParam();
    // Icons and texts are paired by position, so both lists need the same order and length as the
    // loop below.
    const QStringList icons{QStringLiteral("space_weight"), QStringLiteral("space_lossweight"),
                            QStringLiteral("space_ren")};
    const QStringList texts{Function::stringWithFormat("%.1fkg", double(body.weight())),
                            lossWeightText(body.lossWeight()),
                            Function::stringWithFormat("%.0fcm", double(body.shengao()))};
    // Three equal columns after a left margin of 10. On a screen 320 wide each is about 103.3, so
    // they start at 10, 113.3 and 216.7.
    const qreal column = (width - 10) / 3;
    for (int i = 0; i < 3; ++i) {
        const qreal x = 10 + i * column;
        ui::ImageView *mark = icon(this, icons.at(i), QPointF(x, kTopBand + 12));
        const qreal textX = mark->frame().right() + 4;
        // The text takes the rest of its column after the icon. In the first column of that screen
        // an icon 18 wide puts the text at 10 + 18 + 4 = 32 and leaves it about 81.3 points.
        ui::Label *text = label(this, QRectF(textX, kTopBand + 10, x + column - textX, 20),
                                ui::Font::systemFontOfSize(14), Function::getColorForSpaceFigure());
        text->setText(texts.at(i));
    }
}

void SpaceHeaderView::buildPlan(const UserSpaceInfo &info)
{
    auto *picture = new ui::ImageView(QRectF(8, kTopBand + 40, 20, 20), this);
    picture->setCornerRadius(10);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForAvatarBg());
    // Only the title is known to be present here. A missing image becomes an empty address and a
    // missing day an empty text.
    WebImage::setImageWithURL(picture, info.userFitnessWayImage().value_or(QString()));
    const ui::Font font = ui::Font::systemFontOfSize(14);
    const QString title = info.userFitnessWayTitle().value_or(QString());
    const qreal titleWidth = font.widthOfText(title);
    ui::Label *titleLabel
        = label(this, QRectF(33, kTopBand + 40, titleWidth, 20), font, Function::getColorForSpaceFigure());
    titleLabel->setText(title);
    const QString day = info.userFitnessWayDay().value_or(QString());
    // The day follows the title with a gap of 2, so it depends on the measured title: one 84 wide
    // puts the day at 33 + 84 + 2 = 119.
    ui::Label *dayLabel = label(this, QRectF(33 + titleWidth + 2, kTopBand + 40, font.widthOfText(day), 20), font,
                                Function::getColorForTitle1());
    dayLabel->setText(day);
}

void SpaceHeaderView::buildButtons(const UserSpaceInfo &info, qreal width, qreal y)
{
    auto makeButton = [this](const QRectF &frame) {
        auto *button = new ui::Button(frame, this);
        button->setCornerRadius(4);
        button->setBorderWidth(ui::View::hairline());
        button->setClipsToBounds(true);
        button->setTitleFont(ui::Font::systemFontOfSize(14));
        // A 6-point gap between the image and the title.
        button->setTitleEdgeInsets({0, 3, 0, 0});
        button->setImageEdgeInsets({0, 0, 0, 3});
        return button;
    };
    // The two buttons stand 10 points to each side of the middle. On a screen 320 wide this one
    // covers 50 to 150 and the follow button 170 to 270.
    m_messageButton = makeButton(QRectF(width / 2 - 110, y, kButtonWidth, kButtonHeight));
    m_messageButton->setBackgroundColor(Function::getColorForButton1());
    m_messageButton->setBorderColor(Function::getColorForButton1());
    m_messageButton->setTitleColorForState(Qt::white);
    m_messageButton->setTitleForState(QStringLiteral("私信"));
    m_messageButton->setImageForState(named(QStringLiteral("icon_sixin_1")));

    m_followButton = makeButton(QRectF(width / 2 + 10, y, kButtonWidth, kButtonHeight));
    m_followButton->setBackgroundColor(Qt::white);
    m_followButton->setBorderColor(Function::getColorForLine());
    m_followButton->setTitleColorForState(Function::getColorForContent2());
    // The first look comes from the same method that restyles the button after a follow, so the
    // two cannot differ.
    setFollowButtonState(m_followButton, info.fansAndFollowState());
}

void SpaceHeaderView::setFollowButtonState(ui::Button *button, int state)
{
    // The header of the user's own space has no follow button, so a caller may pass on the null it
    // gets from followButton().
    if (!button)
        return;
    // Any state the server may add beyond the three reads as not followed.
    const bool followed = state == 1 || state == 2;
    // State 2 is tested first because it also counts as followed: 2 reads as mutual, 1 as
    // followed, and 0, 3 or a negative value as not followed.
    button->setTitleForState(state == 2 ? QStringLiteral("互相关注")
                             : followed ? QStringLiteral("已关注")
                                        : QStringLiteral("加关注"));
    button->setImageForState(named(state == 2 ? QStringLiteral("icon_guanzhu_3")
                                   : followed ? QStringLiteral("icon_guanzhu_1")
                                              : QStringLiteral("icon_guanzhu_2")));
}

void SpaceHeaderView::buildNoPostsPanel(bool ownByOpener, qreal width, qreal y)
{
    // The panel is 100 high inside a band of 120. It starts 10 points after the section title's
    // band begins its last stretch at h + 30, which leaves 10 free below it as well.
    m_noPostsPanel = new ui::View(QRectF(0, y, width, 100), this);
    m_noPostsPanel->setBackgroundColor(Qt::white);
    m_noPostsPanel->setUserInteractionEnabled(false);
    line(m_noPostsPanel, 0, width);
    line(m_noPostsPanel, 100 - ui::View::hairline(), width);
    ui::Label *text = label(m_noPostsPanel, QRectF(0, 0, width, 100), ui::Font::systemFontOfSize(14),
                            ownByOpener ? Function::getColorForContent3() : Function::getColorForMemo2());
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setText(ownByOpener ? kOwnNoPosts : kOtherNoPosts);
}

void SpaceHeaderView::removeNoPostsPanel()
{
    // The pointer is a QPointer and turns null when the panel is deleted, so calling this again
    // for each further page does nothing.
    delete m_noPostsPanel.data();
}
