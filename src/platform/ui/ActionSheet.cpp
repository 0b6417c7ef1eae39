/*
 * Builds a sheet from a list of button titles, shows it over a view and takes it away again,
 * telling the delegate as it goes. The position of a title in m_buttonTitles is the button's index
 * throughout: in m_buttons, in the click lambdas and in the delegate calls. showInView puts up a
 * backdrop with the sheet above it, taps on either end up in tap(), and
 * dismissWithClickedButtonIndexAnimated leads to finishDismiss, which has the sheet delete itself.
 * m_showing and m_dismissing guard this path, so a repeated show, tap or dismissal does nothing.
 */
#include "ActionSheet.h"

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
#include <QEvent>

namespace ui {

namespace {

constexpr qreal kMargin = 8;
constexpr qreal kButtonHeight = 44;
constexpr qreal kTitlePadding = 14;
constexpr int kSlideMs = 250;

// Sheets from showInView until their dismissal begins. The entries are QPointers, so a sheet
// deleted in between turns into null here rather than a dangling pointer.
QList<QPointer<ActionSheet>> &shownSheets()
{
    static QList<QPointer<ActionSheet>> list;
    return list;
}

} // namespace

ActionSheetDelegate::~ActionSheetDelegate() = default;

ActionSheet::ActionSheet(const QString &title, ActionSheetDelegate *delegate, const QString &cancelButtonTitle,
                         const QString &destructiveButtonTitle, const QStringList &otherButtonTitles, QWidget *parent)
    : View(parent), m_title(title)
{
    setDelegate(delegate);
    // A null title means no such button, while an empty but non-null one still makes a button.
    // With a destructive title, two others and a cancel title the indices are 0, 1 and 2, and 3.
    if (!destructiveButtonTitle.isNull()) {
        m_destructiveIndex = 0;
        m_buttonTitles.append(destructiveButtonTitle);
    }
    for (const QString &other : otherButtonTitles)
        m_buttonTitles.append(other);
    if (!cancelButtonTitle.isNull()) {
        m_cancelIndex = int(m_buttonTitles.size());
        m_buttonTitles.append(cancelButtonTitle);
    }
    m_card = new View(this);
    m_card->setBackgroundColor(QColor(0xf8, 0xf8, 0xf8));
    m_card->setCornerRadius(4);
    m_card->setClipsToBounds(true);
    m_cancelCard = new View(this);
    m_cancelCard->setBackgroundColor(Qt::white);
    m_cancelCard->setCornerRadius(4);
    m_cancelCard->setClipsToBounds(true);
    m_titleLabel = new Label(m_card);
    m_titleLabel->setFont(Font::systemFontOfSize(13));
    m_titleLabel->setTextColor(QColor(0x8f, 0x8e, 0x94));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    setProperty("_ui_blocksDragBack", true);
    rebuildButtons();
    hide();
}

ActionSheet::~ActionSheet()
{
    shownSheets().removeAll(this);
    shownSheets().removeAll(nullptr);
    if (m_host)
        m_host->removeEventFilter(this);
}

void ActionSheet::setTitle(const QString &title)
{
    m_title = title;
    layoutSubviews();
}

ActionSheetDelegate *ActionSheet::delegate() const
{
    return m_delegate.get();
}

void ActionSheet::setDelegate(ActionSheetDelegate *delegate)
{
    m_delegate.set(delegate);
}

// The new button goes to the end of the list, so existing indices stay valid, m_cancelIndex among
// them. With A, B and cancel at 0, 1 and 2, a new C gets 3, yet it is laid out on the upper card,
// above the cancel button.
int ActionSheet::addButtonWithTitle(const QString &title)
{
    m_buttonTitles.append(title);
    rebuildButtons();
    return int(m_buttonTitles.size()) - 1;
}

// With a destructive button at 0 this is normally 1; -1 when there are no buttons but the cancel
// and destructive ones.
int ActionSheet::firstOtherButtonIndex() const
{
    for (int i = 0; i < m_buttonTitles.size(); ++i)
        if (i != m_cancelIndex && i != m_destructiveIndex)
            return i;
    return -1;
}

AlertButton *ActionSheet::buttonAtIndex(int index) const
{
    // value() gives null for an index out of range.
    return m_buttons.value(index);
}

QWidget *ActionSheet::hostView() const
{
    return m_host;
}

// Makes all buttons anew, so pointers from buttonAtIndex do not outlive a call. m_buttons must
// match m_buttonTitles index for index: the lambda captures i by value, and layoutSubviews reads
// the cancel button at m_cancelIndex.
void ActionSheet::rebuildButtons()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        AlertButton::Kind kind = AlertButton::Kind::Default;
        if (i == m_cancelIndex)
            kind = AlertButton::Kind::Cancel;
        else if (i == m_destructiveIndex)
            kind = AlertButton::Kind::Destructive;
        auto *button = new AlertButton(m_buttonTitles.at(i), kind, 20, i == m_cancelIndex ? m_cancelCard : m_card);
        connect(button, &QAbstractButton::clicked, this, [this, i] { tap(i, true); });
        button->show();
        m_buttons.append(button);
    }
    layoutSubviews();
}

// Tells the sheet's own direct children from views the app added. The title label and the buttons
// need no mention, as they are children of the cards.
bool ActionSheet::isOwnWidget(QObject *object) const
{
    return object == m_card || object == m_cancelCard || object == m_backdrop;
}

// Stacks title, buttons and cancel card from the top down, then sets the sheet's height from the
// result and puts it at the host's bottom edge. In a host of 320 by 480, two buttons without a
// title give a card of 304 by 88, a cancel card from 96 to 140 and a sheet 148 high at y 332.
void ActionSheet::layoutSubviews()
{
    // m_card is null until the constructor has made it. m_laying stops a nested call, should
    // setting a frame below lead back here.
    if (!m_card || m_laying)
        return;
    m_laying = true;
    const qreal hostWidth = m_host ? m_host->width() : width();
    const qreal cardWidth = std::max<qreal>(0, hostWidth - 2 * kMargin);

    qreal header = 0;
    m_titleLabel->setText(m_title);
    m_titleLabel->setVisible(!m_title.isEmpty());
    if (!m_title.isEmpty()) {
        const qreal textWidth = cardWidth - 32;
        const qreal titleHeight = std::ceil(m_titleLabel->sizeThatFits(QSizeF(textWidth, 100000)).height());
        m_titleLabel->setFrame(QRectF(16, kTitlePadding, textWidth, titleHeight));
        header = titleHeight + 2 * kTitlePadding;
    }
    // Views the app laid on the sheet (a picker) keep their room above the buttons.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || isOwnWidget(widget) || widget->isHidden())
            continue;
        // QRect's bottom() is the last row inside the rectangle, so the 1 gives the true edge and
        // the 4 is a gap. A picker at y 5 with height 216 has bottom 220 and moves the buttons
        // down to 225. Both the sheet and the card start at y 0, so the value holds for either.
        header = std::max<qreal>(header, widget->geometry().bottom() + 1 + 4);
    }

    qreal y = header;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (i == m_cancelIndex)
            continue;
        AlertButton *button = m_buttons.at(i);
        button->setGeometry(QRectF(0, y, cardWidth, kButtonHeight).toRect());
        // False for a button at the very top of the card, which has nothing above it to be parted
        // from.
        button->setSeparators(y > 0, false);
        y += kButtonHeight;
    }
    const qreal cardHeight = y;
    m_card->setFrame(QRectF(kMargin, 0, cardWidth, cardHeight));
    m_card->setVisible(cardHeight > 0);
    qreal bottom = cardHeight;
    if (m_cancelIndex >= 0) {
        m_buttons.at(m_cancelIndex)->setGeometry(QRectF(0, 0, cardWidth, kButtonHeight).toRect());
        // With no upper card the cancel card moves to the top, without a gap.
        const qreal top = cardHeight > 0 ? cardHeight + kMargin : 0;
        m_cancelCard->setFrame(QRectF(kMargin, top, cardWidth, kButtonHeight));
        m_cancelCard->show();
        bottom = top + kButtonHeight;
    } else {
        m_cancelCard->hide();
    }
    const qreal sheetHeight = bottom + kMargin;
    if (m_host) {
        const qreal hostHeight = m_host->height();
        setFrame(QRectF(0, hostHeight - sheetHeight, hostWidth, sheetHeight));
        if (m_backdrop)
            m_backdrop->setFrame(QRectF(0, 0, hostWidth, hostHeight));
    } else {
        setFrame(QRectF(frame().topLeft(), QSizeF(hostWidth, sheetHeight)));
    }
    m_laying = false;
}

void ActionSheet::show()
{
    Window *window = Application::sharedApplication()->keyWindow();
    if (!window)
        qDebug() << "ui::ActionSheet: no key window to show" << m_title;
    showInView(window);
}

// Does nothing while the sheet is already up. With a null view it still counts as showing, so taps
// and dismissal work and the delegate gets its calls, but nothing is put on screen.
void ActionSheet::showInView(QWidget *view)
{
    if (m_showing)
        return;
    m_showing = true;
    m_dismissing = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    shownSheets().removeAll(nullptr);
    shownSheets().append(this);
    m_host = view;
    if (!view)
        return;
    m_backdrop.reset(new View(view));
    m_backdropObject = m_backdrop.get();
    m_backdrop->setBackgroundColor(QColor(0, 0, 0, 102));
    m_backdrop->setProperty("_ui_blocksDragBack", true);
    m_backdrop->installEventFilter(this);
    view->installEventFilter(this);
    auto *window = qobject_cast<Window *>(view);
    if (window) {
        window->addOverlay(m_backdrop);
        window->addOverlay(this);
    } else {
        m_backdrop->setParent(view);
        m_backdrop->show();
        // The backdrop is raised first and the sheet after it, so the sheet lies on top. Qt hides
        // a widget when its parent changes, hence the explicit setVisible after setParent.
        m_backdrop->raise();
        setParent(view);
        QWidget::setVisible(true);
        raise();
    }
    layoutSubviews();
    if (Animation::isEnabled()) {
        // layoutSubviews has just set the resting place. Keep it as the goal, then start from just
        // below the host's lower edge.
        const QRectF final = frame();
        setFrame(QRectF(final.x(), view->height(), final.width(), final.height()));
        // No tap lands while it rises: the backdrop takes taps as it fades in,
        // and the second tap of the double tap that brought the sheet would
        // cancel it there.
        Animation::animateFromFirstFrame(this, "frame", final, kSlideMs, InteractionPause::heldUntil({}));
        m_backdrop->setAlpha(0);
        Animation::animateFromFirstFrame(m_backdrop.get(), "alpha", 1.0, kSlideMs);
    }
}

// Watches the backdrop and the host. Presses and releases on the backdrop stop here even without a
// cancel button, so they don't pass through to what lies below. A resized host brings a new
// layout, but not during dismissal, when it would put the sheet back at its resting place.
bool ActionSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by identity: the backdrop's events still arrive while it is
    // half destroyed, when reading it as a View would be a bad downcast.
    if (watched == m_backdropObject) {
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            // A tap beside the sheet is its cancel button.
            if (m_cancelIndex >= 0)
                tap(m_cancelIndex, true);
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == m_host.data() && m_showing && !m_dismissing) {
        layoutSubviews();
    }
    return View::eventFilter(watched, event);
}

QList<ActionSheet *> ActionSheet::visibleActionSheets()
{
    return liveObjects(shownSheets());
}

// Button clicks, taps on the backdrop and pressButtonAtIndex all meet here. The check drops a tap
// that comes before showing, during dismissal or with an index out of range.
void ActionSheet::tap(int index, bool animated)
{
    if (!m_showing || m_dismissing || index < 0 || index >= m_buttonTitles.size())
        return;
    answerOverlayTap(this, &ActionSheetDelegate::actionSheetClickedButtonAtIndex, m_handler, index, animated);
}

// The delegate hears "will dismiss" before the sheet moves and "did dismiss" from finishDismiss,
// after the slide or at once when there is none.
void ActionSheet::dismissWithClickedButtonIndexAnimated(int index, bool animated)
{
    if (!m_showing || m_dismissing)
        return;
    m_dismissing = true;
    // Its buttons and backdrop are done; while it slides away no tap lands.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (m_backdrop)
        m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Off the list before the delegate is called, so a delegate asking for the visible sheets no
    // longer finds this one.
    shownSheets().removeAll(this);
    // On false, leave without touching a member again.
    if (!tellOverlayDelegate(this, &ActionSheetDelegate::actionSheetWillDismissWithButtonIndex, index))
        return;
    if (animated && m_host && isVisible()) {
        QPointer<ActionSheet> self(this);
        const QRectF away(frame().x(), m_host->height(), frame().width(), frame().height());
        // The sheet may still be rising; that animation has to end before another one drives the
        // same property.
        Animation::stop(this, "frame");
        if (m_backdrop) {
            Animation::stop(m_backdrop, "alpha");
            Animation::animateFromFirstFrame(m_backdrop.get(), "alpha", 0.0, kSlideMs);
        }
        // The sheet can be deleted while it slides, so the callback holds a QPointer and checks
        // it.
        Animation::animateFromFirstFrame(this, "frame", away, kSlideMs, InteractionPause::heldUntil([self, index] {
                                             if (self)
                                                 self->finishDismiss(index);
                                         }));
    } else {
        finishDismiss(index);
    }
}

void ActionSheet::finishDismiss(int index)
{
    QWidget::setVisible(false);
    if (m_backdrop) {
        m_backdrop->hide();
        // Ownership is given up and deletion left to the event loop, since a tap on this very
        // backdrop can be what began the dismissal. m_backdropObject keeps the address, so events
        // still arriving from it are recognised.
        m_backdrop.release()->deleteLater();
    }
    // Cleared before the delegate is told, so isShowing() is already false in that call.
    // Afterwards the sheet deletes itself; a caller that keeps a pointer needs a QPointer.
    m_showing = false;
    if (tellOverlayDelegate(this, &ActionSheetDelegate::actionSheetDidDismissWithButtonIndex, index))
        deleteLater();
}

} // namespace ui
