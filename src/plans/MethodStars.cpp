/*
 * Draws a rating as a row of three stars inside a tagged group view, and reads the number of lit
 * ones back. The two directions meet in the star tags and the "lit" property, so both must change
 * together.
 */
#include "plans/MethodStars.h"

#include "app/util/Function.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace {

const QString kLit = QStringLiteral("renwu_xing");
const QString kGrey = QStringLiteral("renwu_xinghui");

QSizeF starSize()
{
    return ui::Image::named(kLit).size();
}

} // namespace

namespace MethodStars {

qreal groupWidth()
{
    // Three stars and two gaps of 3: with stars 12 wide they start at 0, 15 and 30 and end at 42.
    return 3 * starSize().width() + 6;
}

qreal starHeight()
{
    return starSize().height();
}

ui::View *fill(QWidget *parent, int groupTag, const QPointF &origin, int rating)
{
    const QSizeF star = starSize();
    ui::View *group = Function::viewFindWithView(parent, groupTag);
    group->setFrame(QRectF(origin, QSizeF(groupWidth(), star.height())));
    group->setBackgroundColor(Qt::transparent);
    for (int i = 0; i < 3; ++i) {
        // The stars take the three tags after the group's own, so callers must leave those free.
        ui::ImageView *image = Function::imageViewFindWithView(group, groupTag + 1 + i);
        image->setFrame(QRectF(QPointF(i * (star.width() + 3), 0), star));
        // A rating of 2 lights the first two; 0 or less lights none, 3 or more all.
        image->setImage(ui::Image::named(i < rating ? kLit : kGrey));
        image->setProperty("lit", i < rating);
    }
    return group;
}

int litCount(const ui::View *group)
{
    int lit = 0;
    for (int i = 1; i <= 3; ++i)
        if (const QWidget *star = group->viewWithTag(group->tag() + i); star && star->property("lit").toBool())
            ++lit;
    return lit;
}

} // namespace MethodStars
