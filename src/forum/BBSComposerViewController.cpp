/*
 * Runs a composer from opening to sending, while the subclass supplies shape(), its text area, its
 * check and its request. viewDidLoad() builds the text area first, then the photo grid at the
 * height the subclass returned, then the tool bar, which the follow box and the keyboard moves
 * rely on. Photos live in m_picArray, and the grid is rebuilt from it after every change.
 * Mentioned names travel through a list shared with the friend picker and are inserted when the
 * composer appears again. A send passes the check, then a flag that holds back further sends until
 * sendFinished() clears it.
 */
#include "forum/BBSComposerViewController.h"

#include "circles/AtListViewController.h"
#include "circles/FansAndFollow.h"
#include "circles/QuanziComposerParts.h"
#include "forum/BBSSubject.h"

#include "app/records/UserState.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "services/PhotoPicker.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {

constexpr int kKeyboardMoveMs = 300;

// Without a stored number toInt() gives 0, which is no user's id in the follow check either.
int ownUserId()
{
    return SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt();
}

} // namespace

BBSComposerViewController::BBSComposerViewController(QObject *parent) : RootViewController(parent) { }

BBSComposerViewController::~BBSComposerViewController()
{
    // The text view can outlive this object and would otherwise call a delegate that is gone.
    if (m_content)
        m_content->setDelegate(nullptr);
}

// Below nine photos the plus tile takes one more slot, so the last slot index is count; at nine
// there is no tile and it is count - 1. Four photos give row 0 and a height of 55; five put the
// tile in row 1, 60 + 55 = 115; nine end at index 8, also 115.
qreal BBSComposerViewController::mjPhotoListviewHeight(int count)
{
    const int last = count < kMaxPhotos ? count : count - 1;
    return (kPhotoSize + kPhotoMargin) * (last / kPhotosPerRow) + kPhotoSize;
}

// ---- Building ---------------------------------------------------------------------

void BBSComposerViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // Type 0 is the cancel item and type 2 the send item.
    for (int type : {0, 2}) {
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(
            navigationItem(), type == 0 ? QStringLiteral("取消") : QStringLiteral("发送"), Qt::white, 14, type);
        item->setOffset(5);
        if (type == 0)
            item->addTarget(this, [this] { handleLeftItemClickEvent(nullptr); });
        else
            item->addTarget(this, [this] { handleRightItemClickEvent(); });
    }
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    m_container = new ui::View(QRectF(0, 0, width, height));
    m_container->setBackgroundColor(Qt::transparent);
    view()->addSubview(m_container);
    // shape() is pure virtual, so it can be asked here but not in the constructor of this class.
    if (shape().photos) {
        auto *scroll = new ui::ScrollView(QRectF(0, 0, width, height - kMenuViewHeight));
        scroll->setBackgroundColor(Qt::transparent);
        scroll->setShowsVerticalScrollIndicator(false);
        scroll->setAlwaysBounceVertical(true);
        scroll->setDelegate(this);
        m_container->addSubview(scroll);
        // Made before buildContent() runs, so the subclass can already place its text area in
        // scrollContent().
        m_scrollContent = new ui::View(QRectF(QPointF(0, 0), scroll->frame().size()));
        scroll->addSubview(m_scrollContent);
        // The content is just as large as the scroll view. The bounce set above still lets it be
        // dragged, and a drag puts the keyboard away.
        scroll->setContentSize(scroll->frame().size());
    }
    // Kept in a member because each later rebuild of the grid needs the same start.
    m_picViewY = buildContent(m_container);
    if (shape().photos) {
        m_picView = new ui::View;
        m_scrollContent->addSubview(m_picView);
        buildInternalForPicView(m_picViewY);
    }
    // Comes after the content so the bar lies above it, and before the follow state is asked for,
    // since showFollowState() gives up without a bar.
    buildMenuView();
    if (shape().followBox)
        getFollowUserState();
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow, this,
            &BBSComposerViewController::keyboardWillShow);
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillHide, this,
            &BBSComposerViewController::keyboardWillHide);
    // The keyboard opens with the screen, once the bar and the text can ride it.
    if (ui::View *editor = initialResponder())
        editor->becomeFirstResponder();
}

ui::View *BBSComposerViewController::initialResponder() const
{
    return m_content;
}

ui::TextView *BBSComposerViewController::makeContent(const QRectF &frame, qreal fontSize, const QPointF &placeholderAt)
{
    m_content = new ui::TextView(frame);
    m_content->setDelegate(this);
    m_content->setFont(ui::Font::systemFontOfSize(fontSize));
    m_content->setBackgroundColor(Qt::white);
    m_content->setTextColor(Function::getColorForContent2());
    m_placeholder = new ui::Label(QRectF(placeholderAt, QSizeF(200, 30)));
    m_placeholder->setFont(ui::Font::systemFontOfSize(fontSize));
    m_placeholder->setTextColor(Function::getColorForMemo2());
    m_placeholder->setBackgroundColor(Qt::transparent);
    // The label lies inside the text view; without this it could take the tap meant to start
    // editing.
    m_placeholder->setUserInteractionEnabled(false);
    // Names given before the screen was built will be inserted on appearing, so no placeholder is
    // shown for them.
    m_placeholder->setText(m_userList->isEmpty() ? shape().placeholder : QString());
    m_content->addSubview(m_placeholder);
    return m_content;
}

void BBSComposerViewController::buildMenuView()
{
    const qreal width = Function::getScreenWidth();
    m_menuView = new ui::View(QRectF(0, Function::getScreenHeight(this) - kMenuViewHeight, width, kMenuViewHeight));
    m_menuView->setBackgroundColor(Function::getColorForBarBg());
    m_container->addSubview(m_menuView);
    // A tap on an empty part of the bar puts the keyboard away.
    auto *kong = new ui::Button(QRectF(0, 0, width, kMenuViewHeight));
    kong->onTouchUpInside([this] { hideKeyboard(); });
    // Added first, so the buttons added after it lie on top and get their own taps.
    m_menuView->addSubview(kong);
    auto *line = new ui::View(QRectF(0, 0, width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    m_menuView->addSubview(line);
    auto *at = new ui::Button(QRectF(15, 0, 44, 44));
    at->setImageForState(ui::Image::named(QStringLiteral("luntan_fabu_at")));
    at->onTouchUpInside([this] { handleAtButtonClickEvent(); });
    m_menuView->addSubview(at);
    if (shape().photos) {
        auto *photo = new ui::Button(QRectF(65, 0, 44, 44));
        photo->setImageForState(ui::Image::named(QStringLiteral("luntan_fabu_tupian")));
        photo->onTouchUpInside([this] { handlePlusButtonClickEvent(); });
        m_menuView->addSubview(photo);
    }
}

// ---- Appearing: the @ name ----------------------------------------------------------

void BBSComposerViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    // Runs at each appearance, which covers both names set before opening and a name picked in the
    // friend list.
    insertMentionedName();
}

void BBSComposerViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // Also when a picker covers the composer, so a name goes in once.
    m_userList->clear();
}

void BBSComposerViewController::insertMentionedName()
{
    if (m_userList->isEmpty() || !m_content)
        return;
    m_content->becomeFirstResponder();
    const QString text = m_content->text();
    // Keeps the cursor inside the text, so left() and mid() split it without losing or doubling a
    // character.
    const int at = std::clamp(m_content->selectedRange().location, 0, int(text.size()));
    // Only the first name is used. With the text "hello", the cursor at 2 and the name "Ann", the
    // text becomes "he@Ann llo" and the cursor moves to 2 + 5 = 7, behind the space.
    const QString mention = QStringLiteral("@%1 ").arg(m_userList->first());
    m_content->setText(text.left(at) + mention + text.mid(at));
    m_content->setSelectedRange({at + int(mention.size()), 0});
    // Cleared here too, so it does not depend on setText() reporting a change to the delegate.
    if (m_placeholder)
        m_placeholder->setText(QString());
    m_content->becomeFirstResponder();
}

void BBSComposerViewController::handleAtButtonClickEvent()
{
    hideKeyboard();
    auto *picker = new AtListViewController;
    // Hands over the shared pointer itself; a copy of the names would never bring the choice back.
    picker->setUserList(m_userList);
    picker->setUserId(ownUserId());
    picker->setTitle(QStringLiteral("我的好友"));
    presentInNavigation(picker);
}

void BBSComposerViewController::textViewDidChange(ui::TextView *textView)
{
    // The placeholder returns as soon as the last character is deleted.
    if (m_placeholder)
        m_placeholder->setText(textView->text().isEmpty() ? shape().placeholder : QString());
}

// ---- Photos ---------------------------------------------------------------------

void BBSComposerViewController::buildInternalForPicView(qreal y)
{
    // Composers without photos have no grid view.
    if (!m_picView)
        return;
    const int count = int(m_picArray.size());
    m_picView->setFrame(QRectF(0, y, Function::getScreenWidth(), mjPhotoListviewHeight(count)));
    m_picView->setBackgroundColor(Qt::transparent);
    // The children are deleted at once, so this must not be called straight from a click on one of
    // the grid's own buttons. Today the alert, the sheet or the picker comes between.
    for (QWidget *child : m_picView->subviews())
        delete child;
    // Slots run left to right, five to a row. Slot 7 is column 2 of row 1: x = 10 + 60 * 2 = 130
    // and y = 60.
    auto slot = [](int i) {
        return QRectF(kPhotoStartX + (kPhotoSize + kPhotoMargin) * (i % kPhotosPerRow),
                      (i / kPhotosPerRow) * (kPhotoSize + kPhotoMargin), kPhotoSize, kPhotoSize);
    };
    for (int i = 0; i < count; ++i) {
        auto *thumb = new ui::ImageView(slot(i));
        thumb->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumb->setClipsToBounds(true);
        thumb->setImage(m_picArray.at(i));
        m_picView->addSubview(thumb);
        // Covers the whole thumbnail and lies above it, so a tap anywhere on a photo asks about
        // removing it.
        auto *remove = new ui::Button(slot(i));
        remove->setTag(i);
        // The index is fixed when the button is made and stays right only because the grid is
        // rebuilt after each change to m_picArray.
        remove->onTouchUpInside([this, i] { handleRemoveImageButtonClickEvent(i); });
        m_picView->addSubview(remove);
    }
    // No tile at nine photos; mjPhotoListviewHeight() counts on the same rule.
    if (count >= kMaxPhotos)
        return;
    auto *tile = new ui::View(slot(count));
    tile->setBackgroundColor(Qt::white);
    const qreal s = kPhotoSize;
    // A flat and an upright bar cross in the middle of the tile. With s = 55 the flat one starts
    // at x 13.75, y 26.5 and is 27.5 long and 2 thick.
    for (const QRectF &bar : {QRectF(s / 4, (s - 2) / 2, s / 2, 2), QRectF((s - 2) / 2, s / 4, 2, s / 2)}) {
        auto *part = new ui::View(bar);
        part->setBackgroundColor(Function::getColorForLine());
        tile->addSubview(part);
    }
    // Lies over both bars, draws the tile's border and takes the tap.
    auto *plus = new ui::Button(QRectF(0, 0, s, s));
    plus->setBorderWidth(ui::View::hairline());
    plus->setBorderColor(Function::getColorForLine());
    plus->onTouchUpInside([this] { handlePlusButtonClickEvent(); });
    tile->addSubview(plus);
    m_picView->addSubview(tile);
}

void BBSComposerViewController::handlePlusButtonClickEvent()
{
    hideKeyboard();
    // The grid hides its tile at nine, but the photo button in the tool bar stays and also leads
    // here.
    if (m_picArray.size() >= kMaxPhotos) {
        Function::alert(QStringLiteral("目前最多只能发9张图片哦"));
        return;
    }
    auto *sheet = new ui::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("相机"), QStringLiteral("照片")});
    sheet->setTag(shape().sheetTag);
    if (sys::Device::idiom() == sys::Idiom::Pad)
        sheet->showInView(view());
    else
        sheet->show();
}

void BBSComposerViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    RootViewController::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
    // The base class has seen the sheet by now; from here on only this composer's own photo sheet
    // counts.
    if (actionSheet->tag() != shape().sheetTag)
        return;
    // Chosen by title, so the order of the buttons does not matter. The titles must match those
    // given in handlePlusButtonClickEvent(); cancel matches neither and does nothing.
    const QString chosen = actionSheet->buttonTitleAtIndex(buttonIndex);
    if (chosen == QStringLiteral("相机") || chosen == QStringLiteral("照片"))
        pickPhoto(chosen == QStringLiteral("相机"));
}

void BBSComposerViewController::pickPhoto(bool camera)
{
    using Source = PhotoPicker::Source;
    const Source source = camera ? Source::Camera : Source::PhotoLibrary;
    PhotoPicker *picker = PhotoPicker::shared();
    // Without the camera or the photo library the user gets an alert and no picker opens.
    if (!picker->isSourceTypeAvailable(source)) {
        auto *alert = new ui::AlertView(camera ? QStringLiteral("访问相机失败") : QStringLiteral("访问照片失败"),
                                        QString(), nullptr, QStringLiteral("关闭"), {});
        alert->show();
        return;
    }
    picker->pick(source, this, BBSSubject::kUploadMaxWidth, [this](const std::optional<QImage> &image) {
        // A second picker answer after the ninth photo is not taken.
        if (!image || m_picArray.size() >= kMaxPhotos)
            return;
        m_picArray.append(ui::Image(*image));
        // Adds the new thumbnail and moves the plus tile on, or drops the tile after the ninth
        // photo.
        buildInternalForPicView(m_picViewY);
    });
}

void BBSComposerViewController::handleRemoveImageButtonClickEvent(int index)
{
    // The alert is answered later and carries no index, so the photo in question is remembered
    // here.
    m_removeImageWithArrayIndex = index;
    auto *alert = new ui::AlertView(QStringLiteral("你要移除这张图片吗？"), QString(), this, QStringLiteral("取消"),
                                    {QStringLiteral("移除")});
    alert->setTag(shape().removeAlertTag);
    alert->show();
}

void BBSComposerViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Index 1 is the remove button, as cancel comes first with 0.
    if (alertView->tag() != shape().removeAlertTag || buttonIndex != 1)
        return;
    // Checked again because the index was stored before the alert was answered.
    if (m_removeImageWithArrayIndex < 0 || m_removeImageWithArrayIndex >= m_picArray.size())
        return;
    m_picArray.removeAt(m_removeImageWithArrayIndex);
    // With -1 a second answer would fail the check above and remove nothing.
    m_removeImageWithArrayIndex = -1;
    buildInternalForPicView(m_picViewY);
}

// ---- Follow box -------------------------------------------------------------------

void BBSComposerViewController::getFollowUserState()
{
    // Following oneself makes no sense: no box for one's own id.
    if (m_followUserId == 0 || m_followUserId == ownUserId())
        return;
    // The box is built only from the answer, as it needs both the user's name and the follow
    // state.
    UserState::getJsonWithParameters({{QStringLiteral("userId"), m_followUserId}}, this,
                                     [this](const std::optional<QJsonObject> &info, const net::Error &) {
                                         if (!info)
                                             return; // no box, as quietly as the follow itself
                                         showFollowState(Json::toString(Json::value(*info, "UserBase.Username")),
                                                         Json::toInt(info->value("FansAndFollowState")));
                                     });
}

void BBSComposerViewController::showFollowState(const QString &username, int state)
{
    if (!m_menuView)
        return;
    // Kept for the tap handler, which sends a request only while this is 0; a state above 0 is
    // drawn as already followed.
    m_fansAndFollowState = state;
    m_followButton = QuanziComposerParts::addFollowBox(m_menuView, username, state > 0,
                                                       [this] { handleGuanzhuButtonClickEvent(); });
}

void BBSComposerViewController::handleGuanzhuButtonClickEvent()
{
    if (m_fansAndFollowState != 0 || !m_followButton || !m_followButton->isEnabled())
        return;
    m_followButton->setEnabled(false); // one follow request at a time
    showHud();
    FansAndFollow::addWithParameters(FansAndFollow::parametersWithFriendUserId(m_followUserId), this,
                                     [this](const QJsonObject &content, const net::Error &error) {
                                         hideHud();
                                         // Enabled again after a failure as well, so the user can
                                         // try once more.
                                         if (m_followButton)
                                             m_followButton->setEnabled(true);
                                         const int state = Json::toInt(content.value("FansAndFollowState"));
                                         // Without an error the answer must still carry a state
                                         // above 0. A missing one leaves the stored state at 0,
                                         // and the next tap sends again.
                                         if (error || state <= 0 || !m_followButton)
                                             return;
                                         // From now on the check at the top of the handler ignores
                                         // taps, though the button was enabled again.
                                         m_fansAndFollowState = state;
                                         QuanziComposerParts::markFollowed(m_followButton);
                                     });
}

// ---- Keyboard ---------------------------------------------------------------------

void BBSComposerViewController::hideKeyboard()
{
    if (m_content)
        m_content->resignFirstResponder();
}

void BBSComposerViewController::scrollViewWillBeginDragging(ui::ScrollView *)
{
    hideKeyboard();
}

void BBSComposerViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    // Takes the keyboard's frame at the end of its move, so the bar heads straight for its final
    // place.
    placeMenuView(info.frameEnd.height());
}

void BBSComposerViewController::keyboardWillHide(const ui::KeyboardInfo &)
{
    placeMenuView(0);
}

void BBSComposerViewController::placeMenuView(qreal keyboardHeight)
{
    if (!m_menuView)
        return;
    // On a screen 600 high with a keyboard of 250 the top is 600 - 44 - 250 = 306; with the
    // keyboard away it is 556.
    const qreal top = Function::getScreenHeight(this) - kMenuViewHeight - keyboardHeight;
    ui::Animation::animate(m_menuView, "frame", QRectF(0, top, Function::getScreenWidth(), kMenuViewHeight),
                           kKeyboardMoveMs);
    // Subclasses get the bar's final top, not a position along the animation.
    keyboardMoved(top);
}

// ---- Sending ----------------------------------------------------------------------

bool BBSComposerViewController::handleLeftItemClickEvent(QObject *)
{
    hideKeyboard();
    dismissViewController(true);
    return true;
}

void BBSComposerViewController::handleRightItemClickEvent()
{
    // The check comes before the flag is set, so a refused text can be corrected and sent again.
    const QString problem = checkBeforeSending();
    if (!problem.isEmpty()) {
        Function::alert(problem);
        return;
    }
    if (m_theRequestIsBeingSubmitted)
        return;
    // Set before send(), so that even an answer given at once finds the flag set and clears it.
    m_theRequestIsBeingSubmitted = true;
    hideKeyboard();
    showHud();
    send([this](const net::Error &error) { sendFinished(error); });
}

void BBSComposerViewController::sendFinished(const net::Error &error)
{
    hideHud();
    // Cleared for success and failure alike; otherwise a failed send would block every later one.
    m_theRequestIsBeingSubmitted = false;
    if (error) {
        handleError(error); // text and photos stay for another try
        return;
    }
    m_backRefresh = true;
    // The opener is told before the composer closes, and there may be none.
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
    dismissViewController(true);
}
