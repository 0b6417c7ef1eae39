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

namespace bbsrow {

constexpr int kThumbnailTagBase = 5000;
constexpr qreal kTextFont = 14;

// The height a forum text takes in the rows' text labels at a width.
qreal textHeight(const QString &text, qreal width);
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

} // namespace bbsrow
