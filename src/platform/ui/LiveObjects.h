// The objects of a list of guarded pointers that are still alive, in order.
#pragma once

#include <QList>
#include <QPointer>

namespace ui {

template <class T> QList<T *> liveObjects(const QList<QPointer<T>> &list)
{
    QList<T *> live;
    for (const QPointer<T> &object : list)
        if (object)
            live.append(object);
    return live;
}

} // namespace ui
