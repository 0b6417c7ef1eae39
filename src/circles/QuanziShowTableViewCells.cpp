/*
 * Lays out the post and the reviews of a detail page by hand, in frames worked out from the screen
 * width. A cell's fill method looks up its subviews by tag, creates those it lacks, and then sets
 * frames and contents again, so the same cell can be filled for one record after another. Row
 * heights come from static methods that need no cell, and the fill methods call the same ones, so
 * the row and its contents agree. Taps on faces, photos and text runs are passed to the delegate,
 * and nothing happens when there is none.
 */
#include "circles/QuanziShowTableViewCells.h"

#include "circles/CirclesLog.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

constexpr qreal kFontSize = 16;
constexpr qreal kPhotoSide = 70;
// The photo side of 70 plus a gap of 4, so the three columns start at 0, 74 and 148.
constexpr qreal kPhotoStep = 74;
constexpr qreal kSinglePhotoSide = 150;
// Counted inside the post's inner area, which itself starts 10 below the top of the card. The text
// therefore begins at 72 in the card, 10 under the line that setQuanzi draws at 62.
constexpr qreal kTextTop = 62;
// The review's 回复 button, over the reply icon at its right end.
constexpr qreal kReplyWidth = 50;
const QString kMan = QStringLiteral("男");

// The direct child of `parent` with `tag`, made by `make` the first time,
// so a reused cell keeps its views and only gets new frames and contents.
template <class T, class Make> T *findOrMake(QWidget *parent, int tag, Make make)
{
    // Only direct children are searched, so a tag has to be unique among the children of one
    // parent but may be used again deeper down, as 10 and 11 are in both cells.
    for (T *child : parent->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->tag() == tag)
            return child;
    T *made = make();
    made->setParent(parent);
    made->setTag(tag);
    // Qt hides a widget when it gets a new parent, so it must be shown explicitly, or a view added
    // to a visible cell would not appear.
    made->show();
    return made;
}

ui::View *taggedView(QWidget *parent, int tag)
{
    return findOrMake<ui::View>(parent, tag, [] { return new ui::View; });
}

ui::Label *labelWithTag(QWidget *parent, int tag, const ui::Font &font, const QColor &color)
{
    ui::Label *label = findOrMake<ui::Label>(parent, tag, [] { return new ui::Label; });
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

EmojiLabel *textWithTag(QWidget *parent, int tag, const QColor &color, EmojiLabelDelegate *delegate)
{
    EmojiLabel *label = findOrMake<EmojiLabel>(parent, tag, [] { return new EmojiLabel; });
    label->setFont(ui::Font::systemFontOfSize(kFontSize));
    label->setTextColor(color);
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    label->setVerticalAlignment(ui::VerticalAlignment::Top);
    label->setBackgroundColor(Qt::transparent);
    label->setDetectsLinks(true);
    label->setDelegate(delegate);
    return label;
}

ui::Button *faceWithTag(QWidget *parent, int tag, qreal side, const QString &faceUrl)
{
    ui::Button *face = findOrMake<ui::Button>(parent, tag, [] { return new ui::Button(ui::ButtonType::Custom); });
    face->setBackgroundColor(Function::getColorForAvatarBg());
    face->setCornerRadius(side / 2);
    face->setClipsToBounds(true);
    // Cleared before the new picture is requested, so a reused cell does not show the former
    // author's face while the next one loads.
    face->setBackgroundImageForState(ui::Image());
    WebImage::setBackgroundImageForState(face, ui::ControlState::Normal, faceUrl);
    return face;
}

QString timeLine(const QString &datetime, int from)
{
    // Both values go into one arg call, which fills the two places in a single pass. In chained
    // calls, a percent sign followed by a digit in the first value could be taken for a place of
    // its own.
    return QStringLiteral("%1  来自 %2")
        .arg(Function::getTimeIntervalWithDate(Function::dateWithJsonString(datetime)),
             Function::getClientWithFrom(from));
}

// Email and phone runs of another user's text are not logged, only their kind.
void logOtherRun(EmojiLinkType type)
{
    if (type == EmojiLinkType::Email)
        qCInfo(lcCircles) << "点击了邮箱";
    else if (type == EmojiLinkType::PhoneNumber)
        qCInfo(lcCircles) << "点击了电话";
}

} // namespace

// ---- The post ---------------------------------------------------------------------

QuanziShowMainTableViewCell::QuanziShowMainTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier, parent)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
}

qreal QuanziShowMainTableViewCell::textHeight(const QString &text, qreal width)
{
    // The font size must be the one textWithTag gives the label, and the width the one the label
    // is laid out with. If either differs, the text is cut off or leaves a gap in the row.
    return Function::heightForLines(text, ui::Font::systemFontOfSize(kFontSize), width);
}

QString QuanziShowMainTableViewCell::shownText(const QString &text, qreal width)
{
    return Function::textForLines(text, ui::Font::systemFontOfSize(kFontSize), width, 0);
}

qreal QuanziShowMainTableViewCell::mjPhotoListviewHeight(int photoCount)
{
    if (photoCount <= 0)
        return 0;
    if (photoCount == 1)
        return kSinglePhotoSide;
    // Integer division counts the full rows before the last one. Three photos give 2 / 3 = 0 and a
    // height of 70, four give 1 * 74 + 70 = 144, and nine give 2 * 74 + 70 = 218.
    return (photoCount - 1) / 3 * kPhotoStep + kPhotoSide;
}

qreal QuanziShowMainTableViewCell::heightForCellWithPost(const Quanzi &post)
{
    const qreal text = textHeight(post.content(), Function::getScreenWidth() - 20);
    const qreal grid = mjPhotoListviewHeight(int(post.images().size()));
    // The 92 is the 62 above the text plus 30 of margins: 10 above the card, 10 inside its top and
    // 10 inside its bottom. Photos add their grid and a gap of 10. A text 40 high with four photos
    // gives 40 + 92 + 154 = 286. The frames in setQuanzi rest on this sum, so change both
    // together.
    return text + 92 + (grid > 0 ? grid + 10 : 0);
}

void QuanziShowMainTableViewCell::setQuanzi(const Quanzi &post)
{
    const qreal w = Function::getScreenWidth();
    const qreal h = heightForCellWithPost(post);
    const qreal inner = w - 20;
    ui::View *card = taggedView(contentView(), 10);
    card->setFrame(QRectF(0, 10, w, h - 10));
    card->setBackgroundColor(Qt::white);
    ui::View *area = taggedView(card, 11);
    area->setFrame(QRectF(10, 10, inner, h - 30));

    const UserBase &author = post.userBase();
    ui::Button *face = faceWithTag(area, 12, 40, author.face());
    face->setFrame(QRectF(0, 0, 40, 40));
    // The button outlives one filling of the cell. Without this, handlers from earlier fillings
    // would stay and one tap could be reported several times.
    face->removeAllActions();
    face->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziShowMainHandleFaceButtonClickEvent(b, this);
    });

    ui::Label *name = labelWithTag(area, 13, ui::Font::systemFontOfSize(13), Function::getColorForTitle2());
    const UserNewBodyParam &body = post.userNewBodyParam();
    ui::Label *size = labelWithTag(area, 14, ui::Font::boldSystemFontOfSize(9), Qt::white);
    size->setText(Function::getClothingSizeWithHeight(body.shengao(), body.weight(), author.sex()));
    // The badge is 10 wider than its text, which leaves 5 on either side once it is centred. Both
    // badge widths are needed before the name is placed, because they decide how far the name may
    // reach.
    const qreal s = size->font().widthOfText(size->text()) + 10;
    ui::Label *level = labelWithTag(area, 16, ui::Font::boldSystemFontOfSize(9), Qt::white);
    level->setText(Function::stringWithFormat("L.%ld", long(post.userDataCount().level())));
    const qreal l = level->font().widthOfText(level->text()) + 10;
    // The line ends within the card.
    const qreal n = NameLine::place(name, author.username(), QPointF(50, 3), 16, inner - (s + 28 + l));

    // Any other value, an empty one included, gets the other icon and badge colour.
    const bool man = author.sex() == kMan;
    ui::ImageView *clothes = findOrMake<ui::ImageView>(area, 15, [] { return new ui::ImageView; });
    clothes->setImage(ui::Image::named(man ? QStringLiteral("icon_yifu") : QStringLiteral("icon_yifu_girl")));
    // From here the line is placed from n, counted from the name's start at 50. With n 80, s 40
    // and l 30, the icon is at 132, the size badge runs from 145 to 185, the level icon is at 190
    // and the level badge runs from 198 to 228. That end is 50 + n + s + 28 + l, which is why the
    // same s + 28 + l is taken off the limit passed to NameLine.
    clothes->setFrame(QRectF(QPointF(n + 52, 3), clothes->image().size()));
    size->setFrame(QRectF(n + 65, 5, s, 12));
    size->setTextAlignment(ui::TextAlignment::Center);
    size->setBackgroundColor(man ? Function::getColorForManBadge() : Function::getColorForWomanBadge());
    size->setCornerRadius(1);
    size->setClipsToBounds(true);

    ui::ImageView *levelIcon = findOrMake<ui::ImageView>(area, 17, [] { return new ui::ImageView; });
    levelIcon->setImage(ui::Image::named(QStringLiteral("icon_dengji")));
    levelIcon->setFrame(QRectF(QPointF(s + n + 70, 3), levelIcon->image().size()));
    level->setFrame(QRectF(s + n + 78, 5, l, 12));
    level->setTextAlignment(ui::TextAlignment::Center);
    level->setBackgroundColor(Function::getColorForLevelBadge());
    level->setCornerRadius(1);
    level->setClipsToBounds(true);

    ui::Label *time = labelWithTag(area, 18, ui::Font::systemFontOfSize(10), Function::getColorForMemo2());
    time->setFrame(QRectF(50, 26, inner - 50, 12));
    time->setText(timeLine(post.datetime(), post.from()));

    EmojiLabel *text = textWithTag(area, kTextTag, Function::getColorForContent4(), this);
    text->setFrame(QRectF(0, kTextTop, inner, textHeight(post.content(), inner)));
    text->setEmojiText(shownText(post.content(), inner));

    const QList<QuanziImage> &images = post.images();
    const qreal g = mjPhotoListviewHeight(int(images.size()));
    ui::View *grid = taggedView(area, kGridTag);
    grid->setHidden(images.isEmpty());
    // Placed from the bottom of the area. Its height already includes the text, the gap of 10 and
    // the grid, so the grid lands 10 below the text without measuring again.
    grid->setFrame(QRectF(0, area->height() - g, inner, g));
    // Thumbnails are found by tag: a reused cell shows only as many as the post has.
    for (TapImageView *old : grid->findChildren<TapImageView *>(QString(), Qt::FindDirectChildrenOnly))
        old->setHidden(old->tag() - kThumbnailTagBase >= images.size());
    const ui::Image placeholder = ui::Image::named(QStringLiteral("zhanweitu"));
    for (int i = 0; i < images.size(); ++i) {
        TapImageView *thumb = findOrMake<TapImageView>(grid, kThumbnailTagBase + i, [] { return new TapImageView; });
        thumb->setHidden(false);
        thumb->setFrame(images.size() == 1
                            ? QRectF(0, 0, kSinglePhotoSide, kSinglePhotoSide)
                            : QRectF(kPhotoStep * (i % 3), kPhotoStep * (i / 3), kPhotoSide, kPhotoSide));
        thumb->setT_delegate(this);
        thumb->setIdentifier(this);
        // The placeholder replaces the photo of an earlier post at once, before the new one has
        // been fetched.
        thumb->setImage(placeholder);
        WebImage::setImageWithURL(thumb, images.at(i).smallImage(), placeholder);
    }

    ui::View *line = taggedView(card, 21);
    line->setFrame(QRectF(0, kTextTop, w, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine1());
}

void QuanziShowMainTableViewCell::tappedWithObject(TapImageView *view)
{
    if (auto *d = delegate())
        d->quanziShowMainHandleFullScreenPicturesEvent(view, this);
}

void QuanziShowMainTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link, EmojiLinkType type)
{
    QuanziShowMainTableViewCellDelegate *d = delegate();
    if (!d)
        return;
    // The name is passed on without its "@", while a topic keeps its number signs. The copy is
    // needed because remove changes the string in place and link is const.
    if (type == EmojiLinkType::Url)
        d->quanziShowMainHandleUrlClickEventWithLink(link, this);
    else if (type == EmojiLinkType::At)
        d->quanziShowMainHandleAtClickEventWithUsername(QString(link).remove(QLatin1Char('@')));
    else if (type == EmojiLinkType::PoundSign)
        d->quanziShowMainHandlePoundSignClickEventWithLink(link, this);
    else
        logOtherRun(type);
}

// ---- One review -------------------------------------------------------------------

QuanziShowReviewTableViewCell::QuanziShowReviewTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier, parent)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
}

qreal QuanziShowReviewTableViewCell::heightForCellWithClass(const QuanziReview &review)
{
    // The text is 70 narrower than the screen, 60 on the left and 10 on the right. The 60 added is
    // the 50 above the text and 10 below it, so a text 20 high makes a row of 80.
    return QuanziShowMainTableViewCell::textHeight(review.content(), Function::getScreenWidth() - 70) + 60;
}

void QuanziShowReviewTableViewCell::setQuanziReview(const QuanziReview &review)
{
    const qreal w = Function::getScreenWidth();
    const qreal h = heightForCellWithClass(review);
    ui::View *card = taggedView(contentView(), 10);
    card->setFrame(QRectF(0, 0, w, h));
    card->setBackgroundColor(Qt::white);
    // A review may come without its author. The name and the face address are then empty, and the
    // row is still laid out.
    const QString username = review.userBase() ? review.userBase()->username() : QString();

    ui::Button *face = faceWithTag(card, 11, 36, review.userBase() ? review.userBase()->face() : QString());
    face->setFrame(QRectF(10, 10, 36, 36));
    face->removeAllActions();
    face->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziShowReviewHandleFaceButtonClickEvent(b, this);
    });
    // The name ends before the 回复 button.
    ui::Label *name = labelWithTag(card, 12, ui::Font::systemFontOfSize(13), Function::getColorForTitle2());
    NameLine::place(name, username, QPointF(60, 10), 16, w - kReplyWidth);

    ui::ImageView *icon = findOrMake<ui::ImageView>(card, 13, [] { return new ui::ImageView; });
    icon->setImage(ui::Image::named(QStringLiteral("icon_huifu")));
    const QSizeF iconSize = icon->image().size();
    icon->setFrame(QRectF(QPointF(w - 10 - iconSize.width(), 10), iconSize));
    // The button is created after the icon, so Qt stacks it on top and it takes the taps. It is
    // larger than the icon to give the finger a wider target, 50 by 40.
    ui::Button *reply
        = findOrMake<ui::Button>(card, kReplyButtonTag, [] { return new ui::Button(ui::ButtonType::Custom); });
    reply->setFrame(QRectF(w - kReplyWidth, 0, kReplyWidth, 40));
    reply->setBackgroundColor(Qt::transparent);
    reply->removeAllActions();
    reply->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->quanziShowReviewHandleHuifuButtonClickEvent(b, this);
    });

    ui::Label *time = labelWithTag(card, 15, ui::Font::systemFontOfSize(10), Function::getColorForMemo2());
    time->setFrame(QRectF(60, 30, w - 60, 12));
    time->setText(timeLine(review.datetime(), review.from()));

    EmojiLabel *text = textWithTag(card, kTextTag, Function::getColorForContent3(), this);
    // Since h is the text height plus 60, h - 60 gives back exactly the measured text height.
    text->setFrame(QRectF(60, 50, w - 70, h - 60));
    text->setEmojiText(QuanziShowMainTableViewCell::shownText(review.content(), w - 70));

    ui::View *line = taggedView(card, 17);
    line->setFrame(QRectF(0, h - ui::View::hairline(), w, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
}

void QuanziShowReviewTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link,
                                                                    EmojiLinkType type)
{
    QuanziShowReviewTableViewCellDelegate *d = delegate();
    if (!d)
        return;
    // Works like the post cell's handler, except that links and topics are reported together with
    // this review cell.
    if (type == EmojiLinkType::Url)
        d->quanziShowReviewHandleUrlClickEventWithLink(link, this);
    else if (type == EmojiLinkType::At)
        d->quanziShowReviewHandleAtClickEventWithUsername(QString(link).remove(QLatin1Char('@')));
    else if (type == EmojiLinkType::PoundSign)
        d->quanziShowReviewHandlePoundSignClickEventWithLink(link, this);
    else
        logOtherRun(type);
}
