// The back arrow a finger finds on the screen on top of a navigation stack:
// the base screen's own left item (a fixed space, then the button), else the
// bar's back button; none when neither shows.
#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

#include <QAbstractButton>
#include <QWidget>

namespace zt {

inline QWidget *backArrow(ui::NavigationController *nav)
{
    const QList<ui::BarButtonItem *> items = nav->topViewController()->navigationItem()->leftBarButtonItems();
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if ((*it)->customView())
            return (*it)->customView();
    QWidget *back = nav->navigationBar()->backButton();
    return back && back->isVisible() ? back : nullptr;
}

} // namespace zt
