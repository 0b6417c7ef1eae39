#include "PageLayoutStepper.h"

#include "PageBound.h"
#include "TextWeight.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTimerEvent>

#include <algorithm>

namespace ui {

PageLayoutStepper::PageLayoutStepper(QObject *parent)
    : QObject(parent), m_turn("page layout step", [this] {
          const QPointer<PageLayoutStepper> self(this);
          if (step() && self)
              resume();
      })
{ }

PageLayoutStepper::~PageLayoutStepper()
{
    stop();
}

void PageLayoutStepper::start(QTextDocument *document)
{
    stop();
    if (!document)
        return;
    watch(document);
    restart();
}

void PageLayoutStepper::watch(QTextDocument *document)
{
    m_document = document;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    layout->installEventFilter(this);
    // Qt reports the laid-out size from inside its layout: read it a turn
    // later, unless the document was left meanwhile.
    const int generation = ++m_generation;
    connect(
        layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this, generation](const QSizeF &size) {
            if (generation != m_generation || !m_document)
                return;
            m_shownSize = size;
            emit grew();
        },
        Qt::QueuedConnection);
}

void PageLayoutStepper::restart()
{
    if (!m_document)
        return;
    m_reached = 0;
    m_shownSize = QSizeF();
    m_complete = false;
    step();
    resume();
}

void PageLayoutStepper::stop()
{
    m_turn.cancel();
    if (m_document) {
        QAbstractTextDocumentLayout *layout = m_document->documentLayout();
        layout->removeEventFilter(this);
        disconnect(layout, nullptr, this, nullptr);
    }
    m_document = nullptr;
    ++m_generation;
    m_reached = 0;
    m_complete = true;
}

void PageLayoutStepper::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    if (held)
        m_turn.cancel();
    else
        resume();
}

void PageLayoutStepper::resume()
{
    if (m_document && !m_complete && !m_held)
        m_turn.ask();
}

namespace {

// The outermost table `block` is in, or none.
const QTextTable *outermostTable(const QTextDocument &document, const QTextBlock &block)
{
    const QTextTable *outermost = nullptr;
    for (const QTextFrame *frame = document.frameAt(block.position()); frame; frame = frame->parentFrame())
        if (const auto *table = qobject_cast<const QTextTable *>(frame))
            outermost = table;
    return outermost;
}

} // namespace

bool PageLayoutStepper::step()
{
    // A null page size lays nothing out: nothing to step through yet.
    if (!m_document || m_complete || m_document->pageSize().isNull())
        return false;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    // The blocks after what is laid out, up to the step's weight: the last
    // one shown, outside any table, marks it (a hidden block is never laid
    // out). A block follows every table.
    QTextBlock block = m_document->findBlock(m_reached);
    QTextBlock marker;
    qint64 weight = 0;
    while (block.isValid() && !(marker.isValid() && weight >= kStepCharacters)) {
        if (const QTextTable *table = outermostTable(*m_document, block)) {
            weight += PageBound::weightOf(*table);
            block = m_document->findBlock(table->lastPosition() + 1);
            continue;
        }
        weight += TextWeight::of(block.text()) + 1;
        if (block.isVisible())
            marker = block;
        block = block.next();
    }
    if (marker.isValid()) {
        layout->blockBoundingRect(marker); // lays out to the block's end
        m_reached = marker.position() + marker.length();
    }
    // Qt is done once the last block is laid out (what follows a hidden
    // last block costs nothing).
    if (!block.isValid()) {
        layout->documentSize();
        m_complete = true;
    }
    const QPointer<PageLayoutStepper> self(this);
    emit grew();
    if (self && m_complete)
        emit completed();
    return true;
}

void PageLayoutStepper::keepAhead(qreal y)
{
    if (!m_complete && laidOutHeight() < y)
        step();
}

void PageLayoutStepper::reach(qreal y)
{
    while (!m_complete && laidOutHeight() < y && step()) { }
}

qreal PageLayoutStepper::laidOutHeight() const
{
    if (!m_document)
        return 0;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    if (m_complete)
        return layout->documentSize().height();
    // The bottom of the last block shown that a step laid out to its end:
    // Qt stopped at or below it, so asking costs no layout.
    QTextBlock block = m_document->findBlock(std::max(0, m_reached - 1));
    while (block.isValid() && !block.isVisible())
        block = block.previous();
    return block.isValid() ? layout->blockBoundingRect(block).bottom() : 0;
}

int PageLayoutStepper::laidOutPosition() const
{
    if (!m_document)
        return 0;
    return m_complete ? m_document->characterCount() : m_reached;
}

qreal PageLayoutStepper::laidOutWidth() const
{
    if (!m_document)
        return 0;
    if (m_complete)
        return m_document->documentLayout()->documentSize().width();
    return std::max<qreal>(0, m_shownSize.width());
}

bool PageLayoutStepper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Timer || !m_document || watched != m_document->documentLayout())
        return false;
    // Qt's layout has two timers: its lazy steps (10 ms apart), kept out
    // here, and its report of the size laid out (at once), let through.
    const int id = static_cast<QTimerEvent *>(event)->timerId();
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(watched->thread());
    if (!dispatcher)
        return false;
    const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(watched);
    return std::any_of(timers.cbegin(), timers.cend(), [id](const QAbstractEventDispatcher::TimerInfo &t) {
        return t.timerId == id && t.interval > 0;
    });
}

} // namespace ui
