/*
 * Lays rows out downwards with one running y, which next, nextWide and hairline each advance by
 * the row's height; finish comes last, since it takes the height reached so far.
 */
#include "RowStacker.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

RowStacker::RowStacker(ui::View *content, qreal width, qreal inset, qreal top)
    : m_content(content), m_width(width), m_inset(inset), m_y(top)
{
    Q_ASSERT(content);
}

QRectF RowStacker::next(qreal height)
{
    // The inset comes off both sides: width 320 and inset 15 give a row 290 wide.
    const QRectF frame(m_inset, m_y, m_width - 2 * m_inset, height);
    m_y += height;
    return frame;
}

QRectF RowStacker::nextWide(qreal height)
{
    const QRectF frame(0, m_y, m_width, height);
    m_y += height;
    return frame;
}

ui::View *RowStacker::hairline(const QColor &color)
{
    auto *line = new ui::View(nextWide(ui::View::hairline()));
    line->setBackgroundColor(color);
    m_content->addSubview(line);
    return line;
}

void RowStacker::finish(ui::ScrollView *scrollView) const
{
    // The y began at the top offset, so that counts too: top 10 and two rows of 44 make 98.
    m_content->setFrame(QRectF(0, 0, m_width, m_y));
    if (scrollView)
        scrollView->setContentSize(QSizeF(m_width, m_y));
}
