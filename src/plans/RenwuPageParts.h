// The parts the task pages share: hairlines, the wavy strip under a header,
// the task header (picture, name, participants), a title with its count, the
// section captions, the captioned text blocks and the participants list.
#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class ExecuteTask;
class Task;

namespace ui {
class Label;
class View;
} // namespace ui

namespace RenwuPageParts {

// A title with its count right after it on one line ("title（3人参与）"),
// both labels' fonts already set: the count is shown whole, ending by
// `right`, and the title gives way, cut with "…", however long it is.
void placeTitleAndCount(ui::Label *title, const QString &titleText, ui::Label *count, const QString &countText,
                        const QPointF &origin, qreal height, qreal right);
// A hairline in the line colour across the width at y.
ui::View *addLine(ui::View *parent, qreal y, qreal width);
// A strip tiled with "icon_quxian" at y; returns its height.
qreal addStrip(ui::View *parent, qreal y, qreal width);
// The 40-point white header of a task at y, then the strip; returns the y below.
qreal addTaskHeader(ui::View *parent, const Task &task, qreal y, qreal width);
// A caption 40 high at x 8 in the gold of the task pages, 14 points.
ui::View *addCaption(ui::View *parent, const QString &text, qreal y, qreal width);
// A one-line label in the system font.
ui::Label *addLabel(ui::View *parent, const QRectF &frame, qreal fontSize, const QColor &color, const QString &text);
// The caption, then `text` on a white block in 14 points; returns the y below.
qreal addTextBlock(ui::View *parent, const QString &caption, const QString &text, qreal y, qreal width);
// The result of an execution ("(完美)", "(一般)", "(很差)", "(未知)") and its colour.
QPair<QString, QColor> rankText(int rank);
// "参与用户" with a row per execution (face, name, time, result) at y; a face
// tap calls `onFace` with the row's index. Returns the list's view.
ui::View *addJoinUsers(ui::View *parent, const QList<ExecuteTask> &executions, qreal y, qreal width,
                       const std::function<void(int index)> &onFace);

} // namespace RenwuPageParts
