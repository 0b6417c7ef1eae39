/*
 * Builds the page of avatar, profile and account rows, and carries a newly chosen avatar from the
 * picker to the server. A tap on the avatar row opens a source sheet, whose answer starts the
 * picker; the picked image is shown at once and uploaded. A failed upload restores the earlier
 * picture, while a successful one drops the cached pictures, removes the badge and refreshes the
 * user state. Both that success and a true from the profile editor set m_backRefresh, which is
 * handed to the opener when the user goes back.
 */
#include "MyInfoViewController.h"

#include "account/MeRows.h"
#include "account/MyAccountViewController.h"
#include "account/MyInfoEditViewController.h"
#include "account/ProfileChange.h"

#include "app/records/UserState.h"
#include "app/store/CurrentUser.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"
#include "app/widgets/WebImage.h"

#include "platform/sys/Device.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Badge.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

#include "services/PhotoPicker.h"

namespace {

constexpr qreal kTipsWidth = 56;
constexpr qreal kFaceSize = 46;
constexpr qreal kBadgeAreaWidth = 60;
const QString kUploadFaceNotice = QStringLiteral("上传头像");

bool hasUploadFaceNotice(const UserState *state)
{
    // A null state counts as no notice, so the page can be built without a user.
    if (!state)
        return false;
    for (const RedPointNotice &notice : state->redPointNotices()) {
        if (notice.name() == kUploadFaceNotice)
            return true;
    }
    return false;
}

} // namespace

MyInfoViewController::MyInfoViewController(QObject *parent) : RootViewController(parent) { }

MyInfoViewController::~MyInfoViewController() = default;

void MyInfoViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
    const style::FormRow st;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    RowStacker rows(scrolling.content, width, st.inset);
    rows.skip(st.margin);
    rows.hairline(st.lineColor);

    ui::View *avatar = addRow(rows, QStringLiteral("修改头像"), kAvatarRowHeight);
    if (hasUploadFaceNotice(userState())) {
        // Left of the area's corner: placed in the row, so the shift is not clipped away.
        auto *badge = new ui::Badge(avatar);
        badge->setBadgeText(QStringLiteral("0"));
        // The half dot cancels out: a dot of dotSize starts at width - 70 and 12 points down,
        // level with the avatar's top edge, (70 - 46) / 2 = 12.
        badge->setCenter(QPointF(width - kBadgeAreaWidth + ui::Badge::dotSize / 2 - 10, ui::Badge::dotSize / 2 + 12));
        m_badgeView = badge;
    }
    auto *face = new ui::ImageView(
        QRectF(width - st.inset - kFaceSize, (kAvatarRowHeight - kFaceSize) / 2, kFaceSize, kFaceSize), avatar);
    face->setCornerRadius(kFaceSize / 2);
    face->setClipsToBounds(true);
    face->setBackgroundColor(Function::getColorForFaint());
    if (const UserState *state = userState())
        WebImage::setImageWithURL(face, state->userInfo().userBase().face());
    m_face = face;
    MeRows::cover(avatar, [this] { handleFaceButtonClickEvent(); });

    ui::View *edit = addRow(rows, QStringLiteral("修改资料"), st.height);
    MeRows::arrow(edit);
    MeRows::cover(edit, [this] { handleEditInfoButtonClickEvent(); });
    rows.skip(st.margin);
    rows.hairline(st.lineColor);
    ui::View *account = addRow(rows, QStringLiteral("帐号安全"), st.height);
    MeRows::arrow(account);
    MeRows::cover(account, [this] { handleAccountButtonClickEvent(); });
    rows.skip(st.margin);
    rows.finish(scrolling.scrollView);
}

ui::View *MyInfoViewController::addRow(RowStacker &rows, const QString &caption, qreal height)
{
    const style::FormRow st;
    ui::View *band = MeRows::row(rows, QString(), height);
    MeRows::caption(band, caption, st.inset, kTipsWidth);
    return band;
}

bool MyInfoViewController::reloadTheData(bool flag)
{
    // Only true is recorded, so a later false cannot undo an earlier change.
    if (flag)
        m_backRefresh = true;
    return true;
}

bool MyInfoViewController::handleLeftItemClickEvent(QObject *)
{
    // The flag is passed on even when it is false, and before the pop, while this page is still on
    // the stack.
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
    return true;
}

void MyInfoViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // Leaving by drag does not pass through handleLeftItemClickEvent, so the opener is told here.
    // The test keeps a disappearance caused by pushing another screen from being reported as a
    // return.
    if (isLeavingByDragBack()) {
        if (ReloadTheDataDelegate *opener = delegateReload())
            opener->reloadTheData(m_backRefresh);
    }
}

void MyInfoViewController::handleFaceButtonClickEvent()
{
    auto *sheet = new ui::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("相机"), QStringLiteral("照片")});
    sheet->setTag(kFaceSheetTag);
    if (sys::Device::idiom() == sys::Idiom::Pad)
        sheet->showInView(view());
    else
        sheet->show();
}

void MyInfoViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    if (actionSheet->tag() != kFaceSheetTag) {
        RootViewController::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
        return;
    }
    // Cancel and any other index end here, so below this line a non-zero index can only mean the
    // photo library.
    if (buttonIndex != 0 && buttonIndex != 1)
        return;
    const bool camera = buttonIndex == 0;
    const PhotoPicker::Source source = camera ? PhotoPicker::Source::Camera : PhotoPicker::Source::PhotoLibrary;
    PhotoPicker *picker = PhotoPicker::shared();
    if (!picker->isSourceTypeAvailable(source)) {
        auto *alert = new ui::AlertView(camera ? QStringLiteral("访问相机失败") : QStringLiteral("访问照片失败"),
                                        QString(), nullptr, QStringLiteral("关闭"), {});
        alert->show();
        return;
    }
    // An empty result leaves the shown picture and m_backRefresh as they were.
    picker->pick(source, this, int(ProfileChange::kFaceMaxWidth), [this](const std::optional<QImage> &image) {
        if (image)
            didFinishPickingImage(*image);
    });
}

void MyInfoViewController::didFinishPickingImage(const QImage &image)
{
    if (!m_face || image.isNull())
        return;
    // Kept before the new picture replaces it, because saveFace uploads whatever m_face shows and
    // needs the old one to roll back.
    m_previousFace = std::make_shared<ui::Image>(m_face->image());
    m_face->setImage(ui::Image(image));
    saveFace();
}

void MyInfoViewController::saveFace()
{
    if (!m_face)
        return;
    showHud();
    ProfileChange::uploadFace(m_face->image().qimage(), this, [this](const net::Error &error) {
        hideHud();
        if (error) {
            if (m_face && m_previousFace)
                m_face->setImage(*m_previousFace);
            // Dropped on both outcomes, so the failure of a later upload cannot bring back a
            // picture from this one.
            m_previousFace.reset();
            handleError(error);
            return;
        }
        m_previousFace.reset();
        faceUploaded();
    });
}

void MyInfoViewController::faceUploaded()
{
    WebImage::clearCache();
    // The old addresses are read from the current state, so this has to come before the refresh
    // below, which replaces that state.
    if (const UserState *state = userState()) {
        WebImage::deleteImageCacheWithURL(QUrl(state->userInfo().userBase().face()));
        WebImage::deleteImageCacheWithURL(QUrl(state->userInfo().userBase().sFace()));
    }
    successTipsWithText(QStringLiteral("头象修改成功"));
    if (m_badgeView)
        m_badgeView->deleteLater();
    // deleteLater leaves the badge alive until the event loop runs; clearing the pointer makes
    // badgeView() return null at once.
    m_badgeView.clear();
    // Set before the refresh, so the opener is told of the change even if the refresh fails.
    m_backRefresh = true;
    updateLatestUserStateWithBlock([this](bool succeeded) {
        std::shared_ptr<const UserState> state = CurrentUser::state();
        if (!succeeded || !state)
            return;
        setUserState(*state);
        // Stores the picture on screen under the face address of the fresh state, which may differ
        // from the one cleared above.
        if (m_face)
            WebImage::setImageToCacheWithURL(QUrl(state->userInfo().userBase().face()), m_face->image());
    });
}

void MyInfoViewController::handleEditInfoButtonClickEvent()
{
    auto *edit = new MyInfoEditViewController;
    // Makes reloadTheData the editor's way to report a change; a true ends up in m_backRefresh.
    edit->setDelegateReload(this);
    pushScreen(edit, QStringLiteral("修改资料"));
}

void MyInfoViewController::handleAccountButtonClickEvent()
{
    pushScreen(new MyAccountViewController, QStringLiteral("帐号安全"));
}
