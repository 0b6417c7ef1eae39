// A multi-line text editor (or, not editable, a scrolling text): text, font,
// colour, alignment, editable, the selection, and the delegate's say over
// each edit (range and replacement; a line break is a replacement "\n").
// Starting to edit shows the keyboard (ui::Keyboard).
#pragma once

#include "Font.h"
#include "Keyboard.h"
#include "Label.h"
#include "View.h"

#include <memory>

class QTextEdit;
class QInputMethodEvent;
class QKeyEvent;
class QShowEvent;

namespace ui {

class TextView;

class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView *) { return true; }
    virtual void textViewDidBeginEditing(TextView *) { }
    virtual bool textViewShouldEndEditing(TextView *) { return true; }
    virtual void textViewDidEndEditing(TextView *) { }
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView *, const Range &, const QString &)
    {
        return true;
    }
    virtual void textViewDidChange(TextView *) { }
    virtual void textViewDidChangeSelection(TextView *) { }
};

class TextView : public View
{
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);
    explicit TextView(const QRectF &frame, QWidget *parent = nullptr);
    ~TextView() override;

    QString text() const;
    // Set from code: no delegate call.
    void setText(const QString &text);
    Font font() const { return m_font; }
    void setFont(const Font &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);

    Range selectedRange() const;
    void setSelectedRange(const Range &range);

    TextViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate *delegate) { m_delegate = delegate; }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    // Puts text in at the selection as typing would (through the delegate).
    bool insertText(const QString &text);
    // Puts text in place of `range` as typing would (through the delegate).
    bool replaceRangeWithText(const Range &range, const QString &text);

    // Height of the whole text laid out at the view's width, margins included.
    qreal contentHeight() const;
    QSizeF sizeThatFits(const QSizeF &size) const override;

    QTextEdit *textEdit() const { return m_edit; }
    void layoutSubviews() override;

signals:
    void textDidChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void applyInsets();
    void scrollToTop();
    class Input;

    bool applyEdit(const Range &range, const QString &replacement);
    void updatePalette();

    QTextEdit *m_edit = nullptr;
    TextViewDelegate *m_delegate = nullptr;
    Font m_font = Font::systemFontOfSize(12);
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_editable = true;
    bool m_scrollEnabled = true;
    bool m_shown = false;
    // Routes the editor's keys, input and focus through the delegate.
    std::unique_ptr<Input> m_input;
};

} // namespace ui
