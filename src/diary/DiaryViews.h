// The view pieces the diary's screens share: plain labels and hairlines, the
// slimming-index stars, the food and sport summary (picture, name, energy)
// and the catalogue row of a food or a sport.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class QWidget;
class Food;
class Sport;
namespace ui {
class Label;
class View;
class ImageView;
class ScrollView;
enum class TextAlignment;
} // namespace ui

namespace diaryview {

// Tags of a catalogue row's parts (inside the cell's content view).
enum RowTag {
    ContainerTag = 10,
    PictureTag = 11,
    NameTag = 12,
    EnergyTag = 13,
    UnitTag = 14,
    StarBarTag = 15,
    FirstStarTag = 16, // 16 to 20
    ArrowTag = 21,
    LineTag = 22,
};
// The sport row has no stars: its arrow and line come right after the unit.
enum SportRowTag { SportArrowTag = 15, SportLineTag = 16 };

constexpr qreal kRowHeight = 60;

// The diary's own colours, named once (the theme's are in Function).

ui::Label *label(const QRectF &frame, qreal fontSize, const QColor &color, ui::TextAlignment alignment,
                 QWidget *parent);
// A hairline in the theme's line colour.
ui::View *line(const QRectF &frame, QWidget *parent);
// Width of a text on one line in the system font of that size.
qreal textWidth(const QString &text, qreal fontSize);

// The five stars of a slimming index in `bar` (found or made by tag
// FirstStarTag + i); the bar is sized to hold them.
void fillStars(ui::View *bar, int litStars);

// The summary bar's contents (picture, name, energy with its unit text) at
// the top of `parent`, for a header or a row; returns the energy width.
// Parts are found or made by the row tags so a reused row refills them.
qreal fillSummary(QWidget *parent, const QString &image, const QString &title, const QString &energy,
                  const QString &unit);

// The page scroll view of a record editor (0, y, width, height): clear, no
// indicators, always bouncing.
ui::ScrollView *pageScrollView(const QRectF &frame, QWidget *parent);
// An edit screen's two rows in `page`: the amount row (the title on the
// left, the returned summary label on the right) and the delete row.
ui::Label *editRows(QWidget *page, qreal width, const QString &title, std::function<void()> onDelete);
// The header's favourite button image.
QString favouriteImageName(bool favourite);

// The row of a food in a catalogue list (60 high): summary, stars, arrow, line.
void fillFoodRow(QWidget *content, const Food &food);
// The row of a sport: summary with the burn per minute at `kg`, arrow, line.
void fillSportRow(QWidget *content, const Sport &sport, float kg);

} // namespace diaryview
