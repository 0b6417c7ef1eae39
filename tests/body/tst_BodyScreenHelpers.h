// Shared by the body screen tests: an opener that records what its child
// tells it, the fake server's answers for the body routes, and the open
// alerts and sheets.
#pragma once

#include "app/tst_BaseScreenHelpers.h"

#include "app/screens/ReloadTheDataDelegate.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"

namespace bodyscreen {

// The screen under a body screen: records every report, in order.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    Opener() { setTitle(QStringLiteral("我的")); }
    QList<bool> pageReloads;
    QList<bool> dataReloads;
    bool reloadThePage(bool flag) override
    {
        pageReloads << flag;
        return true;
    }
    bool reloadTheData(bool flag) override
    {
        dataReloads << flag;
        return true;
    }
};

inline QStringList alertMessages()
{
    QStringList out;
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        out << alert->message();
    return out;
}

inline void closeAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
    for (ui::AlertController *sheet : ui::AlertController::visibleAlertControllers())
        sheet->dismissViewController(false);
    for (ui::ActionSheet *sheet : ui::ActionSheet::visibleActionSheets())
        sheet->dismissWithClickedButtonIndexAnimated(sheet->cancelButtonIndex(), false);
}

inline ui::AlertController *topSheet()
{
    const QList<ui::AlertController *> sheets = ui::AlertController::visibleAlertControllers();
    return sheets.isEmpty() ? nullptr : sheets.last();
}

} // namespace bodyscreen
