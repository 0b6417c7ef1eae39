#include "app/screens/ListTop.h"

#include "platform/ui/TableView.h"

void ListTop::contentShown(ui::TableView *table)
{
    if (!m_expecting || !table)
        return;
    m_expecting = false;
    // At once, and a glide of the old content stops: it would carry the new one away.
    const QPointF offset = table->contentOffset();
    table->setContentOffsetAnimated(QPointF(offset.x(), table->minimumContentOffset().y()), false);
}
