// The pieces the forum home and the board management page draw alike: a
// group's title header and a board's card (picture, name, description, line).
#pragma once

#include <QString>

class BBSCategory;
class QWidget;

namespace ui {
class View;
}

namespace BBSBoardKit {

constexpr qreal kSectionHeight = 36;
constexpr qreal kCellHeight = 70;

// A screen-wide header in the screen colour with the group's title.
QWidget *groupHeader(const QString &title);
// Fills the card (tag 10) of a board row in `parent`: picture 11, title 12,
// description 13 and the bottom line 15. Returns the card.
ui::View *fillBoardCard(QWidget *parent, const BBSCategory &board);
// The circle entry's and the boards' labels: title at y 16, description at y 36.
void fillTitleAndContent(ui::View *card, int titleTag, const QString &title, const QString &content);

} // namespace BBSBoardKit
