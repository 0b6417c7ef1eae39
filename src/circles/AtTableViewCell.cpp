/*
 * Builds the friend row once, at fixed positions across the screen width, and refills only the
 * face and the name each time the table reuses the cell.
 */
#include "circles/AtTableViewCell.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

AtTableViewCell::AtTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const qreal width = Function::getScreenWidth();
    contentView()->setBackgroundColor(Qt::white);
    m_faceImageView = new ui::ImageView(contentView());
    m_faceImageView->setFrame(QRectF(15, 10, 30, 30));
    // Half of the 30-point side, so that clipping turns the square into a circle.
    m_faceImageView->setCornerRadius(15);
    m_faceImageView->setClipsToBounds(true);
    m_faceImageView->setBackgroundColor(Function::getColorForAvatarBg());
    // Leaves 10 points on the right: on a 320-point screen the label is 250 wide and ends at 310.
    m_usernameLabel = new ui::Label(QRectF(60, 10, width - 70, 30), contentView());
    m_usernameLabel->setTextColor(Function::getColorForTitle1());
    m_usernameLabel->setFont(ui::Font::systemFontOfSize(16));
    m_usernameLabel->setBackgroundColor(Qt::transparent);
    const qreal line = ui::View::hairline();
    auto *bottom = new ui::View(QRectF(0, kHeight - line, width, line), contentView());
    bottom->setBackgroundColor(Function::getColorForLine());
}

AtTableViewCell::~AtTableViewCell() = default;

void AtTableViewCell::setFansAndFollow(const FansAndFollow &fansAndFollow)
{
    // A reused cell still holds the previous friend's face, which would otherwise stand beside the
    // new name until the new picture arrives.
    m_faceImageView->setImage(ui::Image());
    WebImage::setImageWithURL(m_faceImageView, fansAndFollow.userBase().face());
    m_usernameLabel->setText(Function::textForLabel(m_usernameLabel, fansAndFollow.userBase().username()));
}
