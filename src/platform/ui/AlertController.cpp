/*
 * Presents a title, a message and a list of actions either as a centred alert or as a sheet at the
 * bottom. loadView builds a dimmed backdrop holding the main card and a separate card for a
 * sheet's cancel action; the main card is the controller's view, but the backdrop is what gets
 * presented. Actions become buttons in rebuildButtons, and layout() places everything from the
 * backdrop's size. Button clicks and taps beside a sheet go through press(), which dismisses the
 * controller first and runs the action's handler once that is done. m_closing lets this happen a
 * single time.
 */
#include "AlertController.h"

#include "AlertView.h"
#include "Font.h"
#include "Label.h"
#include "LiveObjects.h"
#include "Screen.h"

#include <QEvent>

namespace ui {

namespace {

constexpr qreal kAlertWidth = 270;
constexpr qreal kAlertButtonHeight = 44;
constexpr qreal kSheetButtonHeight = 57;
constexpr qreal kMargin = 8;
constexpr qreal kPadding = 14;

// Holds controllers from construction on, presented or not; visibleAlertControllers does the
// sorting out.
QList<QPointer<AlertController>> &allControllers()
{
    static QList<QPointer<AlertController>> list;
    return list;
}

} // namespace

AlertAction::AlertAction(const QString &title, Style style, std::function<void(AlertAction *)> handler, QObject *parent)
    : QObject(parent), m_title(title), m_style(style), m_handler(std::move(handler))
{ }

// The action comes without a parent. addAction makes the controller its owner; an action that is
// not added stays the caller's to delete.
AlertAction *AlertAction::actionWithTitleStyleHandler(const QString &title, Style style,
                                                      std::function<void(AlertAction *)> handler)
{
    return new AlertAction(title, style, std::move(handler));
}

// Signals even when the value is the same. Controllers holding the action answer by updating their
// buttons.
void AlertAction::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

AlertController::AlertController(const QString &title, const QString &message, Style preferredStyle, QObject *parent)
    : ViewController(parent), m_message(message), m_style(preferredStyle)
{
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    allControllers().removeAll(nullptr);
    allControllers().append(this);
}

AlertController::~AlertController()
{
    allControllers().removeAll(this);
}

AlertController *AlertController::alertControllerWithTitleMessagePreferredStyle(const QString &title,
                                                                                const QString &message,
                                                                                Style preferredStyle)
{
    return new AlertController(title, message, preferredStyle);
}

void AlertController::setMessage(const QString &message)
{
    m_message = message;
    layout();
}

// Takes ownership only of an action without a parent, and ignores null. Before the view is loaded
// there are no buttons to rebuild; loadView makes them from the actions gathered by then.
void AlertController::addAction(AlertAction *action)
{
    if (!action)
        return;
    if (!action->parent())
        action->setParent(this);
    m_actions.append(action);
    connect(action, &AlertAction::changed, this, [this] {
        // Goes through all the buttons, whichever action changed. An action deleted meanwhile is
        // null in its pair and is skipped.
        for (const auto &pair : m_buttons)
            if (pair.first)
                pair.second->setEnabled(pair.first->isEnabled());
    });
    if (isViewLoaded())
        rebuildButtons();
}

QList<AlertAction *> AlertController::actions() const
{
    return liveObjects(m_actions);
}

AlertButton *AlertController::buttonForAction(AlertAction *action) const
{
    for (const auto &pair : m_buttons)
        if (pair.first == action)
            return pair.second;
    return nullptr;
}

// Visible means presented and not yet closing, so a controller drops out as soon as one of its
// actions is pressed, before the dismissal has finished.
QList<AlertController *> AlertController::visibleAlertControllers()
{
    QList<AlertController *> list;
    for (const QPointer<AlertController> &c : allControllers())
        if (c && c->presentingViewController() && !c->m_closing)
            list.append(c);
    return list;
}

void AlertController::loadView()
{
    m_backdrop.reset(new View);
    // Plain addresses of the backdrop and the card are kept so that eventFilter can compare
    // identities without using the objects.
    m_backdropObject = m_backdrop.get();
    m_backdrop->setBackgroundColor(QColor(0, 0, 0, 102));
    m_backdrop->setProperty("_ui_blocksDragBack", true);
    m_backdrop->installEventFilter(this);
    m_backdrop->setFrame(Screen::mainScreen()->bounds());

    auto *card = new View(m_backdrop);
    m_cardObject = card;
    card->setBackgroundColor(QColor(0xf8, 0xf8, 0xf8));
    card->setCornerRadius(m_style == Style::Alert ? 7 : 4);
    card->setClipsToBounds(true);
    card->installEventFilter(this);
    m_cancelCard = new View(m_backdrop);
    m_cancelCard->setBackgroundColor(Qt::white);
    m_cancelCard->setCornerRadius(4);
    m_cancelCard->setClipsToBounds(true);
    m_cancelCard->installEventFilter(this);
    m_cancelCard->hide();

    m_titleLabel = new Label(card);
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_messageLabel = new Label(card);
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    if (m_style == Style::Alert) {
        m_titleLabel->setFont(Font::boldSystemFontOfSize(17));
        m_messageLabel->setFont(Font::systemFontOfSize(13));
    } else {
        m_titleLabel->setFont(Font::boldSystemFontOfSize(13));
        m_titleLabel->setTextColor(QColor(0x8f, 0x8e, 0x94));
        m_messageLabel->setFont(Font::systemFontOfSize(13));
        m_messageLabel->setTextColor(QColor(0x8f, 0x8e, 0x94));
    }
    // The card must be set as the view before the buttons are made: rebuildButtons uses view() as
    // their parent, and layout() returns early without a loaded view.
    setView(card);
    rebuildButtons();
}

// Calling view() makes sure loadView has run, since m_backdrop is null before it. The backdrop is
// returned, so the dimming and the cancel card come along with the main card.
QWidget *AlertController::presentationWidget()
{
    view();
    layout();
    return m_backdrop;
}

void AlertController::viewWillAppear(bool)
{
    layout();
}

// Covers a dismissal that did not come from a button: from here on press() refuses and the
// controller is not listed as visible.
void AlertController::viewDidDisappear(bool)
{
    m_closing = true;
}

// Marks the labels and buttons, whose place layout() sets itself. Were they counted as the app's
// views, the old button positions would push the header further down.
bool AlertController::isOwnWidget(QObject *object) const
{
    if (object == m_titleLabel || object == m_messageLabel)
        return true;
    for (const auto &pair : m_buttons)
        if (pair.second == object)
            return true;
    return false;
}

// Deletes the old buttons and makes one for each live action, so pointers from buttonForAction do
// not outlive a call. A sheet's cancel button goes on the separate card, the others on the main
// one.
void AlertController::rebuildButtons()
{
    for (const auto &pair : m_buttons)
        delete pair.second;
    m_buttons.clear();
    const bool alert = m_style == Style::Alert;
    const auto list = actions();
    for (int i = 0; i < list.size(); ++i) {
        AlertAction *action = list.at(i);
        AlertButton::Kind kind = AlertButton::Kind::Default;
        if (action->style() == AlertAction::Style::Cancel)
            kind = AlertButton::Kind::Cancel;
        else if (action->style() == AlertAction::Style::Destructive)
            kind = AlertButton::Kind::Destructive;
        QWidget *parent = (!alert && kind == AlertButton::Kind::Cancel) ? static_cast<QWidget *>(m_cancelCard)
                                                                        : static_cast<QWidget *>(view());
        auto *button = new AlertButton(action->title(), kind, alert ? 17 : 20, parent);
        button->setEnabled(action->isEnabled());
        QPointer<AlertAction> guard(action);
        connect(button, &QAbstractButton::clicked, this, [this, guard] {
            // The index is looked up at the time of the click, because actions may have been added
            // or deleted since the button was made. A deleted action leaves the guard null and the
            // click does nothing.
            const int index = actions().indexOf(guard.data());
            if (guard && index >= 0)
                press(index, true);
        });
        button->show();
        m_buttons.append({action, button});
    }
    layout();
}

// Works down the card from texts to app views to buttons, then places the card by its total
// height. Does nothing before the view is loaded; m_laying stops a nested call, for example from
// the backdrop's Resize event.
void AlertController::layout()
{
    if (!isViewLoaded() || m_laying)
        return;
    m_laying = true;
    View *card = view();
    const QSizeF host = m_backdrop->frame().size();
    const bool alert = m_style == Style::Alert;
    const qreal cardWidth = alert ? kAlertWidth : std::max<qreal>(0, host.width() - 2 * kMargin);
    const qreal textWidth = cardWidth - 32;
    const qreal padding = alert ? 20 : kPadding;
    const qreal buttonHeight = alert ? kAlertButtonHeight : kSheetButtonHeight;

    const bool hasTitle = !title().isEmpty();
    const bool hasMessage = !m_message.isEmpty();
    m_titleLabel->setText(title());
    m_messageLabel->setText(m_message);
    m_titleLabel->setVisible(hasTitle);
    m_messageLabel->setVisible(hasMessage);
    qreal y = 0;
    // In an alert, a title 20 high and a message 16 high give 20 + 20 + 4 + 16 + 20, a header of
    // 80. With neither text there is no padding and the buttons start at the top.
    if (hasTitle || hasMessage) {
        y = padding;
        if (hasTitle) {
            const qreal h = std::ceil(m_titleLabel->sizeThatFits(QSizeF(textWidth, 100000)).height());
            m_titleLabel->setFrame(QRectF(16, y, textWidth, h));
            y += h;
        }
        if (hasMessage) {
            if (hasTitle)
                y += 4;
            const qreal h = std::ceil(m_messageLabel->sizeThatFits(QSizeF(textWidth, 100000)).height());
            m_messageLabel->setFrame(QRectF(16, y, textWidth, h));
            y += h;
        }
        y += padding;
    }
    // Views the app laid on the card (a picker) keep their room above the actions.
    for (QObject *child : card->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || isOwnWidget(widget) || widget->isHidden())
            continue;
        // Taking the maximum means a view that ends within the text area adds no height.
        y = std::max<qreal>(y, widget->geometry().bottom() + 1 + 4);
    }
    const qreal header = y;

    // Order on the card: as added, but a cancel action goes last (or, for
    // two actions of an alert side by side, first); a sheet's cancel action
    // stands apart below the card.
    QList<int> order;
    // Added as cancel, A, B, an alert is ordered A, B, cancel. Added as A, cancel, it has two
    // buttons and is ordered cancel, A, with cancel on the left. In a sheet the cancel index stays
    // out of the order, so it adds nothing to the main card's height.
    int cancel = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).first && m_buttons.at(i).first->style() == AlertAction::Style::Cancel && cancel < 0)
            cancel = i;
        else
            order.append(i);
    }
    const bool sideBySide = alert && m_buttons.size() == 2;
    if (cancel >= 0 && alert) {
        if (sideBySide)
            order.prepend(cancel);
        else
            order.append(cancel);
    }
    for (int n = 0; n < order.size(); ++n) {
        AlertButton *button = m_buttons.at(order.at(n)).second;
        // Below a header of 80, three alert buttons start at 80, 124 and 168 and the card is 212
        // high. Two share one row, at x 0 and 135, and the card is 124 high.
        QRectF frame = sideBySide ? QRectF(n * cardWidth / 2, header, cardWidth / 2, buttonHeight)
                                  : QRectF(0, header + n * buttonHeight, cardWidth, buttonHeight);
        button->setGeometry(frame.toRect());
        button->setSeparators(header > 0 || n > 0, sideBySide && n == 1);
    }
    const qreal cardHeight = header + (sideBySide ? buttonHeight : buttonHeight * order.size());
    if (alert) {
        m_cancelCard->hide();
        // Rounding keeps the card on whole pixels. In a host of 320 by 480 a card of 270 by 212
        // lands at 25, 134.
        card->setFrame(QRectF(std::round((host.width() - cardWidth) / 2), std::round((host.height() - cardHeight) / 2),
                              cardWidth, cardHeight));
    } else {
        // A sheet is built from the bottom up. In a host 480 high, bottom starts at 472, the
        // cancel card takes 415 to 472, and bottom moves to 407; a main card with two buttons, 114
        // high, then starts at 293.
        qreal bottom = host.height() - kMargin;
        if (cancel >= 0) {
            m_buttons.at(cancel).second->setGeometry(QRectF(0, 0, cardWidth, buttonHeight).toRect());
            m_buttons.at(cancel).second->setSeparators(false, false);
            m_cancelCard->setFrame(QRectF(kMargin, bottom - buttonHeight, cardWidth, buttonHeight));
            m_cancelCard->show();
            bottom -= buttonHeight + kMargin;
        } else {
            m_cancelCard->hide();
        }
        card->setFrame(QRectF(kMargin, bottom - cardHeight, cardWidth, cardHeight));
        // With a cancel action alone the main card would be empty, so it is hidden.
        card->setVisible(cardHeight > 0);
    }
    m_laying = false;
}

// Keeps mouse presses and releases on the backdrop and the cards from going further. A release on
// the backdrop cancels a sheet but does nothing for an alert, which needs one of its buttons. A
// resized backdrop brings a new layout.
bool AlertController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_backdropObject) {
        if (type == QEvent::Resize)
            layout();
        if (type == QEvent::MouseButtonPress)
            return true;
        if (type == QEvent::MouseButtonRelease) {
            // Beside a sheet, a tap is its cancel action.
            if (m_style == Style::ActionSheet) {
                const auto list = actions();
                for (int i = 0; i < list.size(); ++i) {
                    if (list.at(i)->style() == AlertAction::Style::Cancel) {
                        // press() still applies its own checks, so a disabled cancel action leaves
                        // the sheet up. Stop after this call; one cancel action is enough.
                        press(i, true);
                        break;
                    }
                }
            }
            return true;
        }
    } else if (watched == m_cardObject || watched == m_cancelCard) {
        // The cards take their own touches; they never reach the backdrop.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
            return true;
    }
    return ViewController::eventFilter(watched, event);
}

// The index counts live actions, as actions() returns them. Returns false, with nothing changed,
// when the controller is closing or not presented, the index is out of range or the action is
// disabled.
bool AlertController::press(int index, bool animated)
{
    const auto list = actions();
    if (m_closing || !presentingViewController() || index < 0 || index >= list.size())
        return false;
    AlertAction *action = list.at(index);
    if (!action->isEnabled())
        return false;
    // Set before the dismissal starts, so a second tap while it runs is refused.
    m_closing = true;
    QPointer<AlertAction> guard(action);
    dismissViewControllerAnimatedCompletion(animated, [guard] {
        // The handler runs after the dismissal, by when the action may have gone along with the
        // controller that owns it, hence the guard. It is called through a copy, so it stays alive
        // even if it deletes the action itself.
        if (guard && guard->m_handler) {
            auto handler = guard->m_handler;
            handler(guard);
        }
    });
    return true;
}

} // namespace ui
