/*
 * Shows one table row: a content view with optional labels and an image, an accessory at the
 * right, selection, separators and a delete button uncovered by a swipe. Setters store their
 * state, then run layoutSubviews() to place the child widgets or update() to repaint what
 * paintEvent() draws itself: selection colour, separator lines and built-in accessory signs. Both
 * paths subtract the swipe offset, so content and accessory move left together. Selection and
 * highlight share one alpha, shown by the painted colour or by the selected background view.
 * prepareForReuse() clears swipe, highlight and selection for the next row.
 */
#include "TableViewCell.h"

#include "Animation.h"
#include "Button.h"
#include "ImageView.h"
#include "Label.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui {

namespace {
const QColor kSelectedColor(0xd9, 0xd9, 0xd9);
const QColor kChevronColor(0xc7, 0xc7, 0xcc);
const QColor kDetailColor(0x8e, 0x8e, 0x93);
const QColor kDeleteColor(0xff, 0x3b, 0x30);
constexpr qreal kMargin = 15;
constexpr qreal kChevronWidth = 8;
constexpr qreal kCheckWidth = 14;
} // namespace

TableViewCell::TableViewCell(QWidget *parent) : View(parent)
{
    init();
}

TableViewCell::TableViewCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : View(parent), m_style(style), m_reuseIdentifier(reuseIdentifier)
{
    init();
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::init()
{
    setBackgroundColor(Qt::white);
    // Created before anything can run layoutSubviews(), which uses the content view without a null
    // check.
    m_contentView = new View(this);
    setFrame(QRectF(0, 0, 320, 44));
}

// Made on first use, so a cell that never asks for the label has none and the layout skips it. Its
// parent is the content view, so it moves with a swipe.
Label *TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new Label(m_contentView);
        m_textLabel->setFont(Font::systemFontOfSize(17));
        m_textLabel->setTextColor(Qt::black);
        layoutSubviews();
    }
    return m_textLabel;
}

Label *TableViewCell::detailTextLabel()
{
    if (!m_detailTextLabel) {
        m_detailTextLabel = new Label(m_contentView);
        const bool subtitle = m_style == TableViewCellStyle::Subtitle;
        m_detailTextLabel->setFont(Font::systemFontOfSize(subtitle ? 12 : 17));
        m_detailTextLabel->setTextColor(subtitle ? QColor(Qt::black) : kDetailColor);
        if (m_style == TableViewCellStyle::Value1)
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
        layoutSubviews();
    }
    return m_detailTextLabel;
}

ImageView *TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(m_contentView);
        layoutSubviews();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    // Kept even while an accessory view is set, but that view wins in layout and painting until it
    // is removed. The type changes the content width as well as the painted sign, hence both a
    // layout and a repaint.
    m_accessoryType = type;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(QWidget *view)
{
    // Without this return, setting the same view again would delete it and then use it. The cell
    // owns the view: a different one, or null, deletes the old.
    if (view == m_accessoryView)
        return;
    delete m_accessoryView;
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    m_selected = selected;
    // Either flag keeps the row lit: deselecting a cell that is still highlighted leaves the alpha
    // at 1. Only the way to 0 is animated; lighting up is immediate.
    const qreal alpha = (m_selected || m_highlighted) ? 1 : 0;
    if (animated && alpha == 0)
        Animation::animate(this, "selectionAlpha", alpha, 300);
    else
        setSelectionAlpha(alpha);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    m_highlighted = highlighted;
    const qreal alpha = (m_selected || m_highlighted) ? 1 : 0;
    if (animated && alpha == 0)
        Animation::animate(this, "selectionAlpha", alpha, 300);
    else
        setSelectionAlpha(alpha);
}

void TableViewCell::setSelectionAlpha(qreal alpha)
{
    m_selectionAlpha = alpha;
    updateBackgroundViews();
    update();
}

void TableViewCell::setBackgroundView(QWidget *view)
{
    if (view == m_backgroundView)
        return;
    delete m_backgroundView;
    m_backgroundView = view;
    if (view) {
        view->setParent(this);
        view->lower();
    }
    updateBackgroundViews();
    layoutSubviews();
}

void TableViewCell::setSelectedBackgroundView(QWidget *view)
{
    if (view == m_selectedBackgroundView)
        return;
    delete m_selectedBackgroundView;
    m_selectedBackgroundView = view;
    if (view)
        view->setParent(this);
    updateBackgroundViews();
    layoutSubviews();
}

// Stacks the backgrounds from the bottom up: the normal one, the selected one, then the content
// view. stackUnder() needs siblings, which holds because the setters make the cell the parent.
// Only a View can fade: at alpha 0.4 it is shown at 0.4, while a plain QWidget stays at full
// strength until the alpha reaches 0.
void TableViewCell::updateBackgroundViews()
{
    const bool showSelection = m_selectionAlpha > 0 && m_selectionStyle != TableViewCellSelectionStyle::None;
    if (m_backgroundView) {
        m_backgroundView->lower();
        m_backgroundView->show();
    }
    if (m_selectedBackgroundView) {
        m_selectedBackgroundView->setVisible(showSelection);
        if (showSelection) {
            m_selectedBackgroundView->stackUnder(m_contentView);
            if (auto *view = qobject_cast<View *>(m_selectedBackgroundView))
                view->setAlpha(m_selectionAlpha);
        }
    }
}

void TableViewCell::setSeparatorInset(const EdgeInsets &inset)
{
    m_separatorInset = inset;
    m_customSeparatorInset = true;
    update();
}

void TableViewCell::setSeparator(const Separator &separator)
{
    m_separator = separator;
    update();
}

// Sets the flags directly and the alpha once, so nothing fades on the next row. Texts, image,
// accessory and separator stay from the previous row; whoever fills the cell must set them again.
void TableViewCell::prepareForReuse()
{
    setSwipeOffset(0);
    m_highlighted = false;
    m_selected = false;
    setSelectionAlpha(0);
}

void TableViewCell::setSwipeOffset(qreal offset, const QString &title)
{
    m_swipeOffset = std::max<qreal>(0, offset);
    // The button is made at the first positive offset and afterwards only hidden at 0, so later
    // swipes use it again. It is a child of the cell, so the captured pointer stays valid for as
    // long as the button lives.
    if (m_swipeOffset > 0 && !m_deleteButton) {
        m_deleteButton = new Button(this);
        m_deleteButton->setBackgroundColor(kDeleteColor);
        m_deleteButton->setTitleColorForState(Qt::white);
        m_deleteButton->setTitleFont(Font::systemFontOfSize(17));
        m_deleteButton->onTouchUpInside([this] { emit deleteButtonTapped(this); });
    }
    if (m_deleteButton) {
        // An empty title keeps the one set before, so closing a swipe needs no title.
        if (!title.isEmpty())
            m_deleteButton->setTitleForState(title);
        m_deleteButton->setHidden(m_swipeOffset <= 0);
    }
    layoutSubviews();
}

// Room for the accessory including a margin on both sides, or 0 for none. An accessory view takes
// precedence over the type.
qreal TableViewCell::accessoryWidth() const
{
    if (m_accessoryView)
        return m_accessoryView->width() + 2 * kMargin;
    switch (m_accessoryType) {
    case TableViewCellAccessoryType::DisclosureIndicator:
        return kChevronWidth + 2 * kMargin + 3;
    case TableViewCellAccessoryType::Checkmark:
        return kCheckWidth + 2 * kMargin;
    case TableViewCellAccessoryType::DetailDisclosureButton:
    case TableViewCellAccessoryType::DetailButton:
        return 22 + 2 * kMargin;
    case TableViewCellAccessoryType::None:
        break;
    }
    return 0;
}

void TableViewCell::layoutSubviews()
{
    const QSizeF size = bounds().size();
    const qreal accessory = accessoryWidth();
    // One of the two margins is given back, so the content ends just before the accessory. In a
    // cell 320 wide a chevron needs 41, the content ends at 294 and the chevron starts at 297; a
    // checkmark needs 44 and starts at 291, exactly where the content ends.
    const qreal contentWidth = std::max<qreal>(0, size.width() - (accessory > 0 ? accessory - kMargin : 0));
    m_contentView->setFrame(QRectF(-m_swipeOffset, 0, accessory > 0 ? contentWidth : size.width(), size.height()));
    if (m_accessoryView) {
        const QSizeF a = qobject_cast<View *>(m_accessoryView) ? qobject_cast<View *>(m_accessoryView)->frame().size()
                                                               : QSizeF(m_accessoryView->size());
        const QRectF frame(size.width() - kMargin - a.width() - m_swipeOffset, (size.height() - a.height()) / 2,
                           a.width(), a.height());
        if (auto *view = qobject_cast<View *>(m_accessoryView))
            view->setFrame(frame);
        else
            m_accessoryView->setGeometry(frame.toRect());
    }
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setGeometry(rect());
    if (m_deleteButton) {
        // The button fills the strip the content has left: at offset 80 in a cell 320 wide it
        // spans 240 to 320. At offset 0 it is hidden and keeps a width of 1.
        const qreal width = std::max<qreal>(m_swipeOffset, 1);
        m_deleteButton->setFrame(QRectF(size.width() - m_swipeOffset, 0, width, size.height()));
    }

    // The standard parts, placed by the style.
    const qreal w = m_contentView->frame().width();
    const qreal h = size.height();
    qreal x = kMargin;
    // An image view without an image takes no room. An image 29 wide moves the text start from 15
    // to 59.
    if (m_imageView && !m_imageView->image().isNull()) {
        const QSizeF image = m_imageView->image().size();
        m_imageView->setFrame(QRectF(kMargin, (h - image.height()) / 2, image.width(), image.height()));
        x = kMargin + image.width() + kMargin;
    }
    const qreal right = w - kMargin;
    if (m_style == TableViewCellStyle::Subtitle) {
        const qreal th = m_textLabel ? std::ceil(m_textLabel->font().lineHeight()) : 0;
        // An empty detail text counts as no line, so the title is centred alone. With lines of 21
        // and 15 in a height of 44, the pair starts at 4.
        const qreal dh = (m_detailTextLabel && !m_detailTextLabel->text().isEmpty())
                             ? std::ceil(m_detailTextLabel->font().lineHeight())
                             : 0;
        const qreal top = (h - th - dh) / 2;
        if (m_textLabel)
            m_textLabel->setFrame(QRectF(x, top, std::max<qreal>(0, right - x), th));
        if (m_detailTextLabel)
            m_detailTextLabel->setFrame(QRectF(x, top + th, std::max<qreal>(0, right - x), dh));
    } else if (m_style == TableViewCellStyle::Value1 || m_style == TableViewCellStyle::Value2) {
        qreal detailWidth = 0;
        if (m_detailTextLabel) {
            // The detail text gets its width first and the title takes what is left, less a gap of
            // 10. With a content width of 320, no image and a detail 60 wide, the detail starts at
            // 245 and the title runs from 15 to 235. A detail that fills the row leaves the title
            // a width of 0.
            detailWidth = std::min(m_detailTextLabel->sizeThatFits(QSizeF()).width(), std::max<qreal>(0, right - x));
            m_detailTextLabel->setFrame(QRectF(right - detailWidth, 0, detailWidth, h));
        }
        if (m_textLabel) {
            const qreal textWidth = std::max<qreal>(0, right - x - (detailWidth > 0 ? detailWidth + 10 : 0));
            m_textLabel->setFrame(QRectF(x, 0, textWidth, h));
        }
    } else if (m_textLabel) {
        m_textLabel->setFrame(QRectF(x, 0, std::max<qreal>(0, right - x), h));
    }
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const QRectF r = QRectF(rect());
    // Painted after the background and before the separators, so the lines stay visible on a
    // selected row. A selected background view replaces this colour.
    if (m_selectionAlpha > 0 && m_selectionStyle != TableViewCellSelectionStyle::None && !m_selectedBackgroundView) {
        QColor color = kSelectedColor;
        color.setAlphaF(m_selectionAlpha);
        painter.fillRect(r, color);
    }
    const qreal line = 1; // one pixel: a hairline on this screen
    if (m_separator.color.isValid()) {
        if (m_separator.bottom) {
            const EdgeInsets inset = separatorInset();
            // The inset applies to the bottom line only; the top line always spans the whole
            // width.
            const qreal left = m_separator.bottomFullWidth ? 0 : inset.left;
            const qreal right = m_separator.bottomFullWidth ? 0 : inset.right;
            painter.fillRect(QRectF(left, r.height() - line, r.width() - left - right, line), m_separator.color);
        }
        if (m_separator.top)
            painter.fillRect(QRectF(0, 0, r.width(), line), m_separator.color);
    }
    // An accessory view stands in for the painted signs, as in accessoryWidth().
    if (m_accessoryView)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal cy = r.height() / 2;
    const qreal right = r.width() - kMargin - m_swipeOffset;
    if (m_accessoryType == TableViewCellAccessoryType::DisclosureIndicator) {
        QPainterPath chevron;
        chevron.moveTo(right - kChevronWidth, cy - 6.5);
        chevron.lineTo(right, cy);
        chevron.lineTo(right - kChevronWidth, cy + 6.5);
        painter.setPen(QPen(kChevronColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(chevron);
    } else if (m_accessoryType == TableViewCellAccessoryType::Checkmark) {
        QPainterPath check;
        check.moveTo(right - kCheckWidth, cy);
        check.lineTo(right - kCheckWidth + 5, cy + 5);
        check.lineTo(right, cy - 6);
        painter.setPen(QPen(QColor(0x00, 0x7a, 0xff), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    } else if (m_accessoryType == TableViewCellAccessoryType::DetailDisclosureButton
               || m_accessoryType == TableViewCellAccessoryType::DetailButton) {
        const QRectF circle(right - 22, cy - 11, 22, 22);
        painter.setPen(QPen(QColor(0x00, 0x7a, 0xff), 1));
        // Drawn half a pixel inside, so the pen of width 1 stays within the 22 by 22 square.
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setFont(Font::boldSystemFontOfSize(14).qfont());
        painter.drawText(circle, Qt::AlignCenter, QStringLiteral("i"));
    }
}

} // namespace ui
