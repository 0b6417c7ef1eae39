#include "circles/QuanziComposerParts.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

#include <algorithm>

namespace {

constexpr qreal kFollowFontSize = 14;
constexpr qreal kFollowBoxRoom = 24; // the check box and the gap after it
constexpr qreal kFollowTitleSlack = 2;
constexpr qreal kFollowRightMargin = 10;
constexpr qreal kFollowGap = 4;

} // namespace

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

namespace {

// Title and mark of the box. The mark is drawn in the room the box's width
// leaves it beside the title (24 less the gap), whatever the picture's own
// size: a larger picture would take the title's room and cut the name off.
void dressFollowBox(ui::Button *button, const QString &title, bool withBox)
{
    button->setTitleColorForState(Function::getColorForContent3());
    button->setTitleFont(ui::Font::systemFontOfSize(kFollowFontSize));
    button->setTitleForState(title);
    const qreal titleWidth = ui::TextMetrics::sizeOfText(title, button->titleLabel()->font()).width();
    const qreal width = titleWidth + (withBox ? kFollowBoxRoom : kFollowTitleSlack);
    const qreal mark = kFollowBoxRoom - kFollowGap;
    const qreal markMargin = std::max<qreal>(0, (kMenuViewHeight - mark) / 2);
    button->setImageForState(withBox ? ui::Image::named(QStringLiteral("icon_select_no")) : ui::Image());
    // The image's room is as high as the mark (the kit fits a picture into
    // its room); the title's inset and the image's share the gap between them.
    button->setTitleEdgeInsets(withBox ? ui::EdgeInsets{0, kFollowGap, 0, 0} : ui::EdgeInsets{});
    button->setImageEdgeInsets(withBox ? ui::EdgeInsets{markMargin, 0, markMargin, kFollowGap} : ui::EdgeInsets{});
    button->setFrame(QRectF(Function::getScreenWidth() - width - kFollowRightMargin, 0, width, kMenuViewHeight));
}

} // namespace

ui::Button *addFollowBox(ui::View *menuView, const QString &username, bool followed, std::function<void()> onTap)
{
    auto *box = new ui::Button(ui::ButtonType::Custom);
    box->onTouchUpInside(std::move(onTap));
    menuView->addSubview(box);
    dressFollowBox(box, followed ? QStringLiteral("已关注%1").arg(username) : QStringLiteral("关注%1").arg(username),
                   !followed);
    return box;
}

void markFollowed(ui::Button *box)
{
    const QString title = box->titleForState(ui::ControlState::Normal);
    dressFollowBox(box, title.startsWith(QStringLiteral("已")) ? title : QStringLiteral("已") + title, false);
}

} // namespace QuanziComposerParts
