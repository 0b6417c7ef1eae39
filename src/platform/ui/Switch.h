// An on/off switch in the phone's style: a pill track in the tint colour
// (off) or on-tint colour (on) with a round thumb, optional texts on the
// track. A tap toggles it and reports the change. A value set from code
// reports the change too, once, and only when the value really changes
// (screens rely on both halves of that).
#pragma once

#include "Font.h"
#include "View.h"

#include <functional>

namespace ui {

class Switch : public View
{
    Q_OBJECT
    Q_PROPERTY(qreal thumbPosition READ thumbPosition WRITE setThumbPosition)
public:
    explicit Switch(QWidget *parent = nullptr);
    explicit Switch(const QRectF &frame, QWidget *parent = nullptr);
    ~Switch() override;

    bool isOn() const { return m_on; }
    void setOn(bool on);
    void setOnAnimated(bool on, bool animated);

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor &color);
    QColor thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const QColor &color);
    // Texts drawn on the track beside the thumb (empty: none).
    void setOnText(const QString &text);
    void setOffText(const QString &text);
    QString onText() const { return m_onText; }
    QString offText() const { return m_offText; }
    Font textFont() const { return m_textFont; }
    void setTextFont(const Font &font);

    // Called on every change, from a tap or from code.
    void onValueChanged(std::function<void()> action);
    void onValueChanged(std::function<void(Switch *)> action);

    QSizeF sizeThatFits(const QSizeF &size) const override;

    qreal thumbPosition() const { return m_thumb; }
    void setThumbPosition(qreal position);

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changeTo(bool on, bool animated);

    bool m_on = false;
    qreal m_thumb = 0; // 0 off .. 1 on
    bool m_pressed = false;
    QColor m_tint = QColor(0xe5, 0xe5, 0xea);
    QColor m_onTint = QColor(0x4c, 0xd9, 0x64);
    QColor m_thumbTint = Qt::white;
    QString m_onText;
    QString m_offText;
    Font m_textFont = Font::systemFontOfSize(14);
    QList<std::function<void(Switch *)>> m_actions;
};

} // namespace ui
