// Shared by the diary screen tests: catalogue fixtures served page by page,
// an opener that records what it is told, and the table and network waits.
#pragma once

#include "ListGestures.h"
#include "app/tst_BaseScreenHelpers.h"

#include "app/screens/PagedList.h"
#include "app/screens/ReloadTheDataDelegate.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QJsonArray>

#include <algorithm>

namespace diarytest {

using zt::scrollPastEnd;

// Records what a child screen tells its opener.
class RecordingOpener : public QObject,
                        public ReloadTheDataDelegate
{
public:
    QList<bool> told;
    bool reloadTheData(bool flag) override
    {
        told << flag;
        return true;
    }
};

// A page of `count` items "<prefix>1".."<prefix>n" numbered from `first`;
// `extra` is merged into every item.
inline QJsonArray items(const QString &prefix, int first, int count, const QJsonObject &extra = {})
{
    QJsonArray out;
    for (int n = first; n < first + count; ++n) {
        QJsonObject item{{"Id", n}, {"Title", prefix + QString::number(n)}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            item.insert(it.key(), it.value());
        out.append(item);
    }
    return out;
}

// Page sizes of a paged route: page n gets sizes[n - 1] items, then none.
inline zt::FakeServer::Handler pagedRoute(const QString &listKey, const QString &prefix, QList<int> sizes,
                                          const QJsonObject &extra = {})
{
    return [=](const zt::RecordedRequest &r) {
        const int page = r.queryValue("page").toInt();
        int first = 1;
        for (int p = 1; p < page && p <= sizes.size(); ++p)
            first += sizes.at(p - 1);
        const int count = page >= 1 && page <= sizes.size() ? sizes.at(page - 1) : 0;
        const QString name = r.hasQueryItem("keyword") ? r.queryValue("keyword") + prefix : prefix;
        return zt::Reply::json(basescreen::ok(QJsonObject{{listKey, items(name, first, count, extra)}}));
    };
}

inline bool networkIdle()
{
    return net::NetworkActivity::instance()->activeCount() == 0;
}

inline QString labelText(ui::TableView *table, int row, int tag)
{
    ui::TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
    auto *label = cell ? qobject_cast<ui::Label *>(cell->viewWithTag(tag)) : nullptr;
    return label ? label->text() : QString();
}

inline QString imageName(QWidget *parent, int tag)
{
    for (auto *image : parent->findChildren<ui::ImageView *>())
        if (image->tag() == tag)
            return image->image().name();
    return QString();
}

inline void dismissAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
}

inline QString alertMessage()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? QString() : alerts.last()->message();
}

} // namespace diarytest
