/*
 * Shows styled text through a TextBlock, which breaks, measures and draws the lines. Setters that
 * affect the lines go through changed(), which copies the settings into m_block and asks for a
 * repaint; those for colour, alignment, shadow and enabled state only repaint. Painting, hit
 * testing and the truncation queries each lay m_block out again in the current bounds, so they
 * agree on the lines.
 */
#include "Label.h"

#include <QPainter>

namespace ui {

namespace {
Qt::Alignment toQt(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Right:
        return Qt::AlignRight;
    case TextAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}
} // namespace

Label::Label(QWidget *parent) : View(parent)
{
    setUserInteractionEnabled(false);
    // Gives the block the default settings, since nothing else configures it until a setter calls
    // changed().
    configure(m_block);
}

Label::Label(const QRectF &frame, QWidget *parent) : Label(parent)
{
    setFrame(frame);
}

Label::~Label() = default;

// Takes the block as a parameter so that m_block and the temporary one in sizeThatFits get the
// same settings. A new setting that affects layout must be copied here, or measured and painted
// text would differ.
void Label::configure(TextBlock &block) const
{
    block.setText(m_text);
    block.setFont(m_font);
    block.setAttributes(m_attributes);
    block.setNumberOfLines(m_numberOfLines);
    block.setLineBreakMode(m_lineBreakMode);
    // A label never cuts its text silently: what does not fit ends in "…".
    block.setEllipsisWhenCut(true);
}

void Label::changed()
{
    configure(m_block);
    update();
}

void Label::setText(const QString &text)
{
    // The same text still goes on when runs are set, because plain text has to drop them.
    if (text == m_text && m_attributes.isEmpty())
        return;
    m_text = text;
    m_attributes.clear();
    changed();
}

void Label::setAttributedText(const QString &text, const QList<TextAttribute> &attributes)
{
    m_text = text;
    m_attributes = attributes;
    changed();
}

void Label::setFont(const Font &font)
{
    m_font = font;
    changed();
}

void Label::setTextColor(const QColor &color)
{
    // The colour is handed over at draw time, so the block needs no new configuration.
    m_textColor = color;
    update();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void Label::setVerticalAlignment(VerticalAlignment alignment)
{
    m_verticalAlignment = alignment;
    update();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which means any number of lines.
    m_numberOfLines = std::max(lines, 0);
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    changed();
}

void Label::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    update();
}

void Label::setShadowOffset(const QSizeF &offset)
{
    m_shadowOffset = offset;
    update();
}

void Label::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

QSizeF Label::sizeThatFits(const QSizeF &size) const
{
    TextBlock block;
    configure(block);
    // One line is measured with unlimited width, so the result may be wider than `size`; otherwise
    // the text wraps at the given width. The given height is not used.
    const qreal width = m_numberOfLines == 1 ? 0 : size.width();
    block.layout(width, 0);
    const QSizeF fits = block.size();
    // Whole points, as the phone rounds a label's fitting size up.
    return QSizeF(std::ceil(fits.width()), std::ceil(fits.height()));
}

QString Label::visibleText()
{
    // The box it paints in, fractions kept: the widget's whole pixels could
    // tell of a cut the painted text never has.
    m_block.layout(bounds().width(), bounds().height());
    return m_block.displayedText();
}

bool Label::isTruncated()
{
    m_block.layout(bounds().width(), bounds().height());
    return m_block.isTruncated();
}

// Leaves m_block laid out for the current bounds, which the callers rely on when they draw or
// hit-test next. Centred text 20 high in a box of 44 starts at (44 - 20) / 2 = 12.
qreal Label::layoutTextTop()
{
    const QSizeF box = bounds().size();
    m_block.layout(box.width(), box.height());
    const QSizeF textSize = m_block.size();
    if (m_verticalAlignment == VerticalAlignment::Center)
        return (box.height() - textSize.height()) / 2;
    if (m_verticalAlignment == VerticalAlignment::Bottom)
        return box.height() - textSize.height();
    return 0;
}

int Label::characterIndexAtPoint(const QPointF &point)
{
    if (m_text.isEmpty())
        return -1;
    const qreal y = layoutTextTop();
    // Moves the point into the block's coordinates: with the text starting at 12, a touch at y =
    // 20 is looked up at 8.
    return m_block.characterIndexAt(point - QPointF(0, y), bounds().width(), toQt(m_alignment));
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (hasBackgroundOrBorder())
        paintBackground(painter);
    // Comes after the background, so an empty label still shows its own.
    if (m_text.isEmpty())
        return;
    applyClip(painter);
    const QSizeF box = bounds().size();
    const qreal y = layoutTextTop();
    const Qt::Alignment alignment = toQt(m_alignment);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Drawn first so the text lies over it. The default shadow colour is invalid, so there is no
    // shadow until one is set.
    if (m_shadowColor.isValid() && m_shadowColor.alpha() > 0)
        m_block.draw(painter, QPointF(m_shadowOffset.width(), y + m_shadowOffset.height()), box.width(), alignment,
                     m_shadowColor, false);
    QColor color = m_textColor;
    // Scales the colour's own alpha instead of replacing it: 0.8 becomes 0.36.
    if (!m_enabled)
        color.setAlphaF(color.alphaF() * 0.45);
    m_block.draw(painter, QPointF(0, y), box.width(), alignment, color);
}

} // namespace ui
