/*
 * Builds a topic row once, with frames worked out from the screen width and the fixed row height,
 * and refills it for each topic. The constructor creates the subviews inside the content view;
 * setWeiBoTopicState then swaps the icon and both texts, so a recycled cell needs no new layout.
 */
#include "circles/TopicTableViewCell.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"

namespace {

constexpr qreal kIconSide = 46;
// The icon ends at 10 + 46 = 56, which leaves a gap of 6 before the text.
constexpr qreal kTextX = 62;

} // namespace

TopicTableViewCell::TopicTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    const qreal width = Function::getScreenWidth();
    contentView()->setBackgroundColor(Qt::white);
    m_iconImageView = new ui::ImageView(contentView());
    m_iconImageView->setFrame(QRectF(10, (kHeight - kIconSide) / 2, kIconSide, kIconSide));
    // A radius of 23 on a 46-point square gives a circle, and it needs the clipping below to cut
    // the picture.
    m_iconImageView->setCornerRadius(kIconSide / 2);
    m_iconImageView->setClipsToBounds(true);
    m_iconImageView->setBackgroundColor(Function::getColorForAvatarBg());
    m_titleLabel = new ui::Label(QRectF(kTextX, 16, width - 82, 20), contentView());
    m_titleLabel->setTextColor(Function::getColorForTitle3());
    m_titleLabel->setFont(ui::Font::systemFontOfSize(16));
    m_summaryLabel = new ui::Label(QRectF(kTextX, 36, width - 82, 20), contentView());
    m_summaryLabel->setTextColor(Function::getColorForMemo2());
    m_summaryLabel->setFont(ui::Font::systemFontOfSize(13));
    auto *arrow = new ui::ImageView(contentView());
    arrow->setImage(ui::Image::named(QStringLiteral("icon_right")));
    const QSizeF size = arrow->image().size();
    // The frame takes its size from the picture, so the image has to be set first.
    arrow->setFrame(QRectF(QPointF(width - 10 - size.width(), (kHeight - size.height()) / 2), size));
    const qreal line = ui::View::hairline();
    auto *bottom = new ui::View(contentView());
    bottom->setFrame(QRectF(0, kHeight - line, width, line));
    bottom->setBackgroundColor(Function::getColorForLine());
}

TopicTableViewCell::~TopicTableViewCell() = default;

void TopicTableViewCell::setWeiBoTopicState(const WeiBoTopicState &state)
{
    m_state = state;
    // Clears the icon first, so a recycled cell does not go on showing the previous topic's
    // picture while the new one loads.
    m_iconImageView->setImage(ui::Image());
    WebImage::setImageWithURL(m_iconImageView, state.weiBoTopic().image());
    m_titleLabel->setText(Function::textForLabel(m_titleLabel, state.weiBoTopic().title()));
    m_summaryLabel->setText(Function::textForLabel(m_summaryLabel, state.weiBoTopic().content()));
}
