// The search bar of the app's list screens (find friends, topics, food and
// sport pickers): a strip in the navigation colour holding a search bar whose
// own background is clear, so the strip's pink shows through, and whose
// "取消" reads on it (white, system font 15, from system 7.1 on).
#pragma once

#include <QRectF>
#include <QString>

class QWidget;

namespace ui {
class SearchBar;
class SearchBarDelegate;
} // namespace ui

namespace SearchStrip {

// The strip at `frame` in `parent`, its search bar filling it; answers the bar.
ui::SearchBar *add(QWidget *parent, const QRectF &frame, const QString &placeholder, ui::SearchBarDelegate *delegate);

} // namespace SearchStrip
