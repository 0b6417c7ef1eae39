/*
 * Builds the row's views once, in the constructor, and refills them in setOtherApp, so a reused
 * cell changes its picture and texts but not its layout. The panel's height comes from the
 * header's row height and gap. A press is passed to the delegate together with the cell, from
 * which the receiver works out the row.
 */
#include "discover/OtherAppTableViewCell.h"

#include "discover/OtherApp.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// 70 - 10 = 60, so the panel ends at the row's bottom edge and the gap shows above it.
constexpr qreal kPanelHeight = OtherAppTableViewCell::kHeight - OtherAppTableViewCell::kGap;
constexpr qreal kIconSide = 40;
constexpr qreal kButtonSide = 36;

ui::Label *rowLabel(const QRectF &frame, qreal fontSize, const QColor &color, ui::View *parent)
{
    auto *label = new ui::Label(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    parent->addSubview(label);
    return label;
}

} // namespace

OtherAppTableViewCell::OtherAppTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(Qt::transparent);
    buildPanel();
}

qreal OtherAppTableViewCell::heightForCellWithPost(const OtherApp &)
{
    return kHeight;
}

void OtherAppTableViewCell::buildPanel()
{
    const qreal width = Function::getScreenWidth();
    m_rootView = new ui::View(QRectF(0, kGap, width, kPanelHeight));
    m_rootView->setBackgroundColor(Qt::white);
    contentView()->addSubview(m_rootView);

    m_iconImageView = new ui::ImageView(QRectF(10, 10, kIconSide, kIconSide));
    m_iconImageView->setCornerRadius(kIconSide / 2);
    m_iconImageView->setClipsToBounds(true);
    m_iconImageView->setBackgroundColor(Function::getColorForImageWait());
    m_rootView->addSubview(m_iconImageView);

    m_titleLabel = rowLabel(QRectF(60, 10, width - 70, 20), 16, Function::getColorForTitle1(), m_rootView);
    m_summaryLabel = rowLabel(QRectF(60, 30, width - 120, 20), 13, Function::getColorForAppSummary(), m_rootView);

    // Centred in the panel: (60 - 36) / 2 = 12 above and below, with 10 left at the right edge.
    // The summary ends at width - 60, 14 short of the button.
    m_downButton = new ui::Button(QRectF(width - 46, (kPanelHeight - kButtonSide) / 2, kButtonSide, kButtonSide));
    m_downButton->setCornerRadius(kButtonSide / 2);
    m_downButton->setClipsToBounds(true);
    m_downButton->setBackgroundColor(Function::getColorForButton1());
    m_downButton->setTitleForState(QStringLiteral("下载"));
    m_downButton->setTitleColorForState(Qt::white);
    m_downButton->setTitleFont(ui::Font::systemFontOfSize(10));
    m_downButton->onTouchUpInside([this]() { handleButtonClickEvent(); });
    m_rootView->addSubview(m_downButton);

    auto *line = new ui::View(QRectF(0, kPanelHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    m_rootView->addSubview(line);
}

void OtherAppTableViewCell::setOtherApp(const OtherApp &app)
{
    // A reused cell still holds the previous row's picture; clearing it first keeps that from
    // standing beside the new title while the new one loads.
    m_iconImageView->setImage(ui::Image());
    WebImage::setImageWithURL(m_iconImageView, app.image());
    m_titleLabel->setText(app.title());
    m_summaryLabel->setText(app.summary());
}

void OtherAppTableViewCell::handleButtonClickEvent()
{
    // The delegate starts as null, and a press is then ignored.
    if (m_delegate)
        m_delegate->otherAppDownButtonClickEventCell(m_downButton, this);
}
