// The parts the task pages share: hairlines, the wavy strip under a header,
// the task header (picture, name, participants) and the section captions.
#pragma once

#include <QString>

#include <QtGlobal>

class Task;

namespace ui {
class View;
}

namespace RenwuPageParts {

// A hairline in the line colour across the width at y.
ui::View *addLine(ui::View *parent, qreal y, qreal width);
// A strip tiled with "icon_quxian" at y; returns its height.
qreal addStrip(ui::View *parent, qreal y, qreal width);
// The 40-point white header of a task at y, then the strip; returns the y below.
qreal addTaskHeader(ui::View *parent, const Task &task, qreal y, qreal width);
// A caption 40 high at x 8 in the gold of the task pages, 14 points.
ui::View *addCaption(ui::View *parent, const QString &text, qreal y, qreal width);

} // namespace RenwuPageParts
