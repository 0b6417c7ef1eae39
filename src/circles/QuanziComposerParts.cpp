#include "circles/QuanziComposerParts.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextView.h"

namespace QuanziComposerParts {

bool insertPicked(ui::TextView *textView, const PickedList &list, const QString &format)
{
    if (!list || list->isEmpty())
        return false;
    textView->becomeFirstResponder();
    const QString insertion = format.arg(list->first());
    const QString text = textView->text();
    const int cursor = qBound(0, textView->selectedRange().location, int(text.size()));
    textView->setText(text.left(cursor) + insertion + text.mid(cursor));
    textView->setSelectedRange({cursor + int(insertion.size()), 0});
    textView->becomeFirstResponder();
    list->clear();
    return true;
}

ui::View *makeMenuView(ui::View *parent, qreal y, qreal width, std::function<void()> tapOnEmptyArea)
{
    auto *menu = new ui::View(QRectF(0, y, width, kMenuViewHeight), parent);
    menu->setBackgroundColor(Function::getColorForBarBg());
    auto *background = new ui::Button(QRectF(0, 0, width, kMenuViewHeight), menu);
    background->onTouchUpInside(std::move(tapOnEmptyArea));
    auto *line = new ui::View(QRectF(0, 0, width, ui::View::hairline()), menu);
    line->setBackgroundColor(Function::getColorForLine());
    return menu;
}

ui::Button *addMenuButton(ui::View *menuView, qreal x, const QString &imageName, std::function<void()> action)
{
    auto *button = new ui::Button(QRectF(x, 0, kMenuViewHeight, kMenuViewHeight), menuView);
    button->setImageForState(ui::Image::named(imageName));
    button->onTouchUpInside(std::move(action));
    return button;
}

} // namespace QuanziComposerParts
