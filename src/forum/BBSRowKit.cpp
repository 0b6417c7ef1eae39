/*
 * Shared building blocks for forum rows: text measuring, label and line factories, the photo grid,
 * and the captions for floor, time and client. PostHead combines them in two steps: build()
 * creates the views once, and fill() places them and loads one record, so it can run again on a
 * reused row. Heights and frames come from the same constants and helpers, which is what keeps a
 * measured row in step with the drawn one.
 */
#include "forum/BBSRowKit.h"

#include "forum/ForumLog.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/WebImage.h"

#include "app/records/UserBase.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

#include <cmath>

// Defines the category that ForumLog.h users log to; it may be defined in one source file only.
Q_LOGGING_CATEGORY(lcForum, "zelvara.forum")

namespace bbsrow {

namespace {

constexpr qreal kSinglePhotoSide = 150;
constexpr qreal kPhotoSide = 70;
// Side plus a gap of 4, so three columns take 2 * 74 + 70 = 218.
constexpr qreal kPhotoStep = 74;

} // namespace

// Must use the same font and width as shownText() and the label from makeTextLabel(), or the
// reserved height will not fit the text.
qreal textHeight(const QString &text, qreal width)
{
    return Function::heightForLines(text, ui::Font::systemFontOfSize(kTextFont), width);
}

QString shownText(const QString &text, qreal width)
{
    return Function::textForLines(text, ui::Font::systemFontOfSize(kTextFont), width, 0);
}

ui::Label *makeLabel(QWidget *parent, qreal fontSize, const QColor &color, ui::TextAlignment alignment)
{
    auto *label = new ui::Label(parent);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

EmojiLabel *makeTextLabel(QWidget *parent, EmojiLabelDelegate *delegate)
{
    auto *label = new EmojiLabel(parent);
    label->setFont(ui::Font::systemFontOfSize(kTextFont));
    label->setTextColor(Function::getColorForContent3());
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    label->setBackgroundColor(Qt::transparent);
    label->setDelegate(delegate);
    return label;
}

// The line has no frame yet; whoever asks for it must place it.
ui::View *makeLine(QWidget *parent, const QColor &color)
{
    auto *line = new ui::View(parent);
    line->setBackgroundColor(color);
    return line;
}

// Rows of three without a gap after the last: 3 photos give 70, 4 give 74 + 70 = 144, and 9 give
// 148 + 70 = 218. A single photo is shown larger, at 150.
qreal photoGridHeight(int count)
{
    if (count <= 0)
        return 0;
    if (count == 1)
        return kSinglePhotoSide;
    return ((count - 1) / 3) * kPhotoStep + kPhotoSide;
}

void layoutPhotoGrid(ui::View *grid, const QList<QuanziImage> &images, TapImageViewDelegate *delegate, QObject *owner)
{
    // Thumbnails of the previous model go; a reused row never shows them.
    qDeleteAll(grid->findChildren<TapImageView *>(QString(), Qt::FindDirectChildrenOnly));
    // An empty list leaves the grid hidden and the loop below does nothing.
    grid->setHidden(images.isEmpty());
    const ui::Image placeholder = ui::Image::named(QStringLiteral("zhanweitu"));
    for (int i = 0; i < images.size(); ++i) {
        auto *thumb = new TapImageView(grid);
        // The tag encodes the photo's index; BBSPhotoViewer subtracts the same base to find which
        // photo was tapped.
        thumb->setTag(kThumbnailTagBase + i);
        // Column is i % 3 and row is i / 3: photo 4 of several lands at (74, 74).
        thumb->setFrame(images.size() == 1
                            ? QRectF(0, 0, kSinglePhotoSide, kSinglePhotoSide)
                            : QRectF(kPhotoStep * (i % 3), kPhotoStep * (i / 3), kPhotoSide, kPhotoSide));
        thumb->setT_delegate(delegate);
        thumb->setIdentifier(owner);
        thumb->setImage(placeholder);
        WebImage::setImageWithURL(thumb, images.at(i).smallImage(), placeholder);
        // Qt keeps a child hidden when it is added to a parent already on screen, so each one is
        // shown explicitly.
        thumb->show();
    }
}

// Rows count from 0, the subject itself; the first three have names, and from row 3 on the number
// is used as is, "3楼".
QString floorLabel(int row)
{
    switch (row) {
    case 0:
        return QStringLiteral("楼主");
    case 1:
        return QStringLiteral("沙发");
    case 2:
        return QStringLiteral("板凳");
    default:
        return QStringLiteral("%1楼").arg(row);
    }
}

QString timeText(const QString &datetime)
{
    return Function::getTimeIntervalWithDate(Function::dateWithJsonString(datetime));
}

QString sourceText(int from)
{
    return QStringLiteral("来自：%1").arg(Function::getClientWithFrom(from));
}

void setSourceText(ui::Label *label, int from)
{
    const QString text = sourceText(from);
    // Rounded up so that a fractional text width is not cut off: 91.3 becomes 92, while anything
    // under 80 gets 80.
    label->setFrame(QRectF(140, 32, std::max<qreal>(80, std::ceil(label->font().widthOfText(text))), 14));
    label->setText(text);
}

// Only an @name yields a result, stripped of every '@': "@abc" gives "abc". The other link types
// are just logged and return an empty string, which tells the caller there is no user to open.
QString atNameOrNote(const QString &link, EmojiLinkType type)
{
    switch (type) {
    case EmojiLinkType::At:
        return QString(link).remove(QLatin1Char('@'));
    case EmojiLinkType::Url:
        qCInfo(lcForum).noquote() << QStringLiteral("点击了链接%1").arg(link);
        break;
    case EmojiLinkType::PoundSign:
        qCInfo(lcForum).noquote() << QStringLiteral("点击了话题%1").arg(link);
        break;
    case EmojiLinkType::Email:
        // Another user's address stays out of the console.
        qCInfo(lcForum).noquote() << QStringLiteral("点击了邮箱");
        break;
    case EmojiLinkType::PhoneNumber:
        // The number itself is left out of the log, as the address is above.
        qCInfo(lcForum).noquote() << QStringLiteral("点击了电话");
        break;
    }
    return QString();
}

// Creates the views without frames; fill() must run before they can be seen properly. The panel is
// the parent of them all.
void PostHead::build(ui::View *into, bool withFloorLabel, EmojiLabelDelegate *links,
                     std::function<void(ui::Button *)> onFace)
{
    panel = into;
    face = new ui::Button(ui::ButtonType::Custom, panel);
    face->setBackgroundColor(Function::getColorForAvatarBg());
    // Half of the 36-point side set in fill(), which makes the face a circle.
    face->setCornerRadius(18);
    face->setClipsToBounds(true);
    face->onTouchUpInside(std::move(onFace));
    name = makeLabel(panel, 14, Function::getColorForTitle2());
    if (withFloorLabel)
        floor = makeLabel(panel, 13, Function::getColorForMemo1(), ui::TextAlignment::Right);
    time = makeLabel(panel, 12, Function::getColorForMemo2());
    source = makeLabel(panel, 12, Function::getColorForMemo2());
    text = makeTextLabel(panel, links);
    grid = new ui::View(panel);
    grid->setBackgroundColor(Qt::transparent);
    topLine = makeLine(panel, Function::getColorForLine());
    bottomLine = makeLine(panel, Function::getColorForLine());
}

// Views added to the panel after build() stack above the hairlines; call this afterwards to bring
// them back on top.
void PostHead::raiseLines()
{
    topLine->raise();
    bottomLine->raise();
}

// The panel must already have its final height, because the bottom line is placed from it. Widths
// follow the screen, not the panel.
void PostHead::fill(const UserBase &author, int row, const QString &datetime, int from, const QString &content,
                    const QList<QuanziImage> &images, TapImageViewDelegate *photos, QObject *owner)
{
    const qreal w = Function::getScreenWidth();
    const qreal t = textHeight(content, w - 20);
    face->setFrame(QRectF(10, 10, 36, 36));
    // Clears the previous author's picture, which would otherwise stay on a reused row while the
    // new one loads.
    face->setBackgroundImageForState(ui::Image());
    WebImage::setBackgroundImageForState(face, ui::ControlState::Normal, author.face());
    // Depends on build()'s withFloorLabel; without the label, the name below may run on to the
    // panel's edge.
    if (floor) {
        floor->setFrame(QRectF(w - 70, 10, 60, 14));
        floor->setText(floorLabel(row));
    }
    // The name ends before the floor label, or the panel's edge.
    NameLine::place(name, author.username(), QPointF(60, 10), 18, (floor ? w - 70 : w - 10) - NameLine::kGap);
    time->setFrame(QRectF(60, 32, 100, 14));
    time->setText(timeText(datetime));
    setSourceText(source, from);
    text->setFrame(QRectF(10, 55, w - 20, t));
    text->setEmojiText(shownText(content, w - 20));
    // The text starts at 55 and the grid follows 10 below its end: a text 40 high ends at 95 and
    // the grid starts at 105. Without photos the height is 0.
    grid->setFrame(QRectF(10, t + 65, w - 20, photoGridHeight(int(images.size()))));
    layoutPhotoGrid(grid, images, photos, owner);
    const qreal line = ui::View::hairline();
    topLine->setFrame(QRectF(0, 0, w, line));
    bottomLine->setFrame(QRectF(0, panel->frame().height() - line, w, line));
}

} // namespace bbsrow
