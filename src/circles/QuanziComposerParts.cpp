#include "circles/QuanziComposerParts.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"

namespace {

constexpr qreal kFollowFontSize = 14;
constexpr qreal kFollowBoxRoom = 24; // the check box and its two gaps of 4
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

qreal followBoxWidth(qreal titleWidth, bool withBox)
{
    return titleWidth + (withBox ? kFollowBoxRoom : kFollowTitleSlack);
}

void dressFollowBox(ui::Button *button, const QString &title, bool withBox)
{
    const ui::Font font = ui::Font::systemFontOfSize(kFollowFontSize);
    button->setTitleColorForState(Function::getColorForContent3());
    button->setTitleFont(font);
    button->setTitleForState(title);
    button->setImageForState(withBox ? ui::Image::named(QStringLiteral("icon_select_no")) : ui::Image());
    button->setTitleEdgeInsets(withBox ? ui::EdgeInsets{0, kFollowGap, 0, 0} : ui::EdgeInsets{});
    button->setImageEdgeInsets(withBox ? ui::EdgeInsets{0, 0, 0, kFollowGap} : ui::EdgeInsets{});
    const qreal width = followBoxWidth(ui::TextMetrics::sizeOfText(title, font).width(), withBox);
    button->setFrame(
        QRectF(Function::getScreenWidth() - width - kFollowRightMargin, 0, width, kMenuViewHeight));
}

} // namespace QuanziComposerParts
