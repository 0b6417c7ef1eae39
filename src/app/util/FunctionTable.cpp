// Which row of a table a view inside one of its cells belongs to.
#include "app/util/Function.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

ui::IndexPath Function::findIndexPathWithInternalView(QWidget *view, ui::TableView *tableView)
{
    QWidget *current = view;
    for (int tested = 0; current && tested < 20; ++tested, current = current->parentWidget()) {
        if (auto *cell = qobject_cast<ui::TableViewCell *>(current))
            return tableView ? tableView->indexPathForCell(cell) : ui::IndexPath();
    }
    return ui::IndexPath();
}
