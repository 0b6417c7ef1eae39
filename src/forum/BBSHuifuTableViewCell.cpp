/*
 * Draws one floor of a thread in a white panel: the post, a tinted box of reviews and a reply
 * control at the lower right. The constructor makes the lasting parts, while setBbsHuifu refills
 * them and rebuilds the review box for each floor. Heights come from static methods that need no
 * cell, and the drawing code repeats their sums, so a changed measure must be changed in both. The
 * delegate is looked up at the moment of a tap, so it may be set after the parts are built.
 */
#include "forum/BBSHuifuTableViewCell.h"

#include "forum/BBSRowKit.h"

#include "app/util/Function.h"

#include "circles/UpJianTouLayer.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace {

// What a review adds to its text: 14 above it and 34 for the line with the time and the reply
// button.
constexpr qreal kReviewPad = 48;
constexpr qreal kMoreHeight = 40;

// The arrow over the box, pointing up at the floor.
qreal arrowHeight()
{
    return UpJianTouLayer::kHeight;
}

} // namespace

BBSHuifuTableViewCell::BBSHuifuTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_panel = new ui::View(contentView());
    m_panel->setBackgroundColor(Qt::white);
    m_head.build(m_panel, true, this, [this](ui::Button *b) {
        if (auto *d = delegate())
            d->bbsHuifuHandleFaceButtonClickEvent(b, this);
    });
    m_reviews = new ui::View(m_panel);
    m_reviews->setBackgroundColor(Qt::transparent);
    m_replyArea = new ui::View(m_panel);
    m_replyArea->setBackgroundColor(Qt::transparent);
    m_replyIcon = new ui::ImageView(m_replyArea);
    m_replyIcon->setImage(ui::Image::named(QStringLiteral("icon_huifu")));
    auto *replyLabel = bbsrow::makeLabel(m_replyArea, 13, Function::getColorForTitle1(), ui::TextAlignment::Right);
    replyLabel->setFrame(QRectF(0, 0, 46, 32));
    replyLabel->setText(QStringLiteral("回复"));
    const QSizeF icon = m_replyIcon->image().size();
    // Centres the icon in the control's 32 points: an icon 14 high starts at (32 - 14) / 2 = 9.
    m_replyIcon->setFrame(QRectF(QPointF(0, (32 - icon.height()) / 2), icon));
    // Made after the icon and the label and covering the whole area, so it lies on top of both and
    // gets their taps.
    m_replyButton = new ui::Button(ui::ButtonType::Custom, m_replyArea);
    m_replyButton->setFrame(QRectF(0, 0, 46, 32));
    m_replyButton->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->bbsHuifuHandlePostButtonClickEvent(b, this);
    });
    // Comes last because Qt stacks later siblings above earlier ones; the review and reply areas
    // must exist before anything is raised over them.
    m_head.raiseLines();
}

// Measuring and drawing both take their text from here, so they can't drift apart. Giving both
// values to one arg call fills them in a single pass, so a "%2" inside a user name is left as it
// is.
QString BBSHuifuTableViewCell::reviewText(const BBSReview &review)
{
    return QStringLiteral("@%1 :%2").arg(review.userBase().username(), review.content());
}

// Each review counts its text plus kReviewPad, and the minus 1 is the point by which the box
// overlaps the arrow. Were the arrow 8 high, two reviews with texts of 20 and isMore set would
// give 8 - 1 + 68 + 68 + 40 = 183. Without reviews the result is 0 even if isMore is true.
qreal BBSHuifuTableViewCell::heightForReviews(const QList<BBSReview> &reviews, bool isMore)
{
    if (reviews.isEmpty())
        return 0;
    const qreal width = Function::getScreenWidth() - 40;
    qreal sum = 0;
    for (const BBSReview &review : reviews)
        sum += bbsrow::textHeight(reviewText(review), width) + kReviewPad;
    return arrowHeight() - 1 + sum + (isMore ? kMoreHeight : 0);
}

// The grid and the review block bring 10 extra each, but only when present, and the fixed 97
// includes the gap of 10 above the panel. A text of 40, no photos and a review block of 183 give
// 40 + 0 + 193 + 97 = 330.
qreal BBSHuifuTableViewCell::heightForCellWithClass(const BBSHuifu &huifu)
{
    const BBSPost &post = huifu.bbsPost();
    const qreal t = bbsrow::textHeight(post.content(), Function::getScreenWidth() - 20);
    const qreal g = bbsrow::photoGridHeight(int(post.images().size()));
    const qreal r = heightForReviews(huifu.bbsReviews(), huifu.isMore());
    return t + (g > 0 ? g + 10 : 0) + (r > 0 ? r + 10 : 0) + 97;
}

// The block is returned without a parent, so the caller must give it one or delete it. Its button
// callbacks capture this cell, so it must not outlive the cell.
ui::View *BBSHuifuTableViewCell::createReviewsViewForCell(const QList<BBSReview> &reviews, bool isMore)
{
    auto *block = new ui::View;
    block->setBackgroundColor(Qt::transparent);
    if (reviews.isEmpty())
        return block;
    const qreal w = Function::getScreenWidth();
    const qreal a = arrowHeight();
    auto *arrow = new UpJianTouLayer(block);
    arrow->setFrame(QRectF(30, 0, UpJianTouLayer::kWidth, UpJianTouLayer::kHeight));
    auto *box = new ui::View(block);
    box->setBackgroundColor(Function::getColorForReviewBox());
    box->setCornerRadius(4);
    box->setClipsToBounds(true);
    // Holds the top of the next row and, once all rows are placed, the height of the whole box;
    // that is why the box gets its frame last.
    qreal y = 0;
    for (int i = 0; i < reviews.size(); ++i) {
        const QString text = reviewText(reviews.at(i));
        // The box is w - 20 wide and the label leaves 10 at each side. heightForReviews must
        // measure with the same width, or the rows outgrow the reserved space.
        const qreal t = bbsrow::textHeight(text, w - 40);
        auto *row = new ui::View(box);
        row->setBackgroundColor(Qt::transparent);
        row->setFrame(QRectF(0, y, w - 20, t + kReviewPad));
        EmojiLabel *label = bbsrow::makeTextLabel(row, this);
        label->setFrame(QRectF(10, 14, w - 40, t));
        label->setEmojiText(bbsrow::shownText(text, w - 40));
        ui::Label *time = bbsrow::makeLabel(row, 10, Function::getColorForMemo2(), ui::TextAlignment::Right);
        time->setFrame(QRectF(10, t + 14, w - 40, 34));
        time->setText(bbsrow::timeText(reviews.at(i).datetime()));
        auto *reply = new ui::Button(ui::ButtonType::Custom, row);
        // Shares the strip with the time label, which is right aligned. Being made after the
        // label, the button lies above it and gets the taps.
        reply->setFrame(QRectF(10, t + 14, 50, 34));
        reply->setTitleForState(QStringLiteral("回复"));
        reply->setTitleColorForState(Function::getColorForReviewReply());
        reply->setTitleFont(ui::Font::systemFontOfSize(13));
        reply->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        // All reviews report through one delegate method, so the tag is what tells them apart.
        reply->setTag(i);
        reply->onTouchUpInside([this](ui::Button *b) {
            if (auto *d = delegate())
                d->bbsHuifuHandleReviewButtonClickEvent(b, this);
        });
        // The last review gets no line: three reviews have two lines between them, and the row for
        // more reviews draws its own.
        if (i + 1 < reviews.size()) {
            const qreal line = ui::View::hairline();
            bbsrow::makeLine(row, Function::getColorForLine1())
                ->setFrame(QRectF(10, t + kReviewPad - line, w - 40, line));
        }
        y += t + kReviewPad;
    }
    if (isMore) {
        bbsrow::makeLine(box, Function::getColorForLine1())->setFrame(QRectF(10, y, w - 40, 1));
        auto *more = new ui::Button(ui::ButtonType::Custom, box);
        // Centred in the box: a screen width of 375 puts it at (375 - 20 - 120) / 2 = 117.5.
        more->setFrame(QRectF((w - 20 - 120) / 2, y, 120, kMoreHeight));
        more->setTitleForState(kMoreText);
        more->setTitleColorForState(Function::getColorForReviewReply());
        more->setTitleFont(ui::Font::systemFontOfSize(13));
        more->onTouchUpInside([this](ui::Button *b) {
            if (auto *d = delegate())
                d->bbsHuifuHandleMoreButtonClickEvent(b, this);
        });
        y += kMoreHeight;
    }
    // Raised by one point so that the box meets the arrow without a gap. The block's height, a - 1
    // + y, matches what heightForReviews gives for the same reviews.
    box->setFrame(QRectF(0, a - 1, w - 20, y));
    block->setFrame(QRectF(0, 0, w - 20, a - 1 + y));
    return block;
}

void BBSHuifuTableViewCell::setBbsHuifu(const BBSHuifu &huifu)
{
    m_huifu = huifu;
    const BBSPost &post = huifu.bbsPost();
    const qreal w = Function::getScreenWidth();
    const qreal height = heightForCellWithClass(huifu);
    const qreal t = bbsrow::textHeight(post.content(), w - 20);
    const qreal g = bbsrow::photoGridHeight(int(post.images().size()));

    // The 10 left free above the panel separates the floors; positions inside it count from the
    // panel's own top.
    m_panel->setFrame(QRectF(0, 10, w, height - 10));
    const qreal panelHeight = height - 10;
    m_head.fill(post.userBase(), tag(), post.datetime(), post.from(), post.content(), post.images(), this, this);

    // Removes the previous floor's block, or a reused cell would pile one upon another.
    qDeleteAll(m_reviews->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    const bool hasReviews = !huifu.bbsReviews().isEmpty();
    m_reviews->setHidden(!hasReviews);
    const qreal r = heightForReviews(huifu.bbsReviews(), huifu.isMore());
    // Placed under the text, a fixed 65 and the grid with its 10: t at 40 and g at 100 give 40 +
    // 65 + 110 = 215.
    m_reviews->setFrame(QRectF(10, t + 65 + (g > 0 ? g + 10 : 0), w - 20, r));
    if (hasReviews) {
        ui::View *block = createReviewsViewForCell(huifu.bbsReviews(), huifu.isMore());
        block->setParent(m_reviews);
        // In Qt, changing a widget's parent hides it, so it has to be shown afterwards.
        block->show();
    }
    // Sits on the panel's lower edge and ends 10 before the right one, as w - 56 + 46 is w - 10.
    m_replyArea->setFrame(QRectF(w - 56, panelHeight - 32, 46, 32));
}

void BBSHuifuTableViewCell::tappedWithObject(TapImageView *view)
{
    if (auto *d = delegate())
        d->bbsHuifuHandleFullScreenPicturesEvent(view, this);
}

void BBSHuifuTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link, EmojiLinkType type)
{
    // Runs for any link, whereas the delegate hears of at links only.
    const QString name = bbsrow::atNameOrNote(link, type);
    if (type == EmojiLinkType::At)
        if (auto *d = delegate())
            d->bbsHuifuHandleAtClickEventWithUsername(name);
}
