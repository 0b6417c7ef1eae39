/*
 * Lays out one notice as a scrolling page of title, thin line and body text. viewDidLoad builds
 * the views from top to bottom, placing each one from the bottom edge of the one above. It copies
 * the texts out of m_emergencyNotice at that moment, so a notice set later does not reach the
 * labels. The views are held through QPointer, so the accessors return null before loading and
 * again once a view is destroyed.
 */
#include "app/screens/EmergencyNoticeViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

EmergencyNoticeViewController::EmergencyNoticeViewController(QObject *parent) : RootViewController(parent) { }

EmergencyNoticeViewController::~EmergencyNoticeViewController() = default;

ui::ScrollView *EmergencyNoticeViewController::scrollView() const
{
    return m_scrollView.data();
}

ui::View *EmergencyNoticeViewController::contentView() const
{
    return m_contentView.data();
}

ui::Label *EmergencyNoticeViewController::titleLabel() const
{
    return m_titleLabel.data();
}

ui::View *EmergencyNoticeViewController::lineView() const
{
    return m_lineView.data();
}

ui::Label *EmergencyNoticeViewController::contentLabel() const
{
    return m_contentLabel.data();
}

void EmergencyNoticeViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const float W = Function::getScreenWidth();

    m_scrollView = new ui::ScrollView(QRectF(0, 0, W, Function::getScreenHeight(this)));
    m_scrollView->setBackgroundColor(Qt::transparent);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    // Lets the page give way to a pull even when a short notice fits on the screen.
    m_scrollView->setAlwaysBounceVertical(true);
    view()->addSubview(m_scrollView);

    m_titleLabel = new ui::Label(QRectF(0, 0, W, 50));
    m_titleLabel->setText(m_emergencyNotice.title());
    m_titleLabel->setTextColor(Function::getColorForTitle1());
    m_titleLabel->setFont(ui::Font::boldSystemFontOfSize(18));
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    m_titleLabel->setBackgroundColor(Qt::transparent);

    const qreal line = ui::View::hairline();
    const qreal titleBottom = m_titleLabel->frame().bottom();
    m_lineView = new ui::View(QRectF(10, titleBottom, W - 20, line));
    m_lineView->setBackgroundColor(Function::getColorForLine());

    const ui::Font font = ui::Font::systemFontOfSize(16);
    // Measured with the same font and width as the label below; if one of them changes alone, the
    // text may be cut off or leave a gap. On a screen 320 wide both use 300.
    const float height = Function::getTextHeight(m_emergencyNotice.content(), font, W - 20, 10000);
    m_contentLabel = new ui::Label(QRectF(10, titleBottom + line + 10, W - 20, height));
    m_contentLabel->setText(m_emergencyNotice.content());
    m_contentLabel->setFont(font);
    m_contentLabel->setTextColor(Function::getColorForContent3());
    m_contentLabel->setLineBreakMode(ui::LineBreakMode::CharWrap);
    m_contentLabel->setNumberOfLines(0);

    // Leaves 10 below the text. With a line of 0.5 and a text height of 200, the label starts at
    // 60.5 and ends at 260.5, so the content is 270.5 high.
    const QRectF content(0, 0, W, m_contentLabel->frame().bottom() + 10);
    m_contentView = new ui::View(content);
    m_contentView->addSubview(m_titleLabel);
    m_contentView->addSubview(m_lineView);
    m_contentView->addSubview(m_contentLabel);
    m_scrollView->addSubview(m_contentView);
    // The scroll range comes from this size, not from the subviews; without it a long notice could
    // not be scrolled to its end.
    m_scrollView->setContentSize(content.size());
}
