// A pill-shaped progress bar with a text over it (the running plan's
// progress on the task home). Back to front: the track `twoView` with its
// label `twoLabel`, then the fill `oneView` with its label `oneLabel`. Both
// labels are as wide as the bar and show the same text; the fill clips its
// own, so the text reads across the fill and the track alike.
//
// setFrame() lays the parts out again and shows the fill at full width, so
// set the frame first and the progress after it.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

class ZDProgressView : public ui::View
{
    Q_OBJECT
public:
    explicit ZDProgressView(const QRectF &frame, QWidget *parent = nullptr);
    ~ZDProgressView() override;

    // The frame change, then zdFrame() with the new frame. (Hides
    // ui::View::setFrame: call it on a ZDProgressView.)
    void setFrame(const QRectF &frame);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Stored as given (not limited to 0..1); the fill is progress x width.
    float progress() const { return m_progress; }
    void setProgress(float progress);

    ui::Font textFont() const { return m_textFont; }
    void setTextFont(const ui::Font &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    // Track colour.
    QColor noColor() const { return m_noColor; }
    void setNoColor(const QColor &color);
    // Fill colour, also the border's.
    QColor prsColor() const { return m_prsColor; }
    void setPrsColor(const QColor &color);
    int borderWidthValue() const { return m_borderWidth; }
    void setBorderWidth(int width);

    ui::View *oneView() const { return m_oneView; }
    ui::Label *oneLabel() const { return m_oneLabel; }
    ui::View *twoView() const { return m_twoView; }
    ui::Label *twoLabel() const { return m_twoLabel; }

private:
    void zdInit();
    void zdFrame(const QRectF &frame);

    ui::View *m_oneView = nullptr;
    ui::Label *m_oneLabel = nullptr;
    ui::View *m_twoView = nullptr;
    ui::Label *m_twoLabel = nullptr;

    QString m_text;
    float m_progress = 0;
    ui::Font m_textFont;
    QColor m_textColor;
    QColor m_noColor = Qt::transparent;
    QColor m_prsColor = Qt::transparent;
    int m_borderWidth = 0;
};
