// What the forum's rows share: text measuring that matches their labels, the
// photo grid, floor labels by row position, the time and source lines and
// the console notes of tapped links.
#pragma once

#include "app/records/QuanziImage.h"
#include "app/widgets/EmojiLabel.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

#include <functional>

class UserBase;
namespace ui {
class Button;
}

namespace bbsrow {

constexpr int kThumbnailTagBase = 5000;
constexpr qreal kTextFont = 14;

// The height a forum text takes in the rows' text labels at a width, and the
// head of it they show (the whole of any but a huge text).
qreal textHeight(const QString &text, qreal width);
QString shownText(const QString &text, qreal width);
// The rows' text label: 14-point, any number of lines, links found.
EmojiLabel *makeTextLabel(QWidget *parent, EmojiLabelDelegate *delegate);
ui::Label *makeLabel(QWidget *parent, qreal fontSize, const QColor &color,
                     ui::TextAlignment alignment = ui::TextAlignment::Left);
ui::View *makeLine(QWidget *parent, const QColor &color);

// 0 without photos, 150 for one, rows of three 70-point squares otherwise.
qreal photoGridHeight(int count);
// Refills the grid with one thumbnail per photo (tag 5000 + index), each
// reporting to `delegate` with `owner` as its identifier.
void layoutPhotoGrid(ui::View *grid, const QList<QuanziImage> &images, TapImageViewDelegate *delegate, QObject *owner);

// "楼主", "沙发", "板凳", then "N楼": the row's position, whatever the order.
QString floorLabel(int row);
// "刚刚", "5分钟前"... from a JSON date text.
QString timeText(const QString &datetime);
// "来自：iPhone"
QString sourceText(int from);
// Fills the source label beside the time, widened so "Android" is not cut.
void setSourceText(ui::Label *label, int from);

// An @name without its at signs, or empty for other kinds; the other kinds
// only leave a console note (never a phone number or an address).
QString atNameOrNote(const QString &link, EmojiLinkType type);

// What every post row opens with in its white panel: the avatar, the name,
// the floor label (floors and the subject only), the time and source, the
// text, the photo grid and the panel's top and bottom lines. The rows differ
// only in what they add below the grid.
class PostHead
{
public:
    // Makes the parts in `panel`; taps on the avatar go to `onFace`.
    void build(ui::View *panel, bool withFloorLabel, EmojiLabelDelegate *links,
               std::function<void(ui::Button *)> onFace);
    // Keeps the lines above parts a row adds after the head.
    void raiseLines();
    // Lays the parts out for one post in the panel's current frame; `row`
    // names the floor.
    void fill(const UserBase &author, int row, const QString &datetime, int from, const QString &content,
              const QList<QuanziImage> &images, TapImageViewDelegate *photos, QObject *owner);

    QPointer<ui::View> panel;
    QPointer<ui::Button> face;
    QPointer<ui::Label> name, floor, time, source;
    QPointer<EmojiLabel> text;
    QPointer<ui::View> grid, topLine, bottomLine;
};

} // namespace bbsrow
