// A text label: text in a font and colour, alignment, a number of lines
// (0: any), line break and truncation, a shadow, and coloured or bold runs.
// The text is centred vertically in the bounds, like the phone's label.
// Like the phone's label it ignores touches unless interaction is enabled.
#pragma once

#include "Font.h"
#include "TextMetrics.h"
#include "View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Center, Top, Bottom };

class Label : public View
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QRectF &frame, QWidget *parent = nullptr);
    ~Label() override;

    QString text() const { return m_text; }
    // Plain text: drops any runs set before.
    void setText(const QString &text);
    // Text with runs of their own colour or font.
    void setAttributedText(const QString &text, const QList<TextAttribute> &attributes);
    QList<TextAttribute> attributes() const { return m_attributes; }

    Font font() const { return m_font; }
    void setFont(const Font &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    VerticalAlignment verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(VerticalAlignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QSizeF &offset);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The size the text needs within `size` (a width of 0 or less is
    // unlimited), as many lines as numberOfLines allows; so sizeToFit()
    // gives one line its text's width, and several lines the height they
    // need at the current width.
    QSizeF sizeThatFits(const QSizeF &size) const override;
    // True when the last drawn layout left text out.
    bool isTruncated();
    // The text as drawn in the bounds: what fits, ending in "…" when cut.
    QString visibleText();
    // The index of the character drawn under a point of the label; -1 when
    // there is none (used to find the tapped run of a text).
    int characterIndexAtPoint(const QPointF &point);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();
    // Lays the text out in the bounds; the y of its first line.
    qreal layoutTextTop();
    void configure(TextBlock &block) const;

    QString m_text;
    QList<TextAttribute> m_attributes;
    Font m_font = Font::systemFontOfSize(17);
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    VerticalAlignment m_verticalAlignment = VerticalAlignment::Center;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncatingTail;
    QColor m_shadowColor;
    QSizeF m_shadowOffset = QSizeF(0, -1);
    bool m_enabled = true;
    TextBlock m_block;
};

} // namespace ui
