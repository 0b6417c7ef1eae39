/*
 * Runs a modal alert over the key window: a card of fixed width, laid out by hand on a dimmed
 * fill. show() enters the alert in a list shared by the alerts here, and restackAlerts() lets only
 * the newest entry be seen. A tap passes through tap() to the overlay helper with the delegate
 * method and the handler; a dismissal leaves the list, fades if asked and ends in finishDismiss().
 * m_showing and m_dismissing keep that order, so an alert already on its way out takes no further
 * answer.
 */
#include "AlertView.h"

#include "Animation.h"
#include "Application.h"
#include "Font.h"
#include "InteractionPause.h"
#include "Label.h"
#include "LiveObjects.h"
#include "OverlayAnswer.h"
#include "Window.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

// Sizes are in view units. The text gets the card less both side insets: 270 - 2 * 16 = 238 wide.
constexpr qreal kCardWidth = 270;
constexpr qreal kButtonHeight = 44;
constexpr qreal kTextPadding = 20;
constexpr qreal kSideInset = 16;
constexpr int kFadeMs = 200;

// The pointers are guarded, so an alert deleted elsewhere turns into a null entry; the users of
// the list clear nulls before they count on it.
QList<QPointer<AlertView>> &shownAlerts()
{
    static QList<QPointer<AlertView>> list;
    return list;
}

} // namespace

AlertViewDelegate::~AlertViewDelegate() = default;

AlertButton::AlertButton(const QString &title, Kind kind, qreal fontSize, QWidget *parent)
    : QAbstractButton(parent), m_kind(kind), m_fontSize(fontSize)
{
    // Without a focus policy a tap does not take the keyboard focus from the widget that holds it.
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    m_bold = kind == Kind::Cancel;
}

void AlertButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isDown())
        painter.fillRect(rect(), QColor(0xd9, 0xd9, 0xd9));
    // The lines are drawn after the pressed fill, so they stay visible while the button is held
    // down.
    const qreal line = View::hairline();
    const QColor separator(0xdb, 0xdb, 0xdf);
    if (m_topLine)
        painter.fillRect(QRectF(0, 0, width(), line), separator);
    if (m_leftLine)
        painter.fillRect(QRectF(0, 0, line, height()), separator);
    QFont font = (m_bold ? Font::boldSystemFontOfSize(m_fontSize) : Font::systemFontOfSize(m_fontSize)).qfont();
    painter.setFont(font);
    QColor color = m_kind == Kind::Destructive ? QColor(0xff, 0x3b, 0x30) : QColor(0x00, 0x7a, 0xff);
    if (!isEnabled())
        color = QColor(0x8e, 0x8e, 0x93);
    painter.setPen(color);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The title is elided to the width less 16, the same 8 on each side that the drawing rectangle
    // leaves free.
    const QFontMetricsF metrics(font);
    painter.drawText(QRectF(rect()).adjusted(8, 0, -8, 0), Qt::AlignCenter,
                     metrics.elidedText(text(), Qt::ElideRight, width() - 16));
}

AlertView::AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
                     const QString &cancelButtonTitle, const QStringList &otherButtonTitles, QWidget *parent)
    : View(parent), m_title(title), m_message(message)
{
    setDelegate(delegate);
    // A null title means no cancel button, while an empty one that is not null still makes one.
    // With a cancel title and two others the indexes are 0, 1 and 2; without it the others start
    // at 0.
    if (!cancelButtonTitle.isNull()) {
        m_buttonTitles.append(cancelButtonTitle);
        m_cancelIndex = 0;
    }
    for (const QString &other : otherButtonTitles)
        m_buttonTitles.append(other);

    m_card = new View(this);
    m_card->setBackgroundColor(QColor(0xf8, 0xf8, 0xf8));
    m_card->setCornerRadius(7);
    m_card->setClipsToBounds(true);
    m_titleLabel = new Label(m_card);
    m_titleLabel->setFont(Font::boldSystemFontOfSize(17));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_messageLabel = new Label(m_card);
    m_messageLabel->setFont(Font::systemFontOfSize(13));
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    rebuildButtons();
    // Hidden explicitly, so that showing the parent does not bring the alert up before show() is
    // called.
    hide();
}

AlertView::~AlertView()
{
    shownAlerts().removeAll(this);
    shownAlerts().removeAll(nullptr);
}

void AlertView::setTitle(const QString &title)
{
    m_title = title;
    layoutSubviews();
}

void AlertView::setMessage(const QString &message)
{
    m_message = message;
    layoutSubviews();
}

AlertViewDelegate *AlertView::delegate() const
{
    return m_delegate.get();
}

void AlertView::setDelegate(AlertViewDelegate *delegate)
{
    m_delegate.set(delegate);
}

// Returns the new button's index. The button widgets are all made anew, so pointers got earlier
// from buttonAtIndex() are no longer valid.
int AlertView::addButtonWithTitle(const QString &title)
{
    m_buttonTitles.append(title);
    rebuildButtons();
    return int(m_buttonTitles.size()) - 1;
}

// With a cancel button at 0 and one more button this gives 1, without a cancel button 0, and with
// the cancel button alone -1.
int AlertView::firstOtherButtonIndex() const
{
    for (int i = 0; i < m_buttonTitles.size(); ++i)
        if (i != m_cancelIndex)
            return i;
    return -1;
}

AlertButton *AlertView::buttonAtIndex(int index) const
{
    return m_buttons.value(index);
}

// Keeps m_buttons in step with m_buttonTitles: the widget at position i has title i and reports i
// when clicked, wherever the layout puts it.
void AlertView::rebuildButtons()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        const auto kind = i == m_cancelIndex ? AlertButton::Kind::Cancel : AlertButton::Kind::Default;
        auto *button = new AlertButton(m_buttonTitles.at(i), kind, 17, m_card);
        connect(button, &QAbstractButton::clicked, this, [this, i] { tap(i, true); });
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        button->show();
        m_buttons.append(button);
    }
    layoutSubviews();
}

void AlertView::layoutSubviews()
{
    // Until the constructor has made the card there is nothing to lay out.
    if (!m_card)
        return;
    const qreal w = width();
    const qreal h = height();
    const qreal textWidth = kCardWidth - 2 * kSideInset;

    qreal y = 0;
    const bool hasTitle = !m_title.isEmpty();
    const bool hasMessage = !m_message.isEmpty();
    m_titleLabel->setText(m_title);
    m_messageLabel->setText(m_message);
    m_titleLabel->setVisible(hasTitle);
    m_messageLabel->setVisible(hasMessage);
    qreal titleHeight = 0;
    qreal messageHeight = 0;
    // The huge height leaves the text free to wrap to its natural height; rounding up keeps the
    // last line whole.
    if (hasTitle)
        titleHeight = std::ceil(m_titleLabel->sizeThatFits(QSizeF(textWidth, 100000)).height());
    if (hasMessage)
        messageHeight = std::ceil(m_messageLabel->sizeThatFits(QSizeF(textWidth, 100000)).height());

    // The buttons' order on the card: two side by side (cancel on the
    // left), otherwise stacked with cancel at the bottom.
    QList<int> order;
    // With cancel at 0 and two others the order is 1, 2, 0 from top to bottom; with one other it
    // is 0, 1 from left to right.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (i != m_cancelIndex)
            order.append(i);
    if (m_cancelIndex >= 0 && m_cancelIndex < m_buttons.size()) {
        if (m_buttons.size() == 2)
            order.prepend(m_cancelIndex);
        else
            order.append(m_cancelIndex);
    }
    const bool sideBySide = order.size() == 2;
    const qreal buttonsHeight = sideBySide ? kButtonHeight : kButtonHeight * order.size();

    // A very long message is cut so the card stays on the screen.
    const qreal textHeight = (hasTitle || hasMessage) ? kTextPadding + titleHeight + (hasTitle && hasMessage ? 4 : 0)
                                                            + messageHeight + kTextPadding
                                                      : 0;
    // The card keeps 40 free in height, and only the message gives way. At a height of 480 the
    // limit is 440: a title of 21, a message of 500 and two buttons need 609, so the message
    // shrinks by 169 to 331.
    const qreal maxCard = std::max<qreal>(kButtonHeight, h - 40);
    if (textHeight + buttonsHeight > maxCard && hasMessage)
        messageHeight = std::max<qreal>(0, messageHeight - (textHeight + buttonsHeight - maxCard));

    if (hasTitle || hasMessage) {
        y = kTextPadding;
        if (hasTitle) {
            m_titleLabel->setFrame(QRectF(kSideInset, y, textWidth, titleHeight));
            y += titleHeight;
        }
        if (hasMessage) {
            if (hasTitle)
                y += 4;
            m_messageLabel->setFrame(QRectF(kSideInset, y, textWidth, messageHeight));
            y += messageHeight;
        }
        y += kTextPadding;
    }
    const qreal header = y;
    for (int n = 0; n < order.size(); ++n) {
        AlertButton *button = m_buttons.at(order.at(n));
        QRectF frame;
        if (sideBySide)
            frame = QRectF(n * kCardWidth / 2, header, kCardWidth / 2, kButtonHeight);
        else
            frame = QRectF(0, header + n * kButtonHeight, kCardWidth, kButtonHeight);
        button->setGeometry(frame.toRect());
        button->setSeparators(true, sideBySide && n == 1);
    }
    const qreal cardHeight = header + buttonsHeight;
    // Rounded to whole units so the card's edges stay sharp: in a width of 320 it starts at 25.
    m_card->setFrame(
        QRectF(std::round((w - kCardWidth) / 2), std::round((h - cardHeight) / 2), kCardWidth, cardHeight));
}

void AlertView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
}

void AlertView::mousePressEvent(QMouseEvent *event)
{
    // The dimmed window takes the touch; only the buttons answer.
    event->accept();
}

// m_showing stays set until finishDismiss(), so a call during the fade out does nothing either.
void AlertView::show()
{
    if (m_showing)
        return;
    m_showing = true;
    m_dismissing = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    shownAlerts().removeAll(nullptr);
    shownAlerts().append(this);
    // Without a key window the alert still counts as showing and stays in the list, so
    // pressButtonAtIndex() can answer it.
    if (Window *window = Application::sharedApplication()->keyWindow()) {
        setFrame(window->bounds());
        window->addOverlay(this);
    } else {
        qDebug() << "ui::AlertView: no key window to show" << m_title;
    }
    setProperty("_ui_blocksDragBack", true);
    layoutSubviews();
    // Needs the parent set above, and is what makes the alert visible after the constructor hid
    // it.
    restackAlerts();
    if (Animation::isEnabled() && parentWidget()) {
        // The animation is given no start value and begins at the current alpha, so this must come
        // first.
        setAlpha(0);
        // No tap lands while it comes: the second tap of the double tap that
        // brought it would answer a question she has not seen yet.
        Animation::animateFromFirstFrame(this, "alpha", 1.0, kFadeMs, InteractionPause::heldUntil({}));
    }
}

void AlertView::restackAlerts()
{
    shownAlerts().removeAll(nullptr);
    const auto &list = shownAlerts();
    for (int i = 0; i < list.size(); ++i) {
        AlertView *alert = list.at(i);
        // Made visible without a parent, the alert would open as a window of its own.
        if (!alert->parentWidget())
            continue;
        // Only the newest is seen; the others wait behind it.
        const bool top = i == list.size() - 1;
        alert->QWidget::setVisible(top);
        if (top)
            alert->raise();
    }
}

QList<AlertView *> AlertView::visibleAlerts()
{
    return liveObjects(shownAlerts());
}

// The index is the button's place in m_buttonTitles, not its place on the card. Once a dismissal
// has begun, further taps are dropped.
void AlertView::tap(int index, bool animated)
{
    if (!m_showing || m_dismissing || index < 0 || index >= m_buttonTitles.size())
        return;
    answerOverlayTap(this, &AlertViewDelegate::alertViewClickedButtonAtIndex, m_handler, index, animated);
}

void AlertView::dismissWithClickedButtonIndexAnimated(int index, bool animated)
{
    if (!m_showing || m_dismissing)
        return;
    // Set before the delegate hears anything, so a dismissal asked for from its callback returns
    // at once.
    m_dismissing = true;
    // Its buttons are done; while it fades no tap lands at all (the second
    // tap of the double tap that answered it would reach the screen beneath).
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Leaving the list before the fade lets the next alert appear beneath; restackAlerts() no
    // longer touches this one, which stays visible while it fades.
    shownAlerts().removeAll(this);
    restackAlerts();
    // A false answer ends the dismissal here, and no member is touched after it.
    if (!tellOverlayDelegate(this, &AlertViewDelegate::alertViewWillDismissWithButtonIndex, index))
        return;
    if (animated && isVisible()) {
        QPointer<AlertView> self(this);
        // Ends a fade in that is still running, so two animations do not pull at alpha; the fade
        // out goes on from the value reached.
        Animation::stop(this, "alpha");
        Animation::animateFromFirstFrame(this, "alpha", 0.0, kFadeMs, InteractionPause::heldUntil([self, index] {
                                             if (self)
                                                 self->finishDismiss(index);
                                         }));
    } else {
        finishDismiss(index);
    }
}

void AlertView::finishDismiss(int index)
{
    // Hidden and no longer showing before the delegate is told, so isShowing() is already false in
    // its callback. The deletion waits for the event loop, as this may run inside a call made on
    // the alert itself.
    QWidget::setVisible(false);
    m_showing = false;
    if (tellOverlayDelegate(this, &AlertViewDelegate::alertViewDidDismissWithButtonIndex, index))
        deleteLater();
}

} // namespace ui
