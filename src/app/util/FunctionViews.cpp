// Views of Function: alerts, the title copy, and the find-or-create lookups
// that table cells fill their parts with.
#include "app/util/Function.h"

#include "app/widgets/RotationImageView.h"
#include "app/widgets/TapImageView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

namespace {

// The first view of kind T with the tag at or below `root`, in the order the
// platform's search by tag uses. A view of another kind with the same tag is
// passed over: handing it back as T would break the caller.
template <class T> T *findTagged(QWidget *root, int tag, bool testRoot)
{
    if (testRoot) {
        if (auto *view = qobject_cast<ui::View *>(root); view && view->tag() == tag) {
            if (auto *found = qobject_cast<T *>(view))
                return found;
        }
    }
    for (QObject *child : root->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        auto *view = qobject_cast<ui::View *>(widget);
        if (view && view->isDetachedFromTree())
            continue;
        if (view && view->tag() == tag) {
            if (auto *found = qobject_cast<T *>(view))
                return found;
        }
        if (T *found = findTagged<T>(widget, tag, false))
            return found;
    }
    return nullptr;
}

void addLast(QWidget *parent, ui::View *view)
{
    if (auto *parentView = qobject_cast<ui::View *>(parent)) {
        parentView->addSubview(view);
    } else {
        view->setParent(parent);
        view->show();
    }
}

template <class T, class Make> T *findOrCreate(QWidget *parent, int tag, Make make)
{
    if (!parent)
        return nullptr;
    if (T *found = findTagged<T>(parent, tag, true))
        return found;
    T *view = make();
    view->setTag(tag);
    addLast(parent, view);
    return view;
}

} // namespace

void Function::alert(const QString &text)
{
    auto *alert = new ui::AlertView(QStringLiteral("提示"), text, nullptr, QStringLiteral("确定"), QStringList());
    alert->show();
}

ui::Label *Function::createCopyNavTitle(const QString &text)
{
    const ui::Font font = ui::Font::systemFontOfSize(22);
    const float width = float(font.widthOfText(text));
    auto *label = new ui::Label(QRectF((getScreenWidth() - width) / 2, 0, width, 44));
    label->setFont(font);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

ui::View *Function::viewFindWithView(QWidget *parent, int tag)
{
    return findOrCreate<ui::View>(parent, tag, [] { return new ui::View(QRectF()); });
}

ui::Label *Function::labelFindWithView(QWidget *parent, int tag)
{
    return findOrCreate<ui::Label>(parent, tag, [] { return new ui::Label(QRectF()); });
}

ui::ImageView *Function::imageViewFindWithView(QWidget *parent, int tag)
{
    return findOrCreate<ui::ImageView>(parent, tag, [] { return new ui::ImageView(QRectF()); });
}

ui::Button *Function::buttonFindWithView(QWidget *parent, int tag)
{
    return buttonFindWithView(parent, tag, ui::ButtonType::Custom);
}

ui::Button *Function::buttonFindWithView(QWidget *parent, int tag, ui::ButtonType buttonType)
{
    return findOrCreate<ui::Button>(parent, tag, [buttonType] { return ui::Button::buttonWithType(buttonType); });
}

ui::ProgressView *Function::progressViewFindWithView(QWidget *parent, int tag)
{
    return findOrCreate<ui::ProgressView>(parent, tag, [] { return new ui::ProgressView(QRectF()); });
}

ui::Switch *Function::zjswitchFindWithView(QWidget *parent, int tag)
{
    if (!parent)
        return nullptr;
    // Whatever holds the tag goes; the parent itself is never taken out.
    if (ui::View *old = findTagged<ui::View>(parent, tag, false)) {
        old->removeFromSuperview();
        // Deleted later: the old switch may be the one whose change refills the cell.
        old->deleteLater();
    }
    auto *fresh = new ui::Switch(QRectF());
    fresh->setTag(tag);
    addLast(parent, fresh);
    return fresh;
}

RotationImageView *Function::rotationImageViewFindWithView(QWidget *parent, int tag, const QRectF &frame)
{
    return findOrCreate<RotationImageView>(parent, tag, [frame] { return new RotationImageView(frame); });
}

TapImageView *Function::tapImageViewFindWithView(QWidget *parent, int tag)
{
    return findOrCreate<TapImageView>(parent, tag, [] { return new TapImageView(QRectF()); });
}
