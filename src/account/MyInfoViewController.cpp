#include "MyInfoViewController.h"

#include "account/MeRows.h"

#include "app/records/UserState.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Badge.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr qreal kTipsWidth = 56;
constexpr qreal kFaceSize = 46;
constexpr qreal kBadgeAreaWidth = 60;
const QString kUploadFaceNotice = QStringLiteral("上传头像");

bool hasUploadFaceNotice(const UserState *state)
{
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
        auto *area = new ui::View(QRectF(width - kBadgeAreaWidth, 0, kBadgeAreaWidth, kAvatarRowHeight), avatar);
        auto *badge = new ui::Badge(area);
        badge->setBadgeText(QStringLiteral("0"));
        badge->setCenter(QPointF(ui::Badge::dotSize / 2 - 10, ui::Badge::dotSize / 2 + 12));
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
    MeRows::cover(avatar, [] {});

    ui::View *edit = addRow(rows, QStringLiteral("修改资料"), st.height);
    MeRows::arrow(edit);
    MeRows::cover(edit, [] {});
    rows.skip(st.margin);
    rows.hairline(st.lineColor);
    ui::View *account = addRow(rows, QStringLiteral("帐号安全"), st.height);
    MeRows::arrow(account);
    MeRows::cover(account, [] {});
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
    if (flag)
        m_backRefresh = true;
    return true;
}

bool MyInfoViewController::handleLeftItemClickEvent(QObject *)
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
    return true;
}

void MyInfoViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    ui::NavigationController *navigation = mlNavigationController();
    if (navigation && navigation->isDragBackInProgress()) {
        if (ReloadTheDataDelegate *opener = delegateReload())
            opener->reloadTheData(m_backRefresh);
    }
}
