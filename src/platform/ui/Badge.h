// A badge: a red pill with a white number or word; the text "0" draws a
// small dot instead (the app's sign for "something new"), and an empty text
// hides the badge. It sizes itself around its centre when the text changes.
#pragma once

#include "Font.h"
#include "View.h"

namespace ui {

class Badge : public View
{
    Q_OBJECT
public:
    static constexpr qreal dotSize = 10;
    static constexpr qreal pillHeight = 18;

    explicit Badge(QWidget *parent = nullptr);
    ~Badge() override;

    QString badgeText() const { return m_text; }
    void setBadgeText(const QString &text);
    bool isDot() const { return m_text == QLatin1String("0"); }

    QColor badgeColor() const { return m_color; }
    void setBadgeColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    Font font() const { return m_font; }
    void setFont(const Font &font);

    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resizeAroundCentre();

    QString m_text;
    QColor m_color = QColor(0xff, 0x3b, 0x30);
    QColor m_textColor = Qt::white;
    Font m_font = Font::systemFontOfSize(13);
};

} // namespace ui
