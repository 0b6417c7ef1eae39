/*
 * Measures and draws a post as a table card. The static height functions work from the post and
 * the screen width alone, so a table can ask for a row's height before a cell exists. The
 * constructor builds the views once; setQuanzi then stores a post and places its parts from top to
 * bottom, handing a running y from the photos to the box and on to the bar. Measuring and placing
 * repeat the same gaps and conditions, so a change to one needs the same change in the other.
 * setInSpace only stores a flag, so call it before setQuanzi.
 */
#include "circles/QuanziTableViewCell.h"

#include "circles/CirclesLog.h"
#include "circles/UpJianTouLayer.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/ToggleGuard.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kMan = QStringLiteral("男");
const QString kShareTitle = QStringLiteral("分享");

constexpr qreal kContentFont = 16;
constexpr qreal kBoxFont = 14;
constexpr qreal kCardTop = 10;
// Counted from the top of the white card, not of the row. countCellHeight covers it without naming
// it: the face's 40 plus 50 equals 10 above the card, these 70, and a gap of 10 under the text.
constexpr qreal kTextTop = 70;
constexpr qreal kPhotoSide = 70;
// A thumbnail side of 70 plus a gap of 4, used both across and down.
constexpr qreal kPhotoStep = 74;
constexpr qreal kSinglePhotoSide = 150;
constexpr qreal kBarHeight = 40;
constexpr qreal kMoreReviewHeight = 25;
// Added after each shown review, the last one included, in heightForReview and in the layout
// alike.
constexpr qreal kReviewGap = 3;
constexpr qreal kBoxInset = 10;

ui::Image named(const QString &name)
{
    return ui::Image::named(name);
}

ui::Label *makeLabel(QWidget *parent, const ui::Font &font, const QColor &color)
{
    auto *label = new ui::Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

// The label itself sets no line limit. How much of a long text appears is settled by the caller,
// through the text from shownText and the frame it sets.
EmojiLabel *makeEmojiLabel(QWidget *parent, qreal fontSize, const QColor &color, bool detectsLinks,
                           EmojiLabelDelegate *delegate)
{
    auto *label = new EmojiLabel(parent);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    label->setVerticalAlignment(ui::VerticalAlignment::Top);
    label->setBackgroundColor(Qt::transparent);
    label->setDetectsLinks(detectsLinks);
    label->setDelegate(delegate);
    return label;
}

// Takes no touches, so a divider lying on top of the bar's buttons does not catch a tap meant for
// them.
ui::View *makeLine(QWidget *parent, const QColor &color)
{
    auto *line = new ui::View(parent);
    line->setBackgroundColor(color);
    line->setUserInteractionEnabled(false);
    return line;
}

// A review can come without its user; the name is then empty and reviewText yields "@: text".
QString usernameOf(const QuanziReview &review)
{
    return review.userBase() ? review.userBase()->username() : QString();
}

// The cast to long matches the %ld in the format.
QString countText(int count)
{
    return Function::stringWithFormat("%ld", long(count));
}

} // namespace

// No post is known yet, so nearly all frames and texts stay unset until the first setQuanzi.
// Colours, fonts and tap handlers are set here once and survive reuse of the cell.
QuanziTableViewCell::QuanziTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier, parent)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    build();
}

// The QPointer members own nothing; the views go with their Qt parents.
QuanziTableViewCell::~QuanziTableViewCell() = default;

// ---- Heights ------------------------------------------------------------------

qreal QuanziTableViewCell::textHeight(const QString &text, qreal fontSize, qreal width)
{
    // What an any-lines label of that font reports for the head a row shows.
    return Function::heightForLines(text, ui::Font::systemFontOfSize(fontSize), width);
}

QString QuanziTableViewCell::shownText(const QString &text, qreal fontSize, qreal width, int lines)
{
    return Function::textForLines(text, ui::Font::systemFontOfSize(fontSize), width, lines);
}

// Turns the 200 point limit into a number of lines in the content font. heightForContent and
// setQuanzi both use it, so the text is measured and cut at the same line.
int QuanziTableViewCell::contentLines()
{
    return Function::linesForHeight(ui::Font::systemFontOfSize(kContentFont), kContentMaxHeight);
}

qreal QuanziTableViewCell::boxTextWidth(qreal cardWidth)
{
    // The box is inset 10 in the card, its lines 10 in the box.
    return cardWidth - 4 * kBoxInset;
}

// The width must stay equal to that of the text label in setQuanzi, which is also the screen less
// 20; otherwise lines would wrap differently from what was measured. The minimum keeps the result
// at 200 even if the counted lines come out taller.
qreal QuanziTableViewCell::heightForContent(const Quanzi &post)
{
    const qreal width = Function::getScreenWidth() - 20;
    const ui::Font font = ui::Font::systemFontOfSize(kContentFont);
    return std::min(Function::heightForLines(post.content(), font, width, contentLines()), kContentMaxHeight);
}

// One photo is shown large; more go in rows of three. Integer division counts the rows after the
// first: 3 photos give 70, 4 give 70 + 74 = 144, and 9 give 70 + 2 * 74 = 218.
qreal QuanziTableViewCell::heightMjPhotoListView(int photoCount)
{
    if (photoCount <= 0)
        return 0;
    if (photoCount == 1)
        return kSinglePhotoSide;
    return kPhotoSide + kPhotoStep * ((photoCount - 1) / 3);
}

// Two carried likes from a and b on a post with 5 likes give five blanks, then "@a,@b ...". A like
// without a user still takes its place, as a bare "@".
QString QuanziTableViewCell::likesText(const Quanzi &post)
{
    QStringList names;
    for (const QuanziLike &like : post.weiboLikes())
        names << QStringLiteral("@") + (like.userBase() ? like.userBase()->username() : QString());
    QString text = QStringLiteral("     ") + names.join(QLatin1Char(','));
    if (post.weiboLikes().size() < post.like())
        text += QStringLiteral(" ...");
    return text;
}

// Both values go into one arg call, so a "%1" or "%2" typed in a name or a review is left as it
// is; chained calls would replace it.
QString QuanziTableViewCell::reviewText(const QuanziReview &review)
{
    return QStringLiteral("@%1: %2").arg(usernameOf(review), review.content());
}

// The empty check has to come first, because likesText returns its five blanks even without likes
// and would measure as a line.
qreal QuanziTableViewCell::heightForLike(const Quanzi &post)
{
    if (post.weiboLikes().isEmpty())
        return 0;
    return textHeight(likesText(post), kBoxFont, boxTextWidth(Function::getScreenWidth()));
}

// Must add up just what layoutLikesAndReviews stacks: the first three carried reviews, each with
// its gap, then the more-line. With 3 reviews carried out of 7 and each h high, that is 3 * (h +
// 3) + 25. Without carried reviews the result is 0, whatever the post's count says.
qreal QuanziTableViewCell::heightForReview(const Quanzi &post)
{
    const QList<QuanziReview> &reviews = post.weiboReviews();
    if (reviews.isEmpty())
        return 0;
    const qreal width = boxTextWidth(Function::getScreenWidth());
    qreal height = 0;
    for (int i = 0; i < std::min(int(reviews.size()), kMaxReviewsShown); ++i)
        height += textHeight(reviewText(reviews.at(i)), kBoxFont, width) + kReviewGap;
    if (post.reviews() > reviews.size())
        height += kMoreReviewHeight;
    return height;
}

// The fixed numbers are the gaps of the layout. 10 follows the photos; 38 is the box's inner
// padding of 20, the 8 above it and the 10 below; the last 10 makes room for the divider when
// likes and reviews both show. With likes 17 and reviews 40 the box part comes to 17 + 40 + 38 +
// 10 = 105.
qreal QuanziTableViewCell::countCellHeight(qreal face, qreal content, qreal picView, qreal menu, qreal likes,
                                           qreal reviews)
{
    qreal height = face + content + 50;
    if (picView > 0)
        height += picView + 10;
    if (likes > 0 || reviews > 0)
        height += likes + reviews + 38;
    if (likes > 0 && reviews > 0)
        height += 10;
    return height + menu;
}

// The result is the whole row, including the 10 points left free above the white card; setQuanzi
// takes them off again for the card's frame.
qreal QuanziTableViewCell::heightForCellWithPost(const Quanzi &post)
{
    return countCellHeight(heightForFace(), heightForContent(post), heightMjPhotoListView(int(post.images().size())),
                           heightForMenuView(), heightForLike(post), heightForReview(post));
}

// ---- Views, made once ------------------------------------------------------------

void QuanziTableViewCell::build()
{
    contentView()->setBackgroundColor(Function::getColorForRootBg());
    m_rootView = new ui::View(contentView());
    m_rootView->setBackgroundColor(Qt::white);

    m_faceButton = new ui::Button(ui::ButtonType::Custom, m_rootView);
    m_faceButton->setBackgroundColor(Function::getColorForAvatarBg());
    m_faceButton->setCornerRadius(20);
    m_faceButton->setClipsToBounds(true);
    // The delegate is looked up at the time of the tap, so it may be set or replaced after the
    // views are built; without one the tap does nothing. The other button handlers work the same
    // way.
    m_faceButton->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziHandleFaceButtonClickEvent(b, this);
    });
    m_userLabel = makeLabel(m_rootView, ui::Font::systemFontOfSize(13), Function::getColorForTitle2());
    m_maLabel = makeLabel(m_rootView, ui::Font::boldSystemFontOfSize(9), Qt::white);
    m_maLabel->setTextAlignment(ui::TextAlignment::Center);
    m_maLabel->setCornerRadius(1);
    m_maLabel->setClipsToBounds(true);
    m_yifuView = new ui::ImageView(m_rootView);
    m_dengjiLabel = makeLabel(m_rootView, ui::Font::boldSystemFontOfSize(9), Qt::white);
    m_dengjiLabel->setTextAlignment(ui::TextAlignment::Center);
    m_dengjiLabel->setBackgroundColor(Function::getColorForLevelBadge());
    m_dengjiLabel->setCornerRadius(1);
    m_dengjiLabel->setClipsToBounds(true);
    m_dengjiView = new ui::ImageView(m_rootView);
    m_dengjiView->setImage(named(QStringLiteral("icon_dengji")));
    m_dateLabel = makeLabel(m_rootView, ui::Font::systemFontOfSize(10), Function::getColorForMemo2());
    m_menuButton = new ui::Button(ui::ButtonType::Custom, m_rootView);
    m_menuButton->setImageForState(named(QStringLiteral("icon_down")));
    m_menuButton->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziHandleMenuButtonClickEvent(b, this);
    });
    m_lineFaceBottom = makeLine(m_rootView, Function::getColorForLine1());
    // Only the post's own text is built with link detection; the likes and review labels below
    // pass false.
    m_emojiLabel = makeEmojiLabel(m_rootView, kContentFont, Function::getColorForContent4(), true, this);
    m_picView = new ui::View(m_rootView);
    m_picView->setBackgroundColor(Qt::transparent);

    m_jiantou = new UpJianTouLayer(m_rootView);
    m_likeAndReviewView = new ui::View(m_rootView);
    m_likeAndReviewView->setBackgroundColor(Function::getColorForGreyBox());
    m_likeAndReviewView->setCornerRadius(4);
    m_likeAndReviewView->setClipsToBounds(true);
    m_likeLabel = makeEmojiLabel(m_likeAndReviewView, kBoxFont, Function::getColorForContent4(), false, this);
    // A child of the likes label, so it hides and moves with it. It sits over the five blanks that
    // likesText puts in front of the names.
    m_likeIconImageView = new ui::ImageView(m_likeLabel);
    m_likeIconImageView->setImage(named(QStringLiteral("icon_zhichi_ok")));
    m_likeIconImageView->setFrame(QRectF(QPointF(0, 1), m_likeIconImageView->image().size()));
    m_lineLikeBottom = makeLine(m_likeAndReviewView, Function::getColorForLine1());
    m_reviewView = new ui::View(m_likeAndReviewView);
    m_reviewView->setTag(kReviewViewTag);
    m_reviewView->setBackgroundColor(Qt::transparent);
    // The tag is the review's index, which is how reviewLabel finds the label again. The labels
    // are made up front and later only shown or hidden.
    for (int i = 0; i < kMaxReviewsShown; ++i)
        makeEmojiLabel(m_reviewView, kBoxFont, Function::getColorForContent3(), false, this)->setTag(i);
    m_moreReview = makeLabel(m_reviewView, ui::Font::systemFontOfSize(kBoxFont), EmojiLabel::linkColor());
    m_moreReview->setTag(kMoreReviewTag);
    m_moreReview->setText(kMoreReviewText);

    m_menuView = new ui::View(m_rootView);
    m_menuView->setBackgroundColor(Function::getColorForPostMenu());
    // Made before the three buttons, so it lies beneath them. No member keeps it; layoutBar finds
    // it by its tag of 1.
    auto *under = new ui::Button(ui::ButtonType::Custom, m_menuView);
    under->setTag(1);
    m_zhichiButton = new ui::Button(ui::ButtonType::Custom, m_menuView);
    ToggleGuard::dress(m_zhichiButton);
    m_zanImageView = new ui::ImageView(m_zhichiButton);
    m_zanLabel = makeLabel(m_zhichiButton, ui::Font::systemFontOfSize(13), Function::getColorForMemo2());
    m_zhichiButton->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziHandleZhichiButtonClickEvent(b, this);
    });
    m_huifuButton = new ui::Button(ui::ButtonType::Custom, m_menuView);
    m_huifuView = new ui::ImageView(m_huifuButton);
    m_huifuView->setImage(named(QStringLiteral("icon_huifu")));
    m_huifushu = makeLabel(m_huifuButton, ui::Font::systemFontOfSize(13), Function::getColorForMemo2());
    m_huifuButton->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziHandleHuifuButtonClickEvent(b, this);
    });
    m_shareButton = new ui::Button(ui::ButtonType::Custom, m_menuView);
    m_shareButton->setImageForState(named(QStringLiteral("icon_share")));
    m_shareButton->setTitleForState(kShareTitle);
    m_shareButton->setTitleColorForState(Function::getColorForMemo2());
    m_shareButton->setTitleFont(ui::Font::systemFontOfSize(12));
    m_shareButton->setImageEdgeInsets(ui::EdgeInsets(-2, 0, 0, 0));
    m_shareButton->setTitleEdgeInsets(ui::EdgeInsets(0, 5, 0, 0));
    m_shareButton->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziHandleShareButtonClickEvent(b, this);
    });
    m_topLine = makeLine(m_menuView, Function::getColorForLine1());
    m_leftLine = makeLine(m_menuView, Function::getColorForLine1());
    m_rightLine = makeLine(m_menuView, Function::getColorForLine1());
    // Made after the bar, because the bar reaches the card's lower edge and would otherwise cover
    // this line.
    m_bottomLine = makeLine(m_rootView, Function::getColorForLine());
}

// Searches the direct children of the review view by type and tag. An index outside 0 to 2 gives
// null; the layout uses the result unchecked, so its loops must stay below kMaxReviewsShown.
EmojiLabel *QuanziTableViewCell::reviewLabel(int index) const
{
    for (QObject *child : m_reviewView->children())
        if (auto *label = qobject_cast<EmojiLabel *>(child); label && label->tag() == index)
            return label;
    return nullptr;
}

// ---- Layout -------------------------------------------------------------------------

void QuanziTableViewCell::setQuanzi(const Quanzi &quanzi)
{
    // Stored first, since the layout steps read m_quanzi and not the argument.
    m_quanzi = quanzi;
    // The screen's width, not the cell's own, because the static height functions use it too.
    const qreal width = Function::getScreenWidth();
    const qreal height = heightForCellWithPost(quanzi);
    m_rootView->setFrame(QRectF(0, kCardTop, width, height - kCardTop));
    layoutHeader(width);

    const qreal content = heightForContent(quanzi);
    m_emojiLabel->setFrame(QRectF(10, kTextTop, width - 20, content));
    // Cut to the same line count that heightForContent measured, so the text fits the frame above.
    m_emojiLabel->setEmojiText(shownText(quanzi.content(), kContentFont, width - 20, contentLines()));

    // From here y runs on through the optional parts; a part that is absent hands it back
    // unchanged and leaves no gap.
    qreal y = layoutPhotos(kTextTop + content + 10, width);
    y = layoutLikesAndReviews(y, width);
    layoutBar(y, width);
    const qreal line = ui::View::hairline();
    m_bottomLine->setFrame(QRectF(0, m_rootView->frame().height() - line, width, line));
}

// Places name, clothing icon, size badge, level icon and level badge in one row, each offset by
// the widths before it. In a user's space the row starts at 10 instead of 60, as the face is
// hidden.
void QuanziTableViewCell::layoutHeader(qreal width)
{
    const UserBase &author = m_quanzi.userBase();
    const qreal x0 = m_inSpace ? 10 : 60;
    m_faceButton->setHidden(m_inSpace);
    m_faceButton->setFrame(QRectF(10, 10, 40, 40));
    // Clears the former author's face, so a reused cell does not show it while the new one loads.
    m_faceButton->setBackgroundImageForState(ui::Image());
    WebImage::setBackgroundImageForState(m_faceButton, ui::ControlState::Normal, author.face());

    const UserNewBodyParam &body = m_quanzi.userNewBodyParam();
    const QString size = Function::getClothingSizeWithHeight(body.shengao(), body.weight(), author.sex());
    // The text's width plus 10, which leaves 5 on each side of the centred text; the level badge
    // is sized the same way.
    const qreal s = m_maLabel->font().widthOfText(size) + 10;
    const QString level = QStringLiteral("L.") + countText(m_quanzi.userDataCount().level());
    const qreal l = m_dengjiLabel->font().widthOfText(level) + 10;
    // The line ends before the menu button.
    const qreal t = NameLine::place(m_userLabel, author.username(), QPointF(x0, 13), 16, width - 40 - (s + 28 + l));

    // Any value other than kMan gets the girl icon and the woman badge colour.
    const bool man = author.sex() == kMan;
    m_yifuView->setImage(named(man ? QStringLiteral("icon_yifu") : QStringLiteral("icon_yifu_girl")));
    m_yifuView->setFrame(QRectF(QPointF(x0 + t + 2, 13), m_yifuView->image().size()));
    m_maLabel->setFrame(QRectF(x0 + t + 15, 15, s, 12));
    m_maLabel->setText(size);
    m_maLabel->setBackgroundColor(man ? Function::getColorForManBadge() : Function::getColorForWomanBadge());

    m_dengjiView->setFrame(QRectF(QPointF(x0 + t + s + 20, 13), m_dengjiView->image().size()));
    m_dengjiLabel->setFrame(QRectF(x0 + t + s + 28, 15, l, 12));
    m_dengjiLabel->setText(level);

    m_dateLabel->setFrame(QRectF(x0, 36, width - x0, 12));
    m_dateLabel->setText(QStringLiteral("%1  来自 %2")
                             .arg(Function::getTimeIntervalWithDate(Function::dateWithJsonString(m_quanzi.datetime())),
                                  Function::getClientWithFrom(m_quanzi.from())));
    m_menuButton->setFrame(QRectF(width - 40, 0, 40, 40));
    m_lineFaceBottom->setFrame(QRectF(10, 60, width - 10, ui::View::hairline()));
}

// Takes the y where the photos start and returns the y for the next part, 10 below them. An empty
// list returns y itself, as countCellHeight adds nothing for it.
qreal QuanziTableViewCell::layoutPhotos(qreal y, qreal width)
{
    const QList<QuanziImage> &images = m_quanzi.images();
    const qreal photos = heightMjPhotoListView(int(images.size()));
    m_picView->setHidden(images.isEmpty());
    if (images.isEmpty())
        return y;
    m_picView->setFrame(QRectF(10, y, width - 10, photos));
    // A reused cell may hold more thumbnails than this post needs, so hide them first and show
    // only those filled below.
    for (QObject *child : m_picView->children())
        if (auto *view = qobject_cast<QWidget *>(child))
            view->setHidden(true);
    const ui::Image placeholder = named(QStringLiteral("zhanweitu"));
    for (int i = 0; i < images.size(); ++i) {
        TapImageView *thumb = Function::tapImageViewFindWithView(m_picView, kThumbnailTagBase + i);
        thumb->setHidden(false);
        // In the grid i % 3 is the column and i / 3 the row: photo 4 goes to column 1, row 1, at
        // (74, 74).
        thumb->setFrame(images.size() == 1
                            ? QRectF(0, 0, kSinglePhotoSide, kSinglePhotoSide)
                            : QRectF(kPhotoStep * (i % 3), kPhotoStep * (i / 3), kPhotoSide, kPhotoSide));
        thumb->setT_delegate(this);
        thumb->setIdentifier(this);
        // Replaces the picture left from an earlier post before the new one is requested.
        thumb->setImage(placeholder);
        WebImage::setImageWithURL(thumb, images.at(i).smallImage(), placeholder);
    }
    return y + photos + 10;
}

// Stacks the arrow, the likes, the divider and the reviews, and returns the y for the bar. Either
// part may be missing; with neither, arrow and box are hidden and y comes back unchanged.
qreal QuanziTableViewCell::layoutLikesAndReviews(qreal y, qreal width)
{
    const qreal likes = heightForLike(m_quanzi);
    const qreal reviews = heightForReview(m_quanzi);
    const bool box = likes > 0 || reviews > 0;
    m_jiantou->setHidden(!box);
    m_likeAndReviewView->setHidden(!box);
    if (!box)
        return y;
    const bool both = likes > 0 && reviews > 0;
    m_jiantou->setFrame(QRectF(25, y, UpJianTouLayer::kWidth, UpJianTouLayer::kHeight));
    // 10 of padding above and below, plus 10 when both parts show: the divider then lies 5 below
    // the likes and the reviews start 5 below the divider.
    const qreal boxHeight = likes + reviews + 20 + (both ? 10 : 0);
    const qreal boxWidth = width - 2 * kBoxInset;
    m_likeAndReviewView->setFrame(QRectF(10, y + 8, boxWidth, boxHeight));

    m_likeLabel->setHidden(likes <= 0);
    if (likes > 0) {
        m_likeLabel->setFrame(QRectF(kBoxInset, kBoxInset, boxTextWidth(width), likes));
        m_likeLabel->setEmojiText(shownText(likesText(m_quanzi), kBoxFont, boxTextWidth(width)));
    }
    m_lineLikeBottom->setHidden(!both);
    m_lineLikeBottom->setFrame(QRectF(kBoxInset, likes + 15, boxTextWidth(width), ui::View::hairline()));

    m_reviewView->setHidden(reviews <= 0);
    if (reviews > 0) {
        const qreal innerWidth = boxTextWidth(width);
        m_reviewView->setFrame(QRectF(10, likes > 0 ? likes + 20 : 10, innerWidth, reviews));
        // Hide what an earlier post with more reviews may have left, then show only the labels in
        // use.
        for (int i = 0; i < kMaxReviewsShown; ++i)
            reviewLabel(i)->setHidden(true);
        m_moreReview->setHidden(true);
        const QList<QuanziReview> &carried = m_quanzi.weiboReviews();
        qreal r = 0;
        for (int i = 0; i < std::min(int(carried.size()), kMaxReviewsShown); ++i) {
            const QString text = reviewText(carried.at(i));
            const qreal h = textHeight(text, kBoxFont, innerWidth);
            EmojiLabel *label = reviewLabel(i);
            label->setHidden(false);
            label->setFrame(QRectF(0, r, innerWidth, h));
            label->setEmojiText(shownText(text, kBoxFont, innerWidth));
            r += h + kReviewGap;
        }
        // The same condition as in heightForReview; if they differed, the more-line would be cut
        // off or leave an empty strip.
        if (m_quanzi.reviews() > carried.size()) {
            m_moreReview->setHidden(false);
            m_moreReview->setFrame(QRectF(0, r, innerWidth, kMoreReviewHeight));
        }
    }
    // 8 from y to the box, the box itself, and 10 beneath it.
    return y + boxHeight + 18;
}

// Centres icon, a gap of 8 and count as one group in the button. A button 125 wide with an icon of
// 17 and a count of 10 starts the group at (125 - 17 - 8 - 10) / 2 = 45. The button's frame, the
// icon's image and the count's text must be set before the call, since it measures them. iconDy
// shifts only the icon, up when negative.
void QuanziTableViewCell::layoutCount(ui::Button *button, ui::ImageView *icon, ui::Label *count, qreal iconDy)
{
    const QSizeF iconSize = icon->image().size();
    const qreal c = count->font().widthOfText(count->text());
    const qreal x = (button->frame().width() - iconSize.width() - 8 - c) / 2;
    icon->setFrame(QRectF(QPointF(x, (kBarHeight - iconSize.height()) / 2 + iconDy), iconSize));
    count->setFrame(QRectF(x + iconSize.width() + 8, 0, c, kBarHeight));
}

void QuanziTableViewCell::layoutBar(qreal y, qreal width)
{
    m_menuView->setFrame(QRectF(0, y, width, kBarHeight));
    // Whole points keep the button edges and dividers off fractions. A width of 320 gives 106, so
    // the third button ends at 318 and the button beneath still spans the full width.
    const qreal b = std::trunc(width / 3);
    m_menuView->viewWithTag(1)->setFrame(QRectF(0, 0, width, kBarHeight));

    const bool liked = m_quanzi.isLike();
    m_zhichiButton->setFrame(QRectF(0, 0, b, kBarHeight));
    // A liked post cannot be liked again, so its button takes no touches.
    m_zhichiButton->setEnabled(!liked);
    m_zanImageView->setImage(named(liked ? QStringLiteral("icon_zhichi_ok") : QStringLiteral("icon_zhichi")));
    m_zanLabel->setText(countText(m_quanzi.like()));
    // Image, colour and enabled state are set for both cases, because a reused cell may come from
    // a post in the other state.
    m_zanLabel->setTextColor(liked ? Function::getColorForTitle1() : Function::getColorForMemo2());
    layoutCount(m_zhichiButton, m_zanImageView, m_zanLabel, -0.5);

    m_huifuButton->setFrame(QRectF(b, 0, b, kBarHeight));
    m_huifushu->setText(countText(m_quanzi.reviews()));
    layoutCount(m_huifuButton, m_huifuView, m_huifushu, 0.5);
    m_shareButton->setFrame(QRectF(2 * b, 0, b, kBarHeight));

    const qreal line = ui::View::hairline();
    m_topLine->setFrame(QRectF(0, 0, width, line));
    m_leftLine->setFrame(QRectF(b, kBarHeight / 4, line, kBarHeight / 2));
    m_rightLine->setFrame(QRectF(2 * b, kBarHeight / 4, line, kBarHeight / 2));
}

// ---- Taps ---------------------------------------------------------------------------

void QuanziTableViewCell::tappedWithObject(TapImageView *view)
{
    // Passes on the tapped thumbnail itself; its tag less kThumbnailTagBase is the photo's index.
    if (auto *d = delegate())
        d->quanziHandleFullScreenPicturesEvent(view, this);
}

// Web links, names and topics go to the delegate; mail addresses and phone numbers are only noted
// in the log, without their value.
void QuanziTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link, EmojiLinkType type)
{
    QuanziTableViewCellDelegate *d = delegate();
    switch (type) {
    case EmojiLinkType::Url:
        if (d)
            d->quanziHandleUrlClickEventWithLink(link, this);
        return;
    case EmojiLinkType::At:
        // Works on a copy, because remove changes the string in place and link is const. Every at
        // sign goes, not just the first.
        if (d)
            d->quanziHandleAtClickEventWithUsername(QString(link).remove(QLatin1Char('@')));
        return;
    case EmojiLinkType::PoundSign:
        if (d)
            d->quanziHandlePoundSignClickEventWithLink(link, this);
        return;
    case EmojiLinkType::Email:
        // Another user's address stays out of the log.
        qCInfo(lcCircles) << "点击了邮箱";
        return;
    case EmojiLinkType::PhoneNumber:
        qCInfo(lcCircles) << "点击了电话";
        return;
    }
}
