#include "ShownText.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QAbstractButton>

namespace jt {

namespace {

QWidget *topmostIn(QWidget *parent, const QPoint &local)
{
    const QObjectList children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *child = qobject_cast<QWidget *>(*it);
        if (!child || !child->isVisible() || child->isWindow() || !child->geometry().contains(local))
            continue;
        return topmostIn(child, local - child->pos());
    }
    return parent;
}

bool related(QWidget *a, QWidget *b)
{
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

// Hides what lies under it: a view filled with an opaque colour, or a
// picture. A clear view, a dimming layer or a title-less button lets the
// eye through.
bool isOpaque(QWidget *w)
{
    if (qobject_cast<ui::NavigationBar *>(w) || qobject_cast<ui::TabBar *>(w))
        return true;
    if (auto *image = qobject_cast<ui::ImageView *>(w))
        return !image->image().isNull() && image->alpha() >= 1;
    if (auto *view = qobject_cast<ui::View *>(w))
        return view->backgroundColor().alpha() == 255 && view->alpha() >= 1;
    return false;
}

// Whether `target` is seen at `local` of `parent`: walks what is painted
// there from the top down and stops at the first opaque thing.
enum class Sight { Seen, Hidden, NotHere };
Sight sightIn(QWidget *parent, const QPoint &local, QWidget *target)
{
    const QObjectList children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *child = qobject_cast<QWidget *>(*it);
        if (!child || !child->isVisible() || child->isWindow() || !child->geometry().contains(local))
            continue;
        if (child == target || child->isAncestorOf(target)) {
            if (child == target)
                return Sight::Seen;
            const Sight inside = sightIn(child, local - child->pos(), target);
            if (inside != Sight::NotHere)
                return inside;
            continue;
        }
        if (target->isAncestorOf(child))
            return Sight::Seen;
        const Sight inside = sightIn(child, local - child->pos(), target);
        if (inside != Sight::NotHere)
            return inside;
        if (isOpaque(child))
            return Sight::Hidden;
    }
    return parent == target ? Sight::Seen : Sight::NotHere;
}

// Adds the text if its centre is seen.
void add(QList<ShownText> &out, QWidget *window, QWidget *widget, const QString &text, const QRect &local,
         const QFont &font, ui::Label *label = nullptr, bool placeholder = false)
{
    if (text.trimmed().isEmpty())
        return;
    const QRect shown = clippedRect(widget, local);
    if (shown.isEmpty() || !isSeen(window, widget, shown.center()))
        return;
    out.append({widget, text, shown, font, label, placeholder});
}

} // namespace

QRect clippedRect(QWidget *widget, const QRect &rect)
{
    if (!widget || !widget->isVisible())
        return {};
    QRect r = rect.intersected(widget->rect());
    for (QWidget *w = widget; !w->isWindow() && !r.isEmpty(); w = w->parentWidget()) {
        r.translate(w->pos());
        r = r.intersected(w->parentWidget()->rect());
    }
    return r;
}

QWidget *topmostAt(QWidget *window, const QPoint &point)
{
    return window->rect().contains(point) ? topmostIn(window, point) : nullptr;
}

bool isSeen(QWidget *window, QWidget *widget, const QPoint &point)
{
    return window->rect().contains(point) && sightIn(window, point, widget) == Sight::Seen;
}

bool isOnTop(QWidget *window, QWidget *widget, const QPoint &point)
{
    QWidget *top = topmostAt(window, point);
    return top && related(top, widget);
}

bool takesTapAt(QWidget *window, QWidget *widget, const QPoint &point)
{
    QWidget *target = window->rect().contains(point) ? window->childAt(point) : nullptr;
    if (!target)
        target = window;
    if (related(target, widget))
        return true;
    // A clear button laid over the text by the same view (a row's
    // whole-width button, a tip closed by a tap anywhere on it) takes the tap
    // the text invites; one from another layer (a tip over the list) does not.
    const bool button = qobject_cast<QAbstractButton *>(target) || qobject_cast<ui::Button *>(target);
    return button && target->parentWidget() && target->parentWidget()->isAncestorOf(widget);
}

QList<ShownText> shownTexts(QWidget *window)
{
    QList<ShownText> out;
    if (!window)
        return out;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // In the window's native window (the app's is held in the launch
        // window's), not in a dialog of its own.
        if (!w->isVisible() || w->window() != window->window())
            continue;
        if (auto *label = qobject_cast<ui::Label *>(w)) {
            add(out, window, w, label->text(), w->rect(), label->font().qfont(), label);
        } else if (auto *button = qobject_cast<ui::Button *>(w)) {
            add(out, window, w, button->currentTitle(), w->rect(), button->titleLabel()->font().qfont());
        } else if (auto *segments = qobject_cast<ui::SegmentedControl *>(w)) {
            for (int i = 0; i < segments->numberOfSegments(); ++i)
                add(out, window, w, segments->titleForSegmentAtIndex(i),
                    segments->rectForSegmentAtIndex(i).toAlignedRect(), segments->font().qfont());
        } else if (auto *tabBar = qobject_cast<ui::TabBar *>(w)) {
            const QList<ui::TabBarItem *> items = tabBar->items();
            for (int i = 0; i < items.size(); ++i)
                add(out, window, w, items.at(i)->title(), tabBar->itemRect(i).toAlignedRect(), tabBar->font());
        } else if (auto *bar = qobject_cast<ui::NavigationBar *>(w)) {
            add(out, window, w, bar->displayedTitle(), w->rect(), bar->titleFont());
        } else if (auto *field = qobject_cast<ui::TextField *>(w)) {
            const bool empty = field->text().isEmpty();
            add(out, window, w, empty ? field->placeholder() : field->text(), w->rect(), w->font(), nullptr, empty);
        } else if (auto *textView = qobject_cast<ui::TextView *>(w)) {
            add(out, window, w, textView->text(), w->rect(), w->font());
        } else if (auto *hud = qobject_cast<ui::ProgressHud *>(w)) {
            add(out, window, w, hud->labelText(), w->rect(), w->font());
            add(out, window, w, hud->detailsLabelText(), w->rect(), w->font());
        } else if (auto *plain = qobject_cast<QAbstractButton *>(w)) {
            add(out, window, w, plain->text(), w->rect(), plain->font());
        }
    }
    return out;
}

} // namespace jt
