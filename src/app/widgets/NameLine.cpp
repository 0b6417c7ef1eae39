#include "app/widgets/NameLine.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>

qreal NameLine::width(const ui::Font &font, const QString &name, qreal room)
{
    return std::clamp(room, qreal(0), font.widthOfText(name));
}

qreal NameLine::place(ui::Label *label, const QString &name, const QPointF &origin, qreal height, qreal right)
{
    const qreal room = right - origin.x();
    // Only the head a line can show is measured: a name may be any length.
    const QString head = Function::textForLines(name, label->font(), std::max(room, qreal(1)), 1);
    const qreal w = width(label->font(), head, room);
    label->setFrame(QRectF(origin.x(), origin.y(), w, height));
    label->setText(head);
    return w;
}
