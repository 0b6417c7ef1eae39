/*
 * Lays out the face, the name and the follow button once, then refills them for each relation the
 * table shows. The cell doesn't change the follow state itself: a tap goes to the delegate, and
 * the button's picture changes when setFansAndFollow is given a record.
 */
#include "circles/FansAndFollowTableViewCell.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/WebImage.h"
#include "app/widgets/ToggleGuard.h"

#include "platform/ui/Image.h"

FansAndFollowTableViewCell::FansAndFollowTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    const qreal width = Function::getScreenWidth();
    contentView()->setBackgroundColor(Qt::white);
    m_faceImageView = new ui::ImageView(contentView());
    m_faceImageView->setFrame(QRectF(10, 10, 40, 40));
    m_faceImageView->setCornerRadius(20);
    m_faceImageView->setClipsToBounds(true);
    m_faceImageView->setBackgroundColor(Function::getColorForAvatarBg());
    // This first frame reaches under the follow button; setFansAndFollow places the label again so
    // that the name stops short of it.
    m_usernameLabel = new ui::Label(QRectF(60, 10, width - 70, 40), contentView());
    m_usernameLabel->setFont(ui::Font::systemFontOfSize(16));
    m_usernameLabel->setTextColor(Function::getColorForTitle1());
    m_usernameLabel->setBackgroundColor(Qt::transparent);
    // On a 320-point screen the button runs from 268 to 310, and 15 points above and below its 30
    // centre it in the 60-point row.
    m_fansButton = new ui::Button(QRectF(width - 52, 15, 42, 30), contentView());
    ToggleGuard::dress(m_fansButton);
    m_fansButton->onTouchUpInside([this] {
        // Without a delegate a tap does nothing. The pointer is a plain one, so it has to be valid
        // for as long as the cell can be tapped.
        if (m_delegate)
            m_delegate->fansAndFollowFansButtonClickEventCell(m_fansButton, this);
    });
    const qreal line = ui::View::hairline();
    auto *bottom = new ui::View(QRectF(0, kHeight - line, width, line), contentView());
    bottom->setBackgroundColor(Function::getColorForLine());
}

FansAndFollowTableViewCell::~FansAndFollowTableViewCell() = default;

QString FansAndFollowTableViewCell::imageNameForState(int state)
{
    if (state == FansAndFollow::kNotFollowed)
        return QStringLiteral("fans_2");
    // Any value other than 0 and 2, an unknown one included, gets the picture for followed.
    return state == FansAndFollow::kMutual ? QStringLiteral("fans_3") : QStringLiteral("fans_1");
}

void FansAndFollowTableViewCell::setFansAndFollow(const FansAndFollow &fansAndFollow)
{
    // Clears the face left from the row this cell showed before, so that it isn't seen beside the
    // new name while the picture loads.
    m_faceImageView->setImage(ui::Image());
    WebImage::setImageWithURL(m_faceImageView, fansAndFollow.userBase().face());
    // The name ends before the follow button.
    NameLine::place(m_usernameLabel, fansAndFollow.userBase().username(), QPointF(60, 10), 40,
                    m_fansButton->frame().left() - NameLine::kGap);
    m_fansButton->setImageForState(ui::Image::named(imageNameForState(fansAndFollow.state())));
}
