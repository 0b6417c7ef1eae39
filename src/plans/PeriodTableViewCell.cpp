/*
 * Fills a row of the plan history from one Period. setPeriod finds or makes the card and its parts
 * by tag, then sets their frames, look and content again on each call, so one path serves a new
 * cell and a reused one. Places are counted from the screen's width, not from the cell's.
 */
#include "plans/PeriodTableViewCell.h"

#include "plans/Period.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QLocale>

namespace {

const QString kCaption = QStringLiteral("已减体重");
const QString kUnit = QStringLiteral("kg");
const QString kDisclosureImage = QStringLiteral("icon_right");
const QString kDayPattern = QStringLiteral("MM月dd日");
constexpr qreal kPictureSide = 46;
constexpr qreal kTextX = 62;

// Finds or makes the label with this tag and sets its look afresh. The text is left to the caller,
// which sets it on the returned label.
ui::Label *label(QWidget *card, int tag, const QRectF &frame, const ui::Font &font, const QColor &color,
                 ui::TextAlignment alignment = ui::TextAlignment::Left)
{
    ui::Label *l = Function::labelFindWithView(card, tag);
    l->setFrame(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}

// The year is dropped: a server date of 8 March 2015 reads "03月08日".
QString dayText(const QString &serverDate)
{
    return QLocale().toString(Function::dateWithJsonString(serverDate), kDayPattern);
}

} // namespace

PeriodTableViewCell::PeriodTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Clear, so the gap above the card shows what lies behind the row.
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
}

qreal PeriodTableViewCell::heightForRow(bool isLast)
{
    // The gap above belongs to the row: 70 + 10 = 80, and 90 for the last one. It has to agree
    // with the card's top in setPeriod.
    return kCardHeight + kCardGap * (isLast ? 2 : 1);
}

QString PeriodTableViewCell::datesText(const Period &period)
{
    return dayText(period.startDateTime()) + QStringLiteral(" - ") + dayText(period.endDateTime());
}

void PeriodTableViewCell::setPeriod(const Period &period)
{
    const qreal width = Function::getScreenWidth();
    ui::View *card = Function::viewFindWithView(contentView(), CardTag);
    card->setFrame(QRectF(0, kCardGap, width, kCardHeight));
    card->setBackgroundColor(Qt::white);

    ui::ImageView *picture = Function::imageViewFindWithView(card, PictureTag);
    // Centred in the card, (70 - 46) / 2 = 12 from its top. The radius of 23, half the side,
    // together with clipping turns the square into a circle.
    picture->setFrame(QRectF(10, (kCardHeight - kPictureSide) / 2, kPictureSide, kPictureSide));
    picture->setCornerRadius(kPictureSide / 2);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, period.image());

    label(card, TitleTag, QRectF(kTextX, 15, width - 122, 20), ui::Font::boldSystemFontOfSize(16),
          Function::getColorForTitle3())
        ->setText(period.title());
    label(card, LossWeightTag, QRectF(width - 130, 12, 90, 24), ui::Font::systemFontOfSize(20),
          Function::getColorForTitle1(), ui::TextAlignment::Right)
        ->setText(Function::stringWithFormat("%.1f", double(period.lossWeight())));
    // Starts where the number's label ends (width - 130 + 90) and ends 25 from the right, in line
    // with the caption below it (width - 85 + 60).
    label(card, UnitTag, QRectF(width - 40, 16, 15, 24), ui::Font::systemFontOfSize(10), Function::getColorForTitle1(),
          ui::TextAlignment::Right)
        ->setText(kUnit);
    label(card, DatesTag, QRectF(kTextX, 39, 150, 16), ui::Font::systemFontOfSize(12), Function::getColorForContent1())
        ->setText(datesText(period));
    label(card, CaptionTag, QRectF(width - 85, 39, 60, 16), ui::Font::systemFontOfSize(12),
          Function::getColorForContent1(), ui::TextAlignment::Right)
        ->setText(kCaption);

    ui::ImageView *disclosure = Function::imageViewFindWithView(card, DisclosureTag);
    const ui::Image chevron = ui::Image::named(kDisclosureImage);
    disclosure->setImage(chevron);
    const QSizeF size = chevron.size();
    // The chevron keeps its image's own size, with its right edge 10 from the card's.
    disclosure->setFrame(QRectF(QPointF(width - 10 - size.width(), (kCardHeight - size.height()) / 2), size));

    for (int tag : {TopLineTag, BottomLineTag}) {
        ui::View *line = Function::viewFindWithView(card, tag);
        line->setBackgroundColor(Function::getColorForLine());
        // The lower line lies inside the card, one hairline up from its bottom edge; at 70 it
        // would fall outside.
        const qreal y = tag == TopLineTag ? 0 : kCardHeight - ui::View::hairline();
        line->setFrame(QRectF(0, y, width, ui::View::hairline()));
    }
}
