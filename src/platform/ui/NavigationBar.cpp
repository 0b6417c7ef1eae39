/*
 * Lays out and paints a navigation bar from a stack of items, of which the last is shown. A change
 * to the items runs layoutSubviews(), which works out the positions afresh: left side, right side,
 * then the title in the room between them. Buttons for text items are made once and kept in
 * m_textButtons, while views that belong to items are borrowed as children and noted in m_hosted,
 * so that they can be given back. Painting the background is kept apart in drawBackground(), which
 * works on a rectangle passed in, so another widget can continue the same background above the
 * bar.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "NavigationItem.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr qreal kItemGap = 6;
constexpr qreal kItemFontSize = 17; // bar items, the back button and (bold) the title
constexpr int kItemHeight = 30;
// Added after rounding up: a title 40.3 points wide gets a button of 41 + 2 = 43.
constexpr int kItemTextSlack = 2;
constexpr qreal kDisabledAlpha = 0.35;
constexpr qreal kPressedAlpha = 0.4;
constexpr qreal kSideMargin = 16;
constexpr qreal kWideSideMargin = 20; // on screens 414 points wide or more
constexpr qreal kWideScreen = 414;
// The back button: chevron (12.5 high, 3 thick) at kChevronLeft, its title
// after a gap, some room after the title.
constexpr qreal kChevronLeft = 8;
constexpr qreal kChevronWidth = 13;
constexpr qreal kChevronTitleGap = 6;
constexpr qreal kBackTrailing = 8;
// Used both ways: the arms end this far right of kChevronLeft and this far above and below the
// middle.
constexpr qreal kChevronReach = 10.5;
// Half the pen's width, so the outer edge of the rounded tip falls exactly on kChevronLeft.
constexpr qreal kChevronPoint = 1.5;
constexpr qreal kChevronPen = 3;
const QColor kBarColor(0xf7, 0xf7, 0xf7);
const QColor kBlackBarColor(0x1c, 0x1c, 0x1c);
const QColor kShadowColor(0, 0, 0, 77);

// A text or system item as the bar shows it: its title in the tint colour.
class BarTextButton : public QAbstractButton
{
public:
    // The bar is also the parent, so the plain m_bar pointer stays good as long as the button
    // lives. The item is not owned and may go first, which is why it is guarded and tested before
    // use.
    BarTextButton(BarButtonItem *item, NavigationBar *bar) : QAbstractButton(bar), m_item(item), m_bar(bar)
    {
        // A click on the bar leaves the keyboard focus where it is, for instance in a text field.
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_item)
                m_item->trigger();
        });
    }

    // Shared by sizeHint() and paintEvent(), so the text is measured in the font it is drawn in;
    // bold text is wider.
    QFont itemFont() const
    {
        QFont font = Font::systemFontOfSize(kItemFontSize).qfont();
        if (m_item && m_item->style() == BarButtonItem::Style::Done)
            font.setBold(true);
        return font;
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(itemFont());
        const qreal w = metrics.horizontalAdvance(m_item ? m_item->title() : QString());
        return QSize(int(std::ceil(w)) + kItemTextSlack, kItemHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_item)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The item's own tint wins over the bar's. The alpha set below replaces the colour's own
        // alpha instead of scaling it, and a disabled item looks disabled even while pressed.
        QColor color = m_item->tintColor().isValid() ? m_item->tintColor() : m_bar->tintColor();
        if (!m_item->isEnabled())
            color.setAlphaF(kDisabledAlpha);
        else if (isDown())
            color.setAlphaF(kPressedAlpha);
        painter.setPen(color);
        painter.setFont(itemFont());
        painter.drawText(rect(), Qt::AlignCenter, m_item->title());
    }

private:
    QPointer<BarButtonItem> m_item;
    NavigationBar *m_bar;
};

// The default back button: a chevron and the previous screen's title.
class BackButton : public QAbstractButton
{
public:
    explicit BackButton(NavigationBar *bar) : QAbstractButton(bar), m_bar(bar) { setFocusPolicy(Qt::NoFocus); }

    // Static because layoutSubviews() measures a title with it before deciding whether the button
    // gets that title.
    static QFont backFont() { return Font::systemFontOfSize(kItemFontSize).qfont(); }

    // A title 60 points wide gives 8 + 13 + 6 + 60 + 8 = 95. The height is that of the whole bar,
    // so presses above and below the text count too.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(backFont());
        const qreal w
            = kChevronLeft + kChevronWidth + kChevronTitleGap + metrics.horizontalAdvance(text()) + kBackTrailing;
        return QSize(int(std::ceil(w)), int(NavigationBar::kHeight));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = m_bar->tintColor();
        if (isDown())
            color.setAlphaF(kPressedAlpha);
        QPen pen(color, kChevronPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const qreal cy = height() / 2.0;
        QPainterPath chevron;
        // In a button 44 high the stroke runs from (18.5, 11.5) to the tip at (9.5, 22) and on to
        // (18.5, 32.5).
        chevron.moveTo(kChevronLeft + kChevronReach, cy - kChevronReach);
        chevron.lineTo(kChevronLeft + kChevronPoint, cy);
        chevron.lineTo(kChevronLeft + kChevronReach, cy + kChevronReach);
        painter.drawPath(chevron);
        painter.setPen(color);
        painter.setFont(backFont());
        const qreal titleLeft = kChevronLeft + kChevronWidth + kChevronTitleGap;
        painter.drawText(QRectF(titleLeft, 0, width() - titleLeft, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    NavigationBar *m_bar;
};

// Takes the first size that is set: a View's frame, then the size of a widget that was explicitly
// resized (Qt marks those with WA_Resized), then the size hint. A frame lacking width or height
// counts as not set, and an invalid hint of -1 by -1 becomes 0 by 0.
QSizeF widgetSize(QWidget *widget)
{
    if (auto *view = qobject_cast<View *>(widget)) {
        if (!view->frame().size().isEmpty())
            return view->frame().size();
    }
    if (!widget->size().isEmpty() && widget->testAttribute(Qt::WA_Resized))
        return widget->size();
    return widget->sizeHint().expandedTo(QSize(0, 0));
}

// A View takes the fractional rectangle through setFrame(); a plain widget gets it rounded to
// whole points.
void place(QWidget *widget, const QPointF &origin, const QSizeF &size)
{
    if (auto *view = qobject_cast<View *>(widget))
        view->setFrame(QRectF(origin, size));
    else
        widget->setGeometry(QRectF(origin, size).toRect());
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent) : View(parent)
{
    m_titleFont = Font::boldSystemFontOfSize(kItemFontSize).qfont();
    m_titleLabel = new Label(this);
    m_titleLabel->setFont(Font(m_titleFont));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setTextColor(titleColor());
    m_titleLabel->hide();
    // Set once and kept for the bar's life: the getter, the setter and drawBackground()
    // dereference it without a test. An image that isNull() stands for no picture.
    m_backgroundImage = std::make_unique<Image>();
    auto *back = new BackButton(this);
    back->hide();
    // The bar just passes the click on; taking a screen off the stack is up to whoever listens.
    connect(back, &QAbstractButton::clicked, this, &NavigationBar::backButtonClicked);
    m_backButton = back;
}

// Hosted views are children of the bar while shown, and Qt deletes children along with their
// parent, so they must be unparented before the base class destructor runs.
NavigationBar::~NavigationBar()
{
    // The items' own views belong to the items, not to the bar.
    detachHosted();
}

void NavigationBar::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    // titleColor() falls back to the style, so the label has to be given its colour again unless
    // one was set explicitly.
    m_titleLabel->setTextColor(titleColor());
    update();
    emit appearanceChanged();
}

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barTintColor = color;
    update();
    emit appearanceChanged();
}

Image NavigationBar::backgroundImage() const
{
    return *m_backgroundImage;
}

void NavigationBar::setBackgroundImage(const Image &image)
{
    *m_backgroundImage = image;
    update();
    emit appearanceChanged();
}

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    update();
    emit appearanceChanged();
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
    // The buttons read the bar's tint when they paint, so a repaint is enough. The background does
    // not use the tint, hence no appearanceChanged().
    for (QObject *child : children())
        if (auto *widget = qobject_cast<QAbstractButton *>(child))
            widget->update();
}

QColor NavigationBar::titleColor() const
{
    if (m_titleColor.isValid())
        return m_titleColor;
    return m_barStyle == BarStyle::Black ? QColor(Qt::white) : QColor(Qt::black);
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    m_titleLabel->setTextColor(titleColor());
}

void NavigationBar::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    m_titleLabel->setFont(Font(font));
    layoutSubviews();
}

void NavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    update();
    emit appearanceChanged();
}

void NavigationBar::setStatusBarExtension(qreal height)
{
    // The controller passes this on each layout, so an unchanged value must not cost a repaint.
    // The value affects painting alone; no item moves.
    if (m_extension == height)
        return;
    m_extension = height;
    update();
}

// Items are guarded, not owned: one that was destroyed drops out here, and topItem() and
// backItem() count the remaining ones.
QList<NavigationItem *> NavigationBar::items() const
{
    QList<NavigationItem *> list;
    for (const QPointer<NavigationItem> &item : m_items)
        if (item)
            list.append(item);
    return list;
}

void NavigationBar::setItems(const QList<NavigationItem *> &items)
{
    // An item that stays in the new list would otherwise be connected twice and lay the bar out
    // twice for one change.
    for (const QPointer<NavigationItem> &item : m_items)
        if (item)
            disconnect(item, nullptr, this, nullptr);
    m_items.clear();
    for (NavigationItem *item : items) {
        if (!item)
            continue;
        m_items.append(item);
        connect(item, &NavigationItem::changed, this, &NavigationBar::itemsChanged);
    }
    itemsChanged();
}

NavigationItem *NavigationBar::topItem() const
{
    const auto list = items();
    return list.isEmpty() ? nullptr : list.last();
}

NavigationItem *NavigationBar::backItem() const
{
    const auto list = items();
    return list.size() < 2 ? nullptr : list.at(list.size() - 2);
}

QString NavigationBar::displayedTitle() const
{
    return m_displayedTitle;
}

// isVisibleTo() asks whether the button would show if the bar did, so the answer does not depend
// on the bar being on screen.
QAbstractButton *NavigationBar::backButton() const
{
    return m_backButton && m_backButton->isVisibleTo(const_cast<NavigationBar *>(this)) ? m_backButton.data() : nullptr;
}

// Looks up without creating anything, unlike widgetFor(): a text item that has not been laid out
// gives null.
QWidget *NavigationBar::widgetForItem(BarButtonItem *item) const
{
    if (!item)
        return nullptr;
    if (item->customView())
        return item->customView();
    return m_textButtons.value(item);
}

QWidget *NavigationBar::displayedTitleView() const
{
    NavigationItem *top = topItem();
    return top ? top->titleView() : nullptr;
}

void NavigationBar::itemsChanged()
{
    layoutSubviews();
}

// Gives borrowed views back, hidden and without a parent. A view that someone has meanwhile moved
// into another parent is left alone.
void NavigationBar::detachHosted()
{
    for (const QPointer<QWidget> &widget : m_hosted) {
        if (widget && widget->parentWidget() == this) {
            widget->hide();
            widget->setParent(nullptr);
        }
    }
    m_hosted.clear();
}

void NavigationBar::host(QWidget *widget)
{
    // QWidget::setParent() hides the widget, so it is called just when the parent differs, and
    // show() has to follow it.
    if (widget->parentWidget() != this)
        widget->setParent(this);
    widget->show();
    widget->raise();
}

QWidget *NavigationBar::widgetFor(BarButtonItem *item)
{
    if (item->customView())
        return item->customView();
    // operator[] inserts a null entry for a new item, which is filled right below.
    QPointer<QWidget> &button = m_textButtons[item];
    if (!button) {
        button = new BarTextButton(item, this);
        // The key is a raw address, so the entry must go with the item; a later item at the same
        // address would otherwise get the old button. deleteLater() lets a button whose own click
        // destroyed the item finish its handler first.
        connect(item, &QObject::destroyed, this, [this, item] {
            if (QWidget *w = m_textButtons.take(item))
                w->deleteLater();
        });
    }
    return button;
}

// leftX moves right and rightX moves left as widgets are placed; what remains between them bounds
// the title. `shown` collects the widgets placed in this run, and the end of the method hides or
// gives back the rest.
void NavigationBar::layoutSubviews()
{
    const qreal w = width();
    const qreal h = kHeight;
    const qreal margin = w >= kWideScreen ? kWideSideMargin : kSideMargin;
    QList<QWidget *> shown;
    NavigationItem *top = topItem();
    m_displayedTitle.clear();
    bool titleShown = false;

    qreal leftX = margin;
    qreal rightX = w - margin;
    bool backShown = false;
    if (top) {
        const QList<BarButtonItem *> left = top->leftBarButtonItems();
        NavigationItem *back = backItem();
        if (left.isEmpty() && back && !top->hidesBackButton()) {
            QString text = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
            // In a bar 375 wide a title may take up to 93.75 points; a longer or empty one is
            // replaced by the fixed text.
            if (text.isEmpty() || QFontMetricsF(BackButton::backFont()).horizontalAdvance(text) > w / 4)
                text = QStringLiteral("返回");
            m_backButton->setText(text);
            const QSize size = m_backButton->sizeHint();
            // Starts at the bar's edge, not at the margin, since the button has its own room in
            // front of the chevron.
            m_backButton->setGeometry(0, 0, size.width(), int(h));
            m_backButton->show();
            m_backButton->raise();
            backShown = true;
            leftX = size.width() + kItemGap;
        } else {
            bool first = true;
            for (BarButtonItem *item : left) {
                if (item->isSpace()) {
                    // A flexible space takes no room here, so the items stay packed against their
                    // side.
                    if (!item->isFlexibleSpace())
                        leftX += item->width();
                    continue;
                }
                // Gaps go between widgets and spaces do not count as one. With a margin of 16,
                // widgets 30 and 40 wide take 16 to 46 and 52 to 92; a fixed space of 10 between
                // them moves the second to 62.
                if (!first)
                    leftX += kItemGap;
                first = false;
                QWidget *widget = widgetFor(item);
                const QSizeF size = widgetSize(widget);
                host(widget);
                place(widget, QPointF(leftX, (h - size.height()) / 2), size);
                shown.append(widget);
                leftX += size.width();
            }
        }
        bool first = true;
        // The first item of the list ends up outermost. In a bar 375 wide, widgets 40 and 30 wide
        // start at 319 and 283.
        for (BarButtonItem *item : top->rightBarButtonItems()) {
            if (item->isSpace()) {
                if (!item->isFlexibleSpace())
                    rightX -= item->width();
                continue;
            }
            if (!first)
                rightX -= kItemGap;
            first = false;
            QWidget *widget = widgetFor(item);
            const QSizeF size = widgetSize(widget);
            rightX -= size.width();
            host(widget);
            place(widget, QPointF(rightX, (h - size.height()) / 2), size);
            shown.append(widget);
        }
        // Widths of fixed spaces are added as they come, so both edges are held within the bar.
        const qreal leftEdge = std::max<qreal>(leftX, 0);
        const qreal rightEdge = std::min<qreal>(rightX, w);
        if (QWidget *titleView = top->titleView()) {
            const QSizeF size = widgetSize(titleView);
            // Centred on the bar, pushed aside only as far as the items need.
            qreal x = (w - size.width()) / 2;
            // The left edge is tested last and wins when the view fits neither way. A view 200
            // wide in a bar of 375 would start at 87.5; with a right edge of 283 it moves to 83,
            // and with a left edge of 101 it starts there and reaches under the right items.
            if (x + size.width() > rightEdge)
                x = rightEdge - size.width();
            if (x < leftEdge)
                x = leftEdge;
            host(titleView);
            place(titleView, QPointF(x, (h - size.height()) / 2), size);
            shown.append(titleView);
        } else {
            m_displayedTitle = top->title();
            // Centred on the bar: as far from both edges as the wider side needs.
            const qreal side = std::max(leftEdge, w - rightEdge);
            m_titleLabel->setText(m_displayedTitle);
            // With edges at 101 and 359 in a bar of 375, the side is 101 and the label spans 101
            // to 274, still centred on 187.5. Sides wider than half the bar give a width of 0, not
            // a negative one.
            m_titleLabel->setFrame(QRectF(side, 0, std::max<qreal>(0, w - 2 * side), h));
            titleShown = !m_displayedTitle.isEmpty();
        }
    }
    if (!backShown)
        m_backButton->hide();
    m_titleLabel->setVisible(titleShown);

    // Widgets of items no longer shown: internal buttons hide, the items'
    // own views go back to their items.
    for (const QPointer<QWidget> &button : std::as_const(m_textButtons))
        if (button && !shown.contains(button))
            button->hide();
    // m_hosted still lists the views of the previous layout here; it is rebuilt from `shown` just
    // below.
    for (const QPointer<QWidget> &widget : m_hosted) {
        if (widget && !shown.contains(widget) && widget->parentWidget() == this) {
            widget->hide();
            widget->setParent(nullptr);
        }
    }
    m_hosted.clear();
    for (QWidget *widget : shown) {
        // The bar's own buttons must stay out of m_hosted, or the next layout that drops them
        // would unparent them instead of hiding them.
        bool internal = false;
        for (const QPointer<QWidget> &button : std::as_const(m_textButtons))
            if (button == widget)
                internal = true;
        if (!internal)
            m_hosted.append(widget);
    }
    update();
}

// The first of these that is set wins: the picture, the bar tint, a background colour that is not
// fully transparent, the style's colour. The hairline lies inside the bottom edge of `full`.
void NavigationBar::drawBackground(QPainter &painter, const QRectF &full) const
{
    if (!m_backgroundImage->isNull()) {
        m_backgroundImage->drawInRect(painter, full);
    } else {
        QColor color = m_barTintColor;
        if (!color.isValid() && backgroundColor().alpha() > 0)
            color = backgroundColor();
        if (!color.isValid())
            color = m_barStyle == BarStyle::Black ? kBlackBarColor : kBarColor;
        painter.fillRect(full, color);
    }
    if (!m_shadowHidden) {
        const qreal line = View::hairline();
        painter.fillRect(QRectF(full.left(), full.bottom() - line, full.width(), line), kShadowColor);
    }
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The rectangle starts above the widget. With an extension of 20 it runs from -20 to 44, so
    // the bar shows the lower 44 points of a 64-point background and the upper 20 are cut off.
    drawBackground(painter, QRectF(0, -m_extension, width(), m_extension + height()));
}

} // namespace ui
