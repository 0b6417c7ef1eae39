/*
 * Turns the current user state into one flat list of rows and shows it as a table in which a row's
 * title decides everything about it. createDataList() fills m_dataList from the user state, the
 * local version and the saved settings. The height, drawing and tap methods then look rows up in
 * that list by index, so a change to the list needs a reload, or the matching cell changed by hand
 * as openFans() does. Logging out goes by another way: a button inside its row, then an alert
 * whose answer comes back by tag.
 */
#include "MyViewController.h"

#include "account/AccountEntry.h"
#include "account/DaoshiViewController.h"
#include "account/LoginViewController.h"
#include "account/MyInfoViewController.h"
#include "account/MySetViewController.h"
#include "body/MyGirthViewController.h"
#include "body/MyWeightViewController.h"
#include "circles/FindFriendViewController.h"
#include "circles/MyFansViewController.h"
#include "circles/MyFollowViewController.h"
#include "circles/QuanziViewController.h"
#include "circles/SpaceViewController.h"
#include "discover/OtherAppViewController.h"

#include "app/records/UserState.h"
#include "app/server/StaticData.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/WebImage.h"
#include "services/Analytics.h"
#include "services/Services.h"

#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// These titles are compared as well as shown: the list, the height, the drawing and the tap must
// all use the same text. A title changed in one place alone would be drawn as a plain menu row or
// open nothing.
const QString kUserRow = QStringLiteral("个人信息");
const QString kSettingsRow = QStringLiteral("设置");
const QString kLogoutRow = QStringLiteral("退出登录");
const QString kFansRow = QStringLiteral("粉丝");
const QString kFindFriendsRow = QStringLiteral("找朋友");
// The name of a notice in the user state, not a row title.
const QString kUploadFaceNotice = QStringLiteral("上传头像");

constexpr qreal kAvatarSize = 46;
constexpr qreal kIconSize = 30;
constexpr qreal kGap = 10;
constexpr qreal kNameWidth = 200;
constexpr qreal kArrowInset = 10;
constexpr qreal kBadgeAreaWidth = 50;
constexpr qreal kBadgeAreaRight = 80; // the area ends 30 points before the right edge
constexpr qreal kFontSize = 16;

// Stops at the first match, so a notice listed twice still gives one badge.
bool hasUploadFaceNotice(const UserState &state)
{
    for (const RedPointNotice &notice : state.redPointNotices()) {
        if (notice.name() == kUploadFaceNotice)
            return true;
    }
    return false;
}

// The arrow at the right of a row, vertically centred.
void addArrow(ui::View *band)
{
    const ui::Image arrow = ui::Image::named(QStringLiteral("icon_right"));
    auto *view = new ui::ImageView(arrow, band);
    const QSizeF size = arrow.size();
    // The image keeps its own size. An 8 by 14 arrow in a row 320 wide and 44 high lands at x =
    // 320 - 10 - 8 = 302 and y = (44 - 14) / 2 = 15.
    view->setFrame(QRectF(band->frame().width() - kArrowInset - size.width(),
                          (band->frame().height() - size.height()) / 2, size.width(), size.height()));
}

ui::Label *rowLabel(const QRectF &frame, const QString &text, ui::View *band)
{
    auto *label = new ui::Label(frame, band);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(kFontSize));
    label->setTextColor(Function::getColorForContent3());
    return label;
}

} // namespace

MyViewController::MyViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

MyViewController::~MyViewController() = default;

void MyViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);

    auto *table = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this)),
                                    ui::TableViewStyle::Plain, view());
    table->setDataSource(this);
    table->setDelegate(this);
    table->setBackgroundColor(Qt::transparent);
    // The rows draw their own lines, some inset and some full width, so the table's are turned
    // off.
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setAlwaysBounceVertical(true);
    // Until this is set createDataList() can still fill the list; it skips the reload, and the
    // table reads the list once it asks for rows.
    m_tableView = table;
}

bool MyViewController::showsRecommendedApps(const QString &localVersion, const QString &version)
{
    return Function::versionCompareWithLocalVersion(localVersion, version);
}

// The list is replaced whole. A notice that openFans() cleared therefore comes back at the next
// rebuild if the user state still counts new fans.
void MyViewController::createDataList()
{
    const UserState *state = userState();
    // An empty optional means no badge, which is not the same as the text "0".
    std::optional<QString> fansNotice;
    std::optional<QString> userNotice;
    if (state) {
        const int newFans = state->userInfo().noticeCount().newFans();
        // Three new fans give the badge "3"; a count of zero leaves the row without one instead of
        // showing the "0" dot.
        if (newFans >= 1)
            fansNotice = QString::number(newFans);
        if (hasUploadFaceNotice(*state))
            userNotice = QStringLiteral("0");
    }
    const QString localVersion = StaticData::getLocalVersion();
    std::optional<QString> settingsNotice;
    // The version string is itself the settings key. The dot shows until something is saved under
    // it, and shows again under a version for which nothing is saved yet.
    if (!SaveData::getValueFromSettingWithName(localVersion).isValid())
        settingsNotice = QStringLiteral("0");

    // A default row has an empty title, and that alone makes it a spacer for the height, drawing
    // and tap methods.
    const Row spacer;
    // The user row names no image because drawUserRow() shows the avatar instead. The order here
    // is the order on screen, and a spacer also decides how the line of the row above it is drawn.
    m_dataList = {spacer,
                  {kUserRow, {}, userNotice},
                  spacer,
                  {QStringLiteral("体重"), QStringLiteral("my_index_icon2"), {}},
                  {QStringLiteral("围度"), QStringLiteral("my_index_icon3"), {}},
                  spacer,
                  {QStringLiteral("主页"), QStringLiteral("my_index_icon13"), {}},
                  {QStringLiteral("收藏"), QStringLiteral("my_index_icon14"), {}},
                  spacer,
                  {kFansRow, QStringLiteral("my_index_icon4"), fansNotice},
                  {QStringLiteral("关注"), QStringLiteral("my_index_icon6"), {}},
                  {kFindFriendsRow, QStringLiteral("my_index_icon12"), {}},
                  spacer,
                  {kSettingsRow, QStringLiteral("my_index_icon5"), settingsNotice}};
    // Without a user there are no entries to compare, so the recommended apps do not show. The row
    // is appended straight after the settings with no spacer between, so the two form one group.
    if (state) {
        for (const DefaultTextAndImage &entry : state->defaultTextAndImages()) {
            if (entry.title() == kRecommendedAppsEntry && showsRecommendedApps(localVersion, entry.content()))
                m_dataList.append({QStringLiteral("应用推荐"), QStringLiteral("icon_app_tuijian"), {}});
        }
    }
    // The last titled row is there with or without a user, since its button also serves as the
    // login. The closing spacer leaves room under it.
    m_dataList << spacer << Row{kLogoutRow, {}, {}} << spacer;
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- Table -------------------------------------------------------------------------

int MyViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

qreal MyViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // value() gives a default row for an index outside the list, so such an index gets the
    // spacer's height. Binding the reference to a member of that temporary keeps it alive until
    // the method ends.
    const QString &title = m_dataList.value(indexPath.row).title;
    if (title.isEmpty())
        return m_sectionHeight;
    return title == kUserRow ? m_cellUserHeight : m_cellHeight;
}

ui::TableViewCell *MyViewController::tableViewCellForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // Rows are few and unlike each other: a new cell every time.
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, QStringLiteral("cellIdentifier"));
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cellContent(indexPath.row, cell);
    return cell;
}

// Fills one cell from the row at this index. Unlike the height method it uses at(), so the index
// must lie within the list.
void MyViewController::cellContent(int index, ui::TableViewCell *cell)
{
    const Row &row = m_dataList.at(index);
    const qreal width = Function::getScreenWidth();
    // Asking the table's own height method keeps the drawing and the row the same size.
    const qreal height = tableViewHeightForRowAtIndexPath(m_tableView, {0, index});
    ui::View *content = cell->contentView();
    if (row.title.isEmpty()) {
        ui::View *line = FormViews::hairline(QRectF(0, height - ui::View::hairline(), width, ui::View::hairline()),
                                             Function::getColorForLine(), content);
        // The last spacer has no row below it to set apart, so its line is hidden.
        line->setHidden(index == m_dataList.size() - 1);
        return;
    }
    auto *band = new ui::View(QRectF(0, 0, width, height), content);
    band->setBackgroundColor(Qt::white);
    // Two titles have drawings of their own; any other title falls through to the menu row, so a
    // new plain entry needs no change here.
    if (row.title == kUserRow)
        drawUserRow(band);
    else if (row.title == kLogoutRow)
        drawLogoutRow(band);
    else
        drawMenuRow(row, index, band);

    if (row.notice) {
        // Added after the row's content, so it lies in front. On a screen 320 wide the area runs
        // from x 240 to 290, which puts the badge's centre at 265.
        auto *area = new ui::View(QRectF(width - kBadgeAreaRight, 0, kBadgeAreaWidth, height), band);
        auto *badge = new ui::Badge(area);
        // openFans() finds the badge by this tag to remove it without a redraw.
        badge->setTag(kBadgeTag);
        badge->setBadgeText(*row.notice);
        // In the area's own coordinates: (25, 22) in a row 44 high.
        badge->setCenter(QPointF(kBadgeAreaWidth / 2, height / 2));
    }
}

// Reads the name and the picture from the user state at drawing time, not from the list, so a
// plain table reload is enough to show a change in either.
void MyViewController::drawUserRow(ui::View *band)
{
    const qreal height = band->frame().height();
    auto *face
        = new ui::ImageView(QRectF(m_cellPaddingLeft, (height - kAvatarSize) / 2, kAvatarSize, kAvatarSize), band);
    // Half the side makes the square a circle; clipping cuts the picture to it. In the 60-point
    // row the circle starts at y = (60 - 46) / 2 = 7.
    face->setCornerRadius(kAvatarSize / 2);
    face->setClipsToBounds(true);
    face->setBackgroundColor(Function::getColorForFaint());
    QString name;
    if (const UserState *state = userState()) {
        // Empties the view before the load starts, so the faint background shows until a picture
        // is set.
        face->setImage(ui::Image());
        WebImage::setImageWithURL(face, state->userInfo().userBase().face());
        name = state->userInfo().userBase().username();
    } else {
        // Without a user the row shows the name saved for a visitor.
        name = SaveData::stringValue(SaveData::kVisitor);
    }
    // The name starts at 12 + 46 + 10 = 68.
    rowLabel(QRectF(m_cellPaddingLeft + kAvatarSize + kGap, 0, kNameWidth, height), name, band);
    addArrow(band);
    FormViews::hairline(QRectF(0, height - ui::View::hairline(), band->frame().width(), ui::View::hairline()),
                        Function::getColorForLine(), band);
}

void MyViewController::drawLogoutRow(ui::View *band)
{
    const QRectF bounds(QPointF(), band->frame().size());
    // The button covers the whole band and handles the tap itself, which is why openRow() ignores
    // this title.
    auto *button = new ui::Button(bounds, band);
    // The row keeps its title in the list either way; just the button's text changes, so
    // comparisons with kLogoutRow still hold.
    button->setTitleForState(userState() ? kLogoutRow : QStringLiteral("登录 / 注册"));
    button->setTitleColorForState(Function::getColorForContent3());
    button->setTitleFont(ui::Font::systemFontOfSize(kFontSize));
    button->onTouchUpInside([this] { handleLogoutButtonClickEvent(); });
    FormViews::hairline(QRectF(0, bounds.height() - ui::View::hairline(), bounds.width(), ui::View::hairline()),
                        Function::getColorForLine(), band);
}

void MyViewController::drawMenuRow(const Row &row, int index, ui::View *band)
{
    const qreal width = band->frame().width();
    const qreal height = band->frame().height();
    auto *icon = new ui::ImageView(ui::Image::named(row.image), band);
    icon->setFrame(QRectF(m_cellPaddingLeft, (height - kIconSize) / 2, kIconSize, kIconSize));
    icon->setCornerRadius(kIconSize / 2);
    icon->setClipsToBounds(true);
    // 12 + 30 + 10 = 52: the text starts here and may run to the band's right edge.
    const qreal textX = m_cellPaddingLeft + kIconSize + kGap;
    rowLabel(QRectF(textX, 0, width - textX, height), row.title, band);
    addArrow(band);

    if (row.title == kFindFriendsRow) {
        // The pill covers the strip from 60 to 30 points before the right edge, which overlaps the
        // badge area. The two do not meet, because createDataList() gives this row no notice.
        auto *fresh = new ui::Label(QRectF(width - 60, (height - 15) / 2, 30, 15), band);
        fresh->setText(QStringLiteral("new"));
        fresh->setTextColor(Qt::white);
        fresh->setBackgroundColor(Qt::red);
        fresh->setFont(ui::Font::systemFontOfSize(12));
        fresh->setTextAlignment(ui::TextAlignment::Center);
        fresh->setCornerRadius(7.5);
        fresh->setClipsToBounds(true);
    }
    // The last row of a group gets a full-width line in the stronger colour, the others a paler
    // one that starts at 12. So 体重, followed by 围度, has the inset line, and 围度, followed by a
    // spacer, the full one. The size test comes first because at() must not read past the end.
    const bool beforeSpacer = index + 1 >= m_dataList.size() || m_dataList.at(index + 1).title.isEmpty();
    const qreal lineX = beforeSpacer ? 0 : m_cellPaddingLeft;
    FormViews::hairline(QRectF(lineX, height - ui::View::hairline(), width - lineX, ui::View::hairline()),
                        beforeSpacer ? Function::getColorForLine() : Function::getColorForLine1(), band);
}

void MyViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    openRow(indexPath.row);
}

// Opens the screen that belongs to a row's title. The settings and the recommended apps open for
// anyone; the rows after the login check need a user.
void MyViewController::openRow(int index)
{
    const QString title = m_dataList.value(index).title;
    // Covers spacers, an index outside the list, and the row that has its own button.
    if (title.isEmpty() || title == kLogoutRow)
        return;
    if (title == kSettingsRow) {
        pushScreen(new MySetViewController, title);
        return;
    }
    if (title == QStringLiteral("应用推荐")) {
        pushScreen(new OtherAppViewController, title);
        return;
    }
    // The branches below count on a user: the one for 主页 reads userState() without a null test, so
    // it has to stay behind this check.
    if (!checkLogin())
        return;
    if (title == kUserRow) {
        auto *info = new MyInfoViewController;
        // Lets the info page call reloadTheData() on this screen, which redraws the name and the
        // avatar.
        info->setDelegateReload(this);
        pushScreen(info, title);
    } else if (title == QStringLiteral("体重")) {
        pushScreen(new MyWeightViewController, title);
    } else if (title == QStringLiteral("围度")) {
        pushScreen(new MyGirthViewController, title);
    } else if (title == QStringLiteral("主页")) {
        auto *space = new SpaceViewController;
        space->setUserId(userState()->userInfo().thisId());
        // This screen is titled with the user's name, not with the row's title.
        pushScreen(space, userState()->userInfo().userBase().username());
    } else if (title == QStringLiteral("收藏")) {
        auto *favourites = new QuanziViewController;
        // The favourites have no screen class of their own; the flag asks this one for them.
        favourites->setIsFav(true);
        pushScreen(favourites, title);
    } else if (title == kFansRow) {
        openFans(index);
    } else if (title == QStringLiteral("关注")) {
        pushScreen(new MyFollowViewController, title);
    } else if (title == kFindFriendsRow) {
        if (Analytics *analytics = Services::analytics())
            analytics->event(QStringLiteral("myFindFriends"));
        pushScreen(new FindFriendViewController, title);
    }
}

void MyViewController::openFans(int index)
{
    // A showing badge goes at once, and stays gone on later redraws.
    const bool hadBadge = m_dataList[index].notice.has_value();
    if (hadBadge) {
        // Clears the notice in the list first, so that a cell drawn later has no badge either,
        // then takes the badge out of the cell that exists now.
        m_dataList[index].notice.reset();
        // The cell can be null, for instance when there is no table; the cleared notice is then
        // enough. Deleting a null view does nothing, so a cell without the badge is fine too.
        if (ui::TableViewCell *cell = m_tableView ? m_tableView->cellForRowAtIndexPath({0, index}) : nullptr)
            delete ui::View::viewWithTag(cell, kBadgeTag);
    }
    auto *fans = new MyFansViewController;
    // hadBadge was read before the notice was cleared; read here, it would be false in every case.
    fans->setUpdateUserState(hadBadge);
    pushScreen(fans, kFansRow);
}

// ---- Logout --------------------------------------------------------------------------

void MyViewController::handleLogoutButtonClickEvent()
{
    // One button with two meanings, chosen by the user state at the moment of the tap.
    if (userState()) {
        confirmLogout();
        return;
    }
    auto *loginScreen = new LoginViewController;
    loginScreen->setBack(false);
    loginScreen->setDelegateReload(this);
    pushScreen(loginScreen, QStringLiteral("登录"));
}

void MyViewController::confirmLogout()
{
    auto *alert = new ui::AlertView(QStringLiteral("要退出当前帐号吗？"), QString(), this, QStringLiteral("取消"),
                                    {QStringLiteral("确定")});
    // The answer arrives in alertViewClickedButtonAtIndex(), which knows the question by this tag.
    alert->setTag(kLogoutAlertTag);
    alert->show();
}

void MyViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    // The base sees every answer first, including those to alerts that this screen did not raise.
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Index 1 is 确定; cancelling leaves the user logged in.
    if (alertView->tag() != kLogoutAlertTag || buttonIndex != 1)
        return;
    // The logout comes before the pager is made and pushed, so the next screen starts after it.
    AccountEntry::logoutOfDevice();
    auto *pager = new DaoshiViewController;
    pager->setStopBack(true);
    pushScreen(pager, QStringLiteral("导视"));
}

// ---- Delegates -----------------------------------------------------------------------

bool MyViewController::reloadTheData(bool flag)
{
    // Redraws without rebuilding the list. The name and the avatar are read while drawing and so
    // come out new, but badges and the choice of rows stay as createDataList() last made them.
    if (flag && m_tableView)
        m_tableView->reloadData();
    return true;
}

bool MyViewController::appWillEnterForegroundNotificationMethod()
{
    viewWillAppear(true);
    return true;
}

bool MyViewController::handleLeftItemClickEvent(QObject *sender)
{
    return RootViewController::handleLeftItemClickEvent(sender);
}
