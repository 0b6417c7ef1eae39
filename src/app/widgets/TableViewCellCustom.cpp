/*
 * Lets a cell's content slide sideways over its menu and settle open or closed. One event filter
 * on the application follows each left press inside a cell, passes on its raw touches and, once
 * the drag proves sideways, feeds pan gestures to cellPanGes(). That method moves m_cellView with
 * the finger and at the end has cellReset() choose between openMenu() and closeMenu(). Both run
 * through animateCellViewToX(), whose completion sets m_menuViewHidden and tells the delegate.
 * Handlers may delete the cell, so the filter holds it by QPointer and tests it again after calls
 * out.
 */
#include "app/widgets/TableViewCellCustom.h"

#include "platform/ui/Animation.h"
#include "platform/ui/MouseSight.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>

#include <cmath>
#include <tuple>

namespace {

// Points a press moves before it is a pan (the scroll views use the same,
// so a vertical drag goes to the table at the same moment).
constexpr qreal kPanThreshold = 8;

// Releases that other gestures send far outside a widget to cancel its press.
bool isCancellingRelease(const QMouseEvent *mouse)
{
    // The limit lies far beyond real screen positions and well inside the -100000 that
    // cancelReceiver() sends.
    return mouse->globalPosition().x() < -50000 || mouse->globalPosition().y() < -50000;
}

// Watches every press in the application for one inside a swipe-menu cell,
// reports the cell's raw touches, and turns a sideways drag over a cell
// that has a menu into that cell's pan. A press that does not become a pan
// reaches its widget (and the table) untouched; one that does gets a
// release far outside itself, so nothing takes it as a tap.
class CellPanTracker : public QObject
{
public:
    static void install()
    {
        // Every cell calls this, but a second filter would report each touch twice, so one is
        // shared. The application owns it, and the QPointer turns null when the application goes,
        // so a later one gets its own.
        static QPointer<CellPanTracker> shared;
        if (!shared && qApp) {
            shared = new CellPanTracker(qApp);
            qApp->installEventFilter(shared);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The release made up by cancelReceiver() passes through this filter as well. Handled
        // here, it would end the pan that has just begun and never reach the widget it is meant
        // for.
        if (m_sending)
            return false;
        // A quick second press arrives as a double click: it may pan too.
        const ui::MouseSight::Seen seen = m_sight.see(watched, event);
        if (!seen)
            return false;
        // An event seen before gets the answer it got the first time, so no step of the gesture is
        // run twice.
        if (!seen.first)
            return m_lastResult;
        QWidget *widget = seen.widget;
        QMouseEvent *mouse = seen.mouse;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_lastResult = press(widget, mouse);
            break;
        case QEvent::MouseMove:
            m_lastResult = move(mouse);
            break;
        default:
            m_lastResult = release(mouse);
            break;
        }
        return m_lastResult;
    }

private:
    explicit CellPanTracker(QObject *parent) : QObject(parent) { }

    enum class State { Idle, Touching, Panning };

    static TableViewCellCustom *cellFor(QWidget *widget)
    {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (auto *cell = qobject_cast<TableViewCellCustom *>(w))
                return cell;
            // The climb stops at the window, so a press in a dialog or popup whose parent lies in
            // a cell does not count as a press on that cell.
            if (w->isWindow())
                break;
        }
        return nullptr;
    }

    // The list holds exactly one point; with no cell it is the origin.
    QList<QPointF> touches(const QPointF &global) const { return {m_cell ? m_cell->mapFromGlobal(global) : QPointF()}; }

    TableViewCellCustom::PanGesture pan(TableViewCellCustom::PanGesture::State state, const QPointF &global) const
    {
        TableViewCellCustom::PanGesture gesture;
        gesture.state = state;
        // The content view stays put while m_cellView slides inside it, so the finger's x does not
        // shift with the motion it causes.
        gesture.location = m_cell ? m_cell->contentView()->mapFromGlobal(global) : QPointF();
        gesture.translation = global - m_pressGlobal;
        return gesture;
    }

    bool press(QWidget *widget, QMouseEvent *mouse)
    {
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A pan whose release never came (the window lost the mouse) ends
        // here rather than swallowing presses.
        if (m_state == State::Panning && m_cell)
            m_cell->cellPanGes(pan(TableViewCellCustom::PanGesture::State::Cancelled, m_lastGlobal));
        // The cell and the start point are replaced only now, because the cancel above still reads
        // the old ones.
        m_cell = cellFor(widget);
        if (!m_cell) {
            m_state = State::Idle;
            return false;
        }
        m_state = State::Touching;
        m_decided = false;
        m_receiver = widget;
        m_pressGlobal = mouse->globalPosition();
        m_lastGlobal = m_pressGlobal;
        m_cell->touchesBeganWithEvent(touches(m_pressGlobal), mouse);
        return false;
    }

    bool move(QMouseEvent *mouse)
    {
        if (m_state == State::Idle)
            return false;
        // The cell was deleted during the gesture. Tracking ends, and this move is still withheld
        // if it belonged to a pan.
        if (!m_cell) {
            const bool wasPanning = m_state == State::Panning;
            m_state = State::Idle;
            return wasPanning;
        }
        const QPointF global = mouse->globalPosition();
        m_lastGlobal = global;
        if (m_state == State::Panning) {
            m_cell->cellPanGes(pan(TableViewCellCustom::PanGesture::State::Changed, global));
            return true;
        }
        m_cell->touchesMovedWithEvent(touches(global), mouse);
        // The distance is measured in a straight line from the press: 6 across and 5 down is about
        // 7.8 and still waits, 6 and 6 is about 8.5 and decides. The cell is tested again because
        // the delegate has just been called.
        const QPointF delta = global - m_pressGlobal;
        if (m_decided || !m_cell || std::hypot(delta.x(), delta.y()) < kPanThreshold)
            return false;
        // Each press is judged once. A drag that is at 3 across and 9 down here is refused, and
        // turning sideways later does not make it a pan.
        m_decided = true;
        if (!m_cell->haveMenuView()
            || !m_cell->gestureRecognizerShouldBegin(pan(TableViewCellCustom::PanGesture::State::Began, global)))
            return false;
        // The pan takes the touches: the pressed widget and the cell hear
        // they are cancelled. This move still passes on, so the scroll
        // gesture sees it and stands down for a sideways drag.
        m_state = State::Panning;
        cancelReceiver();
        // The release just sent can run code that deletes the cell, hence the test here and again
        // after the delegate's turn.
        if (m_cell)
            m_cell->touchesCancelledWithEvent(touches(global), nullptr);
        if (m_cell)
            m_cell->cellPanGes(pan(TableViewCellCustom::PanGesture::State::Began, global));
        return false;
    }

    bool release(QMouseEvent *mouse)
    {
        if (mouse->button() != Qt::LeftButton || m_state == State::Idle)
            return false;
        const State state = m_state;
        // The tracker is idle again before any handler runs, so a press that arrives from inside a
        // handler starts cleanly and is not overwritten afterwards.
        m_state = State::Idle;
        QPointer<TableViewCellCustom> cell = m_cell;
        m_cell = nullptr;
        if (!cell)
            return state == State::Panning;
        const bool cancelled = isCancellingRelease(mouse);
        if (state == State::Panning) {
            // A release far away is another gesture cancelling: end where
            // the finger last was.
            const QPointF global = cancelled ? m_lastGlobal : mouse->globalPosition();
            // pan() reads m_cell, so the cell is put back just for the conversion and taken out
            // before the handler is called. The touch points below are made the same way.
            m_cell = cell;
            const auto gesture = pan(cancelled ? TableViewCellCustom::PanGesture::State::Cancelled
                                               : TableViewCellCustom::PanGesture::State::Ended,
                                     global);
            m_cell = nullptr;
            cell->cellPanGes(gesture);
            // The release of a pan goes no further, so the widget beneath cannot take it as a tap.
            return true;
        }
        m_cell = cell;
        const QList<QPointF> points = touches(cancelled ? m_lastGlobal : mouse->globalPosition());
        m_cell = nullptr;
        if (cancelled)
            cell->touchesCancelledWithEvent(points, nullptr);
        else
            cell->touchesEndedWithEvent(points, mouse);
        return false;
    }

    void cancelReceiver()
    {
        QWidget *receiver = m_receiver.data();
        m_receiver = nullptr;
        if (!receiver)
            return;
        const QPointF far(-100000, -100000);
        QMouseEvent cancel(QEvent::MouseButtonRelease, far, far, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() returns only after the event is handled, so the flag covers exactly this one
        // release and the event can live on the stack.
        m_sending = true;
        QCoreApplication::sendEvent(receiver, &cancel);
        m_sending = false;
    }

    State m_state = State::Idle;
    // True once the press has passed the threshold, whether or not it became a pan.
    bool m_decided = false;
    QPointer<TableViewCellCustom> m_cell;
    QPointer<QWidget> m_receiver;
    QPointF m_pressGlobal;
    // Stands in for the position of a cancelling release, which is no real place.
    QPointF m_lastGlobal;
    bool m_sending = false;
    ui::MouseSight m_sight;
    bool m_lastResult = false;
};

} // namespace

TableViewCellCustom::TableViewCellCustom(ui::TableViewCellStyle style, const QString &reuseIdentifier,
                                         bool haveMenuView, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent)
{
    m_correctionWidth = 30;
    init(haveMenuView);
}

TableViewCellCustom::TableViewCellCustom(ui::TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent)
{
    m_correctionWidth = 0;
    init(false);
}

TableViewCellCustom::~TableViewCellCustom() = default;

void TableViewCellCustom::init(bool withPan)
{
    ui::View *content = contentView();
    m_cellView = new ui::View(content->bounds());
    m_menuView = new ui::View(content->bounds());
    content->addSubview(m_cellView);
    // The menu goes beneath the content, so at x 0 the content lies over it and closing needs no
    // hiding.
    content->insertSubviewBelowSubview(m_menuView, m_cellView);
    m_haveMenuView = withPan;
    // Every cell reports its touches; only cells with a menu pan.
    CellPanTracker::install();
}

TableViewCellCustomDelegate *TableViewCellCustom::delegate() const
{
    // A QObject delegate that is gone is never called.
    return m_delegate.get();
}

void TableViewCellCustom::setDelegate(TableViewCellCustomDelegate *delegate)
{
    m_delegate.set(delegate);
}

void TableViewCellCustom::setMenuViewHidden(bool hidden)
{
    m_menuViewHidden = hidden;
    m_menuView->setHidden(false);
}

void TableViewCellCustom::initCellFrame(qreal x)
{
    const QRectF frame = m_cellView->frame();
    m_cellView->setFrame(QRectF(x, frame.y(), frame.width(), frame.height()));
}

void TableViewCellCustom::cellViewMoveToX(qreal x)
{
    // With a menu 80 wide, x = -60 is used as it is and x = -100 gives (-100 - 80) / 2 = -90. At x
    // = -80 both rules give -80, so the content does not jump where the slowdown starts.
    const qreal w = m_menuViewSlideWidth;
    qreal target = x;
    if (x >= 0)
        target = 0; // the content never slides right
    else if (x < -w)
        target = (x - w) / 2; // past the menu it moves at half speed
    initCellFrame(target);
}

void TableViewCellCustom::cellReset(qreal distance)
{
    const qreal w = m_menuViewSlideWidth;
    bool open;
    // The test depends on where the pan began. With a correction width of 30, an open menu stays
    // open up to 30 to the right and closes beyond that. From any other position, including one
    // caught halfway, a distance of -20 closes and -21 opens.
    if (m_cellX <= -w)
        open = distance <= m_correctionWidth;
    else
        open = distance < -kOpenDistance;
    if (open)
        openMenu();
    else
        closeMenu();
}

void TableViewCellCustom::cellPanGes(const PanGesture &pan)
{
    if (m_menuViewSlideWidth <= 0)
        return;
    // This has to come before Began clears m_menuViewHidden, because setSelected() drops every
    // request while that flag is false.
    if (isSelected())
        setSelected(false, false);
    const qreal x = pan.location.x();
    switch (pan.state) {
    case PanGesture::State::Began: {
        // A finger on a sliding cell takes over from the animation.
        finishRunningMove();
        m_startX = x;
        // Read after the running move has ended, when the frame stands still. That move's
        // completion may also have marked the menu hidden, which the next line undoes.
        m_cellX = m_cellView->frame().x();
        setMenuViewHidden(false);
        if (TableViewCellCustomDelegate *d = delegate())
            d->tableMenuWillShowInCell(this);
        cellViewMoveToX(x + m_cellX - m_startX);
        break;
    }
    case PanGesture::State::Ended:
    // A cancelled pan settles like a finished one, from the last position the finger had, so the
    // content is not left halfway.
    case PanGesture::State::Cancelled:
        cellReset(x - m_startX);
        break;
    default:
        // The content keeps its distance from the finger: an open menu at -80, dragged from 200 to
        // 230, gives 230 - 80 - 200 = -50.
        cellViewMoveToX(x + m_cellX - m_startX);
        break;
    }
}

bool TableViewCellCustom::gestureRecognizerShouldBegin(const PanGesture &pan) const
{
    // A tie counts as vertical and leaves the drag to the table.
    return std::abs(pan.translation.x()) > std::abs(pan.translation.y());
}

void TableViewCellCustom::setMenuHiddenAnimatedCompletionHandler(bool hidden, bool, std::function<void()> handler)
{
    if (isSelected())
        setSelected(false, false);
    // A close still under way has not reached 0 and passes this test. It is then cut short, its
    // own completion runs, and a new close starts with this handler.
    if (!hidden || m_cellView->frame().x() == 0)
        return;
    closeMenu(std::move(handler));
}

void TableViewCellCustom::openMenu()
{
    animateCellViewToX(-m_menuViewSlideWidth, [this] {
        setMenuViewHidden(false);
        if (TableViewCellCustomDelegate *d = delegate())
            d->tableMenuDidShowInCell(this);
    });
}

void TableViewCellCustom::closeMenu(std::function<void()> then)
{
    animateCellViewToX(0, [this, then = std::move(then)] {
        // The flag is set before the delegate is called, so a selection made from there takes
        // effect. The delegate may also delete the cell, in which case the handler is skipped.
        setMenuViewHidden(true);
        const QPointer<TableViewCellCustom> self(this);
        if (TableViewCellCustomDelegate *d = delegate())
            d->tableMenuDidHideInCell(this);
        if (self && then)
            then();
    });
}

void TableViewCellCustom::animateCellViewToX(qreal x, std::function<void()> completion)
{
    // There is room for one move and one completion, so the earlier pair is finished before the
    // new one is stored.
    finishRunningMove();
    const QRectF frame = m_cellView->frame();
    const QRectF end(x, frame.y(), frame.width(), frame.height());
    const int ms = ui::Animation::duration(kAnimationMs);
    if (ms <= 0) {
        ui::Animation::animate(m_cellView, "frame", end, kAnimationMs, std::move(completion));
        return;
    }
    auto *animation = new QPropertyAnimation(m_cellView, "frame", m_cellView);
    animation->setDuration(ms);
    // No start value is set, so Qt begins at the frame as it stands, wherever the finger let go.
    animation->setEndValue(end);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    m_move = animation;
    m_moveCompletion = std::move(completion);
    connect(animation, &QPropertyAnimation::finished, this, [this, animation] {
        if (m_move != animation)
            return;
        // Both members are emptied before the completion runs, because it may start another move
        // that stores its own.
        m_move = nullptr;
        std::function<void()> done = std::move(m_moveCompletion);
        m_moveCompletion = {};
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TableViewCellCustom::finishRunningMove()
{
    QPropertyAnimation *animation = m_move.data();
    if (!animation)
        return;
    // Cleared before stop(), so that if stopping emits finished, the handler sees a different
    // m_move and does not run the completion too. The completion runs although the content may not
    // have arrived, so the delegate can hear of a menu shown or hidden while it is still on its
    // way.
    m_move = nullptr;
    animation->stop(); // deletes it; its completion runs here instead
    std::function<void()> done = std::move(m_moveCompletion);
    m_moveCompletion = {};
    if (done)
        done();
}

void TableViewCellCustom::setHighlighted(bool highlighted, bool animated)
{
    m_menuView->setHidden(false);
    // A request made while the menu is not hidden is dropped, not kept for later.
    if (m_menuViewHidden)
        ui::TableViewCell::setHighlighted(highlighted, animated);
}

void TableViewCellCustom::setSelected(bool selected, bool animated)
{
    m_menuView->setHidden(false);
    // This holds for deselecting as well: with the flag false, a selected cell stays selected.
    if (m_menuViewHidden)
        ui::TableViewCell::setSelected(selected, animated);
}

// The tracker calls these four methods before the pressed widget receives the event. The event
// belongs to Qt and must not be kept after the call.
void TableViewCellCustom::touchesBeganWithEvent(const QList<QPointF> &touches, QMouseEvent *event)
{
    if (TableViewCellCustomDelegate *d = delegate())
        d->tableViewCellTouchesBeganWithEvent(this, touches, event);
}

void TableViewCellCustom::touchesCancelledWithEvent(const QList<QPointF> &touches, QMouseEvent *event)
{
    if (TableViewCellCustomDelegate *d = delegate())
        d->tableViewCellTouchesCancelledWithEvent(this, touches, event);
}

void TableViewCellCustom::touchesEndedWithEvent(const QList<QPointF> &touches, QMouseEvent *event)
{
    if (TableViewCellCustomDelegate *d = delegate())
        d->tableViewCellTouchesEndedWithEvent(this, touches, event);
}

void TableViewCellCustom::touchesMovedWithEvent(const QList<QPointF> &touches, QMouseEvent *event)
{
    if (TableViewCellCustomDelegate *d = delegate())
        d->tableViewCellTouchesMovedWithEvent(this, touches, event);
}
