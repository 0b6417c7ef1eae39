// The personal info page (个人信息): the avatar row, the profile editor's
// row and the account security row. It tells its opener, on the way back,
// whether something changed.
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

#include <QPointer>

#include <memory>

#include "platform/ui/Badge.h"
#include "platform/ui/ImageView.h"

namespace ui {
class Badge;
class ImageView;
} // namespace ui

class QImage;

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

    // The photo-source sheet (tag kFaceSheetTag): "相机", "照片", "取消".
    static constexpr int kFaceSheetTag = 1002;
    void handleFaceButtonClickEvent();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;
    // Shows the chosen picture and uploads it; a refused or failed upload
    // puts the picture shown before back.
    void didFinishPickingImage(const QImage &image);
    void saveFace();
    void handleEditInfoButtonClickEvent();
    void handleAccountButtonClickEvent();

    // YES from the profile editor: the opener is told on the way back.
    bool reloadTheData(bool flag) override;
    // Tells the opener, then pops.
    bool handleLeftItemClickEvent(QObject *sender) override;

    ui::ImageView *face() const { return m_face.data(); }
    ui::Badge *badgeView() const { return m_badgeView.data(); }

private:
    ui::View *addRow(class RowStacker &rows, const QString &caption, qreal height);

    void faceUploaded();

    bool m_backRefresh = false;
    // What `face` showed before the chosen picture, for a failed upload.
    std::shared_ptr<ui::Image> m_previousFace;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QPointer<ui::ImageView> m_face;
    QPointer<ui::Badge> m_badgeView;
};
