#include "TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <cmath>

namespace ui {

namespace {
// The phone's text container: 8 points above and below, 5 at the sides.
constexpr qreal kInsetV = 8;
constexpr qreal kInsetH = 5;
} // namespace

TextView::TextView(QWidget *parent) : View(parent)
{
    m_edit = new QTextEdit(this);
    m_edit->setAcceptRichText(false);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu); // every edit goes through the delegate
    m_edit->setAcceptDrops(false);
    m_edit->setUndoRedoEnabled(false);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
    m_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_edit->document()->setDocumentMargin(0);
    QTextFrameFormat frame = m_edit->document()->rootFrame()->frameFormat();
    frame.setTopMargin(kInsetV);
    frame.setBottomMargin(kInsetV);
    frame.setLeftMargin(kInsetH);
    frame.setRightMargin(kInsetH);
    m_edit->document()->rootFrame()->setFrameFormat(frame);
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
    m_edit->setFont(m_font.qfont());
    m_edit->document()->setDefaultFont(m_font.qfont());
    // Only a tap (or code) starts editing: a window being shown or
    // activated never focuses a field by itself, as on the phone.
    m_edit->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::ClickFocus);
    updatePalette();
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_delegate && m_editing)
            m_delegate->textViewDidChangeSelection(this);
    });
}

TextView::TextView(const QRectF &frame, QWidget *parent) : TextView(parent)
{
    setFrame(frame);
}

TextView::~TextView()
{
    if (m_editing)
        Keyboard::instance()->editorDidEnd(this);
}

QString TextView::text() const
{
    return m_edit->toPlainText();
}

void TextView::setText(const QString &text)
{
    m_edit->setPlainText(text);
    m_edit->moveCursor(QTextCursor::End);
    setTextAlignment(m_alignment);
}

void TextView::setFont(const Font &font)
{
    m_font = font;
    m_edit->setFont(font.qfont());
    m_edit->document()->setDefaultFont(font.qfont());
}

void TextView::setTextColor(const QColor &color)
{
    m_textColor = color;
    updatePalette();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(alignment == TextAlignment::Center  ? Qt::AlignHCenter
                        : alignment == TextAlignment::Right ? Qt::AlignRight
                                                            : Qt::AlignLeft);
    m_edit->document()->setDefaultTextOption(option);
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    m_edit->setReadOnly(!editable);
    m_edit->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    if (!editable && m_editing)
        resignFirstResponder();
}

void TextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_edit->verticalScrollBar()->setEnabled(enabled);
}

void TextView::updatePalette()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, m_textColor);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xff, 0x55));
    palette.setColor(QPalette::HighlightedText, m_textColor);
    m_edit->setPalette(palette);
    m_edit->viewport()->setAutoFillBackground(false);
}

Range TextView::selectedRange() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return Range{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void TextView::setSelectedRange(const Range &range)
{
    const int size = int(text().size());
    const int start = std::clamp(range.location, 0, size);
    const int end = std::clamp(range.end(), start, size);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

bool TextView::becomeFirstResponder()
{
    if (m_editing)
        return true;
    if (!m_editable || !isEnabled())
        return false;
    if (m_delegate && !m_delegate->textViewShouldBeginEditing(this))
        return false;
    View *previous = Keyboard::instance()->firstResponder();
    if (previous && previous != this && !previous->resignFirstResponder())
        return false;
    m_editing = true;
    if (!m_edit->hasFocus()) {
        m_changingFocus = true;
        m_edit->setFocus(Qt::OtherFocusReason);
        m_changingFocus = false;
    }
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
    Keyboard::instance()->editorDidBegin(this);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!m_editing)
        return true;
    if (m_delegate && !m_delegate->textViewShouldEndEditing(this))
        return false;
    m_editing = false;
    if (m_edit->hasFocus()) {
        m_changingFocus = true;
        m_edit->clearFocus();
        m_changingFocus = false;
    }
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
    Keyboard::instance()->editorDidEnd(this);
    return true;
}

bool TextView::insertText(const QString &typed)
{
    if (!m_editing && !becomeFirstResponder())
        return false;
    return applyEdit(selectedRange(), typed);
}

bool TextView::applyEdit(const Range &range, const QString &replacement)
{
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRangeReplacementText(this, range, replacement))
        return false;
    // The delegate may have ended editing or changed the text itself.
    const int size = int(text().size());
    const int start = std::clamp(range.location, 0, size);
    const int end = std::clamp(range.end(), start, size);
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
    if (m_delegate)
        m_delegate->textViewDidChange(this);
    emit textDidChange();
    return true;
}

bool TextView::handleKey(QKeyEvent *event)
{
    if (!m_editable)
        return false;
    Range range;
    QString replacement;
    bool handled = false;
    const QTextCursor cursor = m_edit->textCursor();
    if (!Keyboard::editForKey(event, text(), cursor.anchor(), cursor.position(), true, &range, &replacement, &handled))
        return handled;
    if (!m_editing && !becomeFirstResponder())
        return true;
    if (event->matches(QKeySequence::Cut))
        QGuiApplication::clipboard()->setText(text().mid(range.location, range.length));
    applyEdit(range, replacement);
    return true;
}

bool TextView::handleInputMethod(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!m_editable || (commit.isEmpty() && event->replacementLength() == 0))
        return false;
    if (!m_editing && !becomeFirstResponder())
        return true;
    Range range = selectedRange();
    if (event->replacementLength() > 0)
        range = Range{m_edit->textCursor().position() + event->replacementStart(), event->replacementLength()};
    applyEdit(range, commit);
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    m_forwarding = true;
    QCoreApplication::sendEvent(m_edit, &rest);
    m_forwarding = false;
    return true;
}

bool TextView::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched != m_edit && watched != m_edit->viewport()) || m_forwarding)
        return View::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!handleKey(static_cast<QKeyEvent *>(event))) {
            // The editor's own keys (moving the cursor, copying); what it
            // leaves goes on up from here, not through us a second time.
            m_forwarding = true;
            QCoreApplication::sendEvent(m_edit, event);
            m_forwarding = false;
        }
        return true;
    case QEvent::InputMethod:
        return handleInputMethod(static_cast<QInputMethodEvent *>(event));
    case QEvent::FocusIn:
        if (!m_changingFocus && !m_editing && m_editable) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            const bool byUser = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
            if (!byUser || !becomeFirstResponder())
                QMetaObject::invokeMethod(m_edit, [edit = m_edit] { edit->clearFocus(); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!m_changingFocus && m_editing && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            resignFirstResponder();
        break;
    }
    default:
        break;
    }
    return View::eventFilter(watched, event);
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    // A key the editor did not take comes back up to us: let it go on up.
    if (m_forwarding) {
        event->ignore();
        return;
    }
    if (handleKey(event))
        return;
    m_forwarding = true;
    QCoreApplication::sendEvent(m_edit, event);
    m_forwarding = false;
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_forwarding) {
        event->ignore();
        return;
    }
    if (handleInputMethod(event))
        return;
    m_forwarding = true;
    QCoreApplication::sendEvent(m_edit, event);
    m_forwarding = false;
}

qreal TextView::contentHeight() const
{
    QTextDocument *document = m_edit->document();
    document->setTextWidth(std::max<qreal>(1, m_edit->viewport()->width()));
    return document->documentLayout()->documentSize().height();
}

QSizeF TextView::sizeThatFits(const QSizeF &size) const
{
    QTextDocument copy;
    copy.setDefaultFont(m_font.qfont());
    copy.setDocumentMargin(0);
    QTextFrameFormat frame = copy.rootFrame()->frameFormat();
    frame.setTopMargin(kInsetV);
    frame.setBottomMargin(kInsetV);
    frame.setLeftMargin(kInsetH);
    frame.setRightMargin(kInsetH);
    copy.rootFrame()->setFrameFormat(frame);
    QTextOption option = copy.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy.setDefaultTextOption(option);
    copy.setPlainText(text());
    const qreal width = size.width() > 0 ? size.width() : frame.leftMargin() + frame.rightMargin() + 10000;
    copy.setTextWidth(width);
    return QSizeF(size.width() > 0 ? size.width() : copy.idealWidth(), std::ceil(copy.size().height()));
}

void TextView::layoutSubviews()
{
    m_edit->setGeometry(rect());
}

} // namespace ui
