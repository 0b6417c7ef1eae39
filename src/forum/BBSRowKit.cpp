#include "forum/BBSRowKit.h"

#include "forum/ForumLog.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMetrics.h"

#include <cmath>

Q_LOGGING_CATEGORY(lcForum, "zelvara.forum")

namespace bbsrow {

namespace {

constexpr qreal kSinglePhotoSide = 150;
constexpr qreal kPhotoSide = 70;
constexpr qreal kPhotoStep = 74;

} // namespace

qreal textHeight(const QString &text, qreal width)
{
    return std::ceil(ui::TextMetrics::boundingSize(text, ui::Font::systemFontOfSize(kTextFont), width).height());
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

ui::View *makeLine(QWidget *parent, const QColor &color)
{
    auto *line = new ui::View(parent);
    line->setBackgroundColor(color);
    return line;
}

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
    grid->setHidden(images.isEmpty());
    const ui::Image placeholder = ui::Image::named(QStringLiteral("zhanweitu"));
    for (int i = 0; i < images.size(); ++i) {
        auto *thumb = new TapImageView(grid);
        thumb->setTag(kThumbnailTagBase + i);
        thumb->setFrame(images.size() == 1
                            ? QRectF(0, 0, kSinglePhotoSide, kSinglePhotoSide)
                            : QRectF(kPhotoStep * (i % 3), kPhotoStep * (i / 3), kPhotoSide, kPhotoSide));
        thumb->setT_delegate(delegate);
        thumb->setIdentifier(owner);
        thumb->setImage(placeholder);
        WebImage::setImageWithURL(thumb, images.at(i).smallImage(), placeholder);
        thumb->show();
    }
}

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
    label->setFrame(QRectF(140, 32, std::max<qreal>(80, std::ceil(label->font().widthOfText(text))), 14));
    label->setText(text);
}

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
        qCInfo(lcForum).noquote() << QStringLiteral("点击了电话");
        break;
    }
    return QString();
}

} // namespace bbsrow
