// The personal info page (个人信息): the avatar row, the profile editor's
// row and the account security row. It tells its opener, on the way back,
// whether something changed.
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

#include <QPointer>

#include "platform/ui/Badge.h"
#include "platform/ui/ImageView.h"

namespace ui {
class Badge;
class ImageView;
} // namespace ui

class MyInfoViewController : public RootViewController,
                             public ReloadTheDataDelegate,
                             public RootViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kAvatarRowHeight = 70;

    explicit MyInfoViewController(QObject *parent = nullptr);
    ~MyInfoViewController() override;

    bool backRefresh() const { return m_backRefresh; }
    void setBackRefresh(bool backRefresh) { m_backRefresh = backRefresh; }
    // Not owned; a destroyed QObject delegate is forgotten.
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // YES from the profile editor: the opener is told on the way back.
    bool reloadTheData(bool flag) override;
    // Tells the opener, then pops.
    bool handleLeftItemClickEvent(QObject *sender) override;

    ui::ImageView *face() const { return m_face.data(); }
    ui::Badge *badgeView() const { return m_badgeView.data(); }

private:
    ui::View *addRow(class RowStacker &rows, const QString &caption, qreal height);

    bool m_backRefresh = false;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QPointer<ui::ImageView> m_face;
    QPointer<ui::Badge> m_badgeView;
};
