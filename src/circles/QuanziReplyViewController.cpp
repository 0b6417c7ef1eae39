/*
 * Lets a user write a reply to a post, and offers to follow an author from the same screen. The
 * text view and the button bar share the height left by the keyboard, and layoutForKeyboard places
 * both. The follow box appears only after the author's state has been fetched, and it runs apart
 * from the reply: m_followInFlight guards the follow, m_theRequestIsBeingSubmitted the send. The
 * pickers fill no text themselves; they get the shared lists, and viewWillAppear inserts what
 * those hold.
 */
#include "circles/QuanziReplyViewController.h"

#include "circles/AtListViewController.h"
#include "circles/FansAndFollow.h"
#include "circles/QuanziCompose.h"
#include "circles/QuanziComposerParts.h"
#include "circles/TopicListViewController.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr int kKeyboardMs = 300;

// Gives 0 when the stored value is missing or not a number, as toInt does.
int storedUserId()
{
    return SaveData::getValueFromSettingWithName(SaveData::kUserId).toInt();
}

} // namespace

QuanziReplyViewController::QuanziReplyViewController(QObject *parent) : RootViewController(parent) { }

QuanziReplyViewController::~QuanziReplyViewController() = default;

void QuanziReplyViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *cancel = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("取消"),
                                                                       Qt::white, 14, CustomBarItem::ItemTypeLeft);
    cancel->setOffset(5);
    cancel->addTarget(this, [this] { handleLeftItemClickEvent(); });
    CustomBarItem *send = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("发送"),
                                                                     Qt::white, 14, CustomBarItem::ItemTypeRight);
    send->setOffset(5);
    send->addTarget(this, [this] { handleRightItemClickEvent(); });

    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    const qreal menuHeight = QuanziComposerParts::kMenuViewHeight;
    auto *base = new ui::View(QRectF(0, 0, width, height), view());
    m_content = new ui::TextView(QRectF(0, 0, width, height - menuHeight), base);
    m_content->setBackgroundColor(Qt::white);
    m_content->setFont(ui::Font::systemFontOfSize(16));
    m_content->setTag(kContentTag);
    m_content->setDelegate(this);
    m_placeholder = new ui::Label(QRectF(8, 3, 200, 30), m_content);
    m_placeholder->setFont(ui::Font::systemFontOfSize(16));
    m_placeholder->setTextColor(Function::getColorForMemo2());
    m_placeholder->setBackgroundColor(Qt::transparent);
    // Lets a tap on the hint through to the text view beneath it.
    m_placeholder->setUserInteractionEnabled(false);
    m_placeholder->setText(kPlaceholder);

    m_menuView = QuanziComposerParts::makeMenuView(base, height - menuHeight, width, [this] { dismissKeyboard(); });
    QuanziComposerParts::addMenuButton(m_menuView, 15, QStringLiteral("luntan_fabu_at"),
                                       [this] { handleAtButtonClickEvent(); });
    QuanziComposerParts::addMenuButton(m_menuView, 65, QStringLiteral("luntan_fabu_topic"),
                                       [this] { handleTopicButtonClickEvent(); });
    // Asked only once the bar exists, because the reply adds the follow box to it. The screen is
    // usable meanwhile, just without the box.
    getFollowUserState();

    // Connected before the text view takes the focus below, so the layout also follows the first
    // keyboard.
    ui::Keyboard *keyboard = ui::Keyboard::instance();
    connect(keyboard, &ui::Keyboard::keyboardWillShow, this,
            [this](const ui::KeyboardInfo &info) { layoutForKeyboard(info.frameEnd.height()); });
    connect(keyboard, &ui::Keyboard::keyboardWillHide, this, [this] { layoutForKeyboard(0); });
    m_content->becomeFirstResponder();
}

void QuanziReplyViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    if (!m_content)
        return;
    // Topics go in without a space behind them, names with one. Either way the hint is cleared
    // here directly, without relying on textViewDidChange.
    if (QuanziComposerParts::insertPicked(m_content, m_topicList, QStringLiteral("%1")))
        m_placeholder->setText(QString());
    if (QuanziComposerParts::insertPicked(m_content, m_userList, QStringLiteral("@%1 ")))
        m_placeholder->setText(QString());
}

// ---- Follow check box -----------------------------------------------------

void QuanziReplyViewController::getFollowUserState()
{
    // Never offer the user to follow herself (nor an unknown author).
    if (m_followUserId == storedUserId() || m_followUserId <= 0)
        return;
    // Reached only for a positive id that is not the user's own. With nobody logged in the stored
    // id is 0, so the state of author 7, say, is still asked for.
    UserSpaceInfo::getWithParameters({{QStringLiteral("userId"), m_followUserId}}, this,
                                     [this](const std::optional<UserSpaceInfo> &info, const net::Error &error) {
                                         // A reply can fail in two ways: with an error, or without
                                         // one but also without usable info. The second gets the
                                         // wrong-shape error, so the user is told in both cases.
                                         if (error || !info) {
                                             // No box; said as the follow's own failures are.
                                             handleError(error ? error : ApiRequest::wrongShapeError());
                                             return;
                                         }
                                         // Must be stored before the box is made, since
                                         // makeGuanzhuButton reads the name and the state from it
                                         // unchecked.
                                         m_userSpaceInfo = info;
                                         makeGuanzhuButton();
                                     });
}

void QuanziReplyViewController::makeGuanzhuButton()
{
    if (!m_menuView)
        return;
    // A state above 0 means the author is already followed, and the box starts out checked.
    m_guanzhuButton = QuanziComposerParts::addFollowBox(m_menuView, m_userSpaceInfo->userBase().username(),
                                                        m_userSpaceInfo->fansAndFollowState() > 0,
                                                        [this] { handleGuanzhuButtonClickEvent(); });
}

void QuanziReplyViewController::handleGuanzhuButtonClickEvent()
{
    // Only state 0 sends a follow. Once the state is anything else a tap does nothing, so this box
    // never takes a follow back. The flag stops a second tap while the first is on its way.
    if (!m_userSpaceInfo || m_userSpaceInfo->fansAndFollowState() != 0 || m_followInFlight)
        return;
    m_followInFlight = true;
    showHud();
    FansAndFollow::addWithParameters(FansAndFollow::parametersWithFriendUserId(m_followUserId), this,
                                     [this](const QJsonObject &content, const net::Error &error) {
                                         hideHud();
                                         // Cleared before the error check, so a failed follow can
                                         // be tapped again; the state is still 0 then.
                                         m_followInFlight = false;
                                         if (error) {
                                             handleError(error);
                                             return;
                                         }
                                         // The new state comes from the server's reply and is not
                                         // assumed. If it is 0, the box stays unmarked and another
                                         // tap sends again; above 0, the box is marked and later
                                         // taps are ignored.
                                         m_userSpaceInfo->setFansAndFollowState(FansAndFollow::stateInReply(content));
                                         if (m_userSpaceInfo->fansAndFollowState() <= 0 || !m_guanzhuButton)
                                             return;
                                         QuanziComposerParts::markFollowed(m_guanzhuButton);
                                     });
}

// ---- Pickers --------------------------------------------------------------

void QuanziReplyViewController::handleAtButtonClickEvent()
{
    dismissKeyboard();
    auto *picker = new AtListViewController;
    picker->setUserId(storedUserId());
    // The picker gets the shared pointer itself, so changes it makes to the list are seen here on
    // return.
    picker->setUserList(m_userList);
    picker->setTitle(QStringLiteral("我的好友"));
    presentInNavigation(picker);
}

void QuanziReplyViewController::handleTopicButtonClickEvent()
{
    dismissKeyboard();
    auto *picker = new TopicListViewController;
    picker->setTopicList(m_topicList);
    picker->setTitle(QStringLiteral("话题"));
    presentInNavigation(picker);
}

// ---- Text and keyboard ----------------------------------------------------

void QuanziReplyViewController::textViewDidChange(ui::TextView *textView)
{
    m_placeholder->setText(textView->text().isEmpty() ? kPlaceholder : QString());
}

// Nothing is refused here. The keyboard is put away through the event queue, after this call has
// returned and the text view has dealt with the key; doing it at once would take the focus away in
// the middle of the edit.
bool QuanziReplyViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView,
                                                                               const ui::Range &, const QString &text)
{
    // The return key puts the keyboard away and still breaks the line.
    if (textView->tag() == kContentTag && text == QLatin1String("\n"))
        QMetaObject::invokeMethod(
            this, [this] { dismissKeyboard(); }, Qt::QueuedConnection);
    return true;
}

void QuanziReplyViewController::dismissKeyboard()
{
    if (m_content)
        m_content->resignFirstResponder();
}

// Serves both signals, with 0 for a hidden keyboard. `bottom` is the height of the text view and
// also the top of the bar: with a height of 600, a bar of 40 and a keyboard of 250 it is 310, so
// the bar covers 310 to 350 and meets the keyboard.
void QuanziReplyViewController::layoutForKeyboard(qreal keyboardHeight)
{
    if (!m_content || !m_menuView)
        return;
    const qreal width = Function::getScreenWidth();
    const qreal menuHeight = QuanziComposerParts::kMenuViewHeight;
    const qreal bottom = Function::getScreenHeight(this) - menuHeight - keyboardHeight;
    // The text view shrinks as well, so its last lines are not hidden behind the bar. Both
    // animations take the same time to keep the two edges together.
    ui::Animation::animate(m_content, "frame", QRectF(0, 0, width, bottom), kKeyboardMs);
    ui::Animation::animate(m_menuView, "frame", QRectF(0, bottom, width, menuHeight), kKeyboardMs);
}

// ---- Sending --------------------------------------------------------------

void QuanziReplyViewController::handleLeftItemClickEvent()
{
    dismissKeyboard();
    dismissViewController(true);
}

void QuanziReplyViewController::handleRightItemClickEvent()
{
    if (!m_content)
        return;
    // Checked before the flag is set, so a text that is too short does not block the next try.
    if (m_content->text().size() < 2) {
        Function::alert(kTooShort);
        return;
    }
    if (m_theRequestIsBeingSubmitted)
        return;
    // Stays set until the reply arrives, so a second tap cannot send the same text twice.
    m_theRequestIsBeingSubmitted = true;
    dismissKeyboard();
    QVariantMap parameters{{QStringLiteral("Content"), m_content->text()}};
    // 0 means that no review is quoted, and the key is then left out altogether.
    if (m_quoteReviewId != 0)
        parameters.insert(QStringLiteral("QuoteReviewId"), m_quoteReviewId);
    showHud();
    QuanziCompose::addReviewWithParameters(m_quanziId, parameters, this, [this](const net::Error &error) {
        // The indicator and the flag are reset before the error check. After a failure the screen
        // stays open with its text and can send again.
        hideHud();
        m_theRequestIsBeingSubmitted = false;
        if (error) {
            handleError(error);
            return;
        }
        // Set before the opener reloads, because the same value is passed to it; the screen closes
        // last.
        m_backRefresh = true;
        if (ReloadTheDataDelegate *opener = m_delegateReload.get())
            opener->reloadTheData(m_backRefresh);
        dismissViewController(true);
    });
}
