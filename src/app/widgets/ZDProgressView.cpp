/*
 * Shows progress by drawing one text twice, on the track and on the fill above it, and changing
 * the width of the fill alone. zdInit() builds the parts, zdFrame() lays them out whenever the
 * frame is set, and the setters keep a value for the getters and pass it on to whatever draws it.
 */
#include "app/widgets/ZDProgressView.h"

#include "platform/ui/Label.h"

ZDProgressView::ZDProgressView(const QRectF &frame, QWidget *parent) : ui::View(parent)
{
    // The parts must exist before the frame is set: setFrame() runs zdFrame(), which uses all four
    // without a null check.
    zdInit();
    setFrame(frame);
}

ZDProgressView::~ZDProgressView() = default;

void ZDProgressView::zdInit()
{
    setClipsToBounds(true);
    setBorderWidth(0);

    m_twoView = new ui::View;
    m_twoView->setClipsToBounds(true);
    m_twoView->setBackgroundColor(m_noColor);

    m_twoLabel = new ui::Label;
    m_twoLabel->setTextAlignment(ui::TextAlignment::Center);
    m_twoLabel->setBackgroundColor(Qt::transparent);
    m_twoLabel->setClipsToBounds(true);

    m_oneView = new ui::View;
    m_oneView->setClipsToBounds(true);
    m_oneView->setBackgroundColor(m_prsColor);

    m_oneLabel = new ui::Label;
    m_oneLabel->setTextAlignment(ui::TextAlignment::Center);
    m_oneLabel->setBackgroundColor(Qt::transparent);
    m_oneLabel->setClipsToBounds(true);

    // Taken from a label so that textFont() and textColor() answer with the labels' own defaults
    // until a setter is called.
    m_textFont = m_oneLabel->font();
    m_textColor = m_oneLabel->textColor();

    // Track, track text, fill, fill text; each label lives in its part so
    // the fill cuts its copy of the text at the fill's edge.
    addSubview(m_twoView);
    m_twoView->addSubview(m_twoLabel);
    addSubview(m_oneView);
    m_oneView->addSubview(m_oneLabel);
}

void ZDProgressView::zdFrame(const QRectF &frame)
{
    const qreal w = frame.width();
    const qreal h = frame.height();
    const QRectF full(0, 0, w, h);
    // Half the height rounds the ends fully: a bar 20 high gets a radius of 10.
    setCornerRadius(h / 2);
    m_oneView->setFrame(full);
    m_oneLabel->setFrame(full);
    m_twoView->setFrame(full);
    m_twoLabel->setFrame(full);
    m_oneView->setCornerRadius(h / 2);
    m_twoView->setCornerRadius(h / 2);
}

void ZDProgressView::setFrame(const QRectF &frame)
{
    ui::View::setFrame(frame);
    zdFrame(frame);
}

void ZDProgressView::setText(const QString &text)
{
    m_text = text;
    m_oneLabel->setText(text);
    m_twoLabel->setText(text);
}

void ZDProgressView::setProgress(float progress)
{
    m_progress = progress;
    // The label inside keeps the bar's full width, so its text is cut and not squeezed or moved.
    // At 0.25 a bar 200 wide gets a fill of 50.
    m_oneView->setFrame(QRectF(0, 0, qreal(progress) * frame().width(), frame().height()));
}

void ZDProgressView::setTextFont(const ui::Font &font)
{
    m_textFont = font;
    m_oneLabel->setFont(font);
    m_twoLabel->setFont(font);
}

void ZDProgressView::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_oneLabel->setTextColor(color);
    m_twoLabel->setTextColor(color);
}

void ZDProgressView::setNoColor(const QColor &color)
{
    m_noColor = color;
    m_twoView->setBackgroundColor(color);
}

void ZDProgressView::setPrsColor(const QColor &color)
{
    m_prsColor = color;
    setBorderColor(color);
    m_oneView->setBackgroundColor(color);
}

void ZDProgressView::setBorderWidth(int width)
{
    m_borderWidth = width;
    ui::View::setBorderWidth(width);
}
