/*
 * The screen for answering a mention: a text view with a tool bar below it that moves up with the
 * keyboard. The two pickers get string lists shared with this screen, and viewWillAppear moves
 * what they left there into the text at the cursor. A separate request asks whether the user
 * already follows the person being answered and adds a follow box to the bar. Sending posts the
 * text with the notice and quote ids, tells the opener to reload and closes the screen. The ids
 * have to be set before the view loads or the answer is sent.
 */
#include "messages/MyAtReplyViewController.h"

#include "circles/AtListViewController.h"
#include "circles/FansAndFollow.h"
#include "circles/QuanziComposerParts.h"
#include "circles/TopicListViewController.h"

#include "app/records/UserState.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

constexpr int kKeyboardMoveMs = 300;
// The id of the logged-in user is stored as text and turned into a number here for comparing and
// for the friend picker.
int storedUserId()
{
    return Function::intValue(SaveData::stringValue(SaveData::kUserId));
}

} // namespace

MyAtReplyViewController::MyAtReplyViewController(QObject *parent) : RootViewController(parent) { }

MyAtReplyViewController::~MyAtReplyViewController()
{
    // The text view holds this object as its delegate, so the link is cut before this object goes
    // away.
    if (m_content)
        m_content->setDelegate(nullptr);
}

void MyAtReplyViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    buildNavigationItems();
    // A list set earlier is kept. Both lists must exist before a picker opens, because the picker
    // receives the pointer itself.
    if (!m_userList)
        m_userList = std::make_shared<QStringList>();
    if (!m_topicList)
        m_topicList = std::make_shared<QStringList>();
    // The content and the bar come first: the follow box is added to the bar, and the keyboard
    // handlers move both.
    buildContent();
    buildMenuView();
    getFollowUserState();
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow, this,
            &MyAtReplyViewController::keyboardWillShow);
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillHide, this,
            &MyAtReplyViewController::keyboardWillHide);
    // The keyboard opens with the screen, once the bar can ride it.
    m_content->becomeFirstResponder();
}

void MyAtReplyViewController::buildNavigationItems()
{
    CustomBarItem *cancel = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("取消"),
                                                                       Qt::white, 14, CustomBarItem::ItemTypeLeft);
    cancel->setOffset(5);
    cancel->addTarget(this, [this] { handleLeftItemClickEvent(this); });
    CustomBarItem *send = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("发送"),
                                                                     Qt::white, 14, CustomBarItem::ItemTypeRight);
    send->setOffset(5);
    send->addTarget(this, [this] { handleRightItemClickEvent(); });
}

void MyAtReplyViewController::buildContent()
{
    const qreal width = Function::getScreenWidth();
    const qreal height = Function::getScreenHeight(this);
    auto *container = new ui::View(QRectF(0, 0, width, height));
    view()->addSubview(container);

    // Leaves the bar's height free at the bottom, the same split placeForKeyboard uses with a
    // keyboard height of 0.
    m_content = new ui::TextView(QRectF(0, 0, width, height - kMenuViewHeight));
    m_content->setTag(ContentTag);
    m_content->setFont(ui::Font::systemFontOfSize(16));
    m_content->setBackgroundColor(Qt::white);
    m_content->setDelegate(this);
    container->addSubview(m_content);

    m_placeholder = new ui::Label(QRectF(8, 3, 200, 30));
    m_placeholder->setFont(ui::Font::systemFontOfSize(16));
    m_placeholder->setTextColor(Function::getColorForMemo1());
    m_placeholder->setBackgroundColor(Qt::transparent);
    // The placeholder lies on top of the text view; without this it could catch the taps meant for
    // the text.
    m_placeholder->setUserInteractionEnabled(false);
    m_placeholder->setText(QStringLiteral("写回复..."));
    m_content->addSubview(m_placeholder);
}

void MyAtReplyViewController::buildMenuView()
{
    const qreal width = Function::getScreenWidth();
    const qreal top = Function::getScreenHeight(this) - kMenuViewHeight;
    m_menuView = new ui::View(QRectF(0, top, width, kMenuViewHeight));
    m_menuView->setBackgroundColor(Function::getColorForBarBg());
    view()->addSubview(m_menuView);

    // A clear button over the whole bar closes the keyboard. It is added first so that the tool
    // buttons lie above it and get their own taps.
    auto *kong = new ui::Button(QRectF(0, 0, width, kMenuViewHeight));
    kong->setBackgroundColor(Qt::transparent);
    kong->onTouchUpInside([this] { handleKongButtonClickEvent(); });
    m_menuView->addSubview(kong);

    auto *line = new ui::View(QRectF(0, 0, width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    m_menuView->addSubview(line);

    // Each tool names its image, its x position and the method its tap calls.
    const struct
    {
        const char *image;
        qreal x;
        void (MyAtReplyViewController::*action)();
    } tools[] = {{"luntan_fabu_at", 15, &MyAtReplyViewController::handleAtButtonClickEvent},
                 {"luntan_fabu_topic", 65, &MyAtReplyViewController::handleTopicButtonClickEvent}};
    for (const auto &tool : tools) {
        auto *button = new ui::Button(QRectF(tool.x, 0, 44, 44));
        button->setImageForState(ui::Image::named(QString::fromLatin1(tool.image)));
        // The method pointer is copied into the closure, because the table and the loop variable
        // are gone when the tap comes.
        button->onTouchUpInside([this, action = tool.action] { (this->*action)(); });
        m_menuView->addSubview(button);
    }
}

// ---- Mentions and topics ----------------------------------------------------

void MyAtReplyViewController::viewWillAppear(bool animated)
{
    // Also runs at the first appearance, when the lists are normally empty and nothing is
    // inserted.
    RootViewController::viewWillAppear(animated);
    // Only the first of each list goes in; the pickers add one at a time.
    if (m_topicList && !m_topicList->isEmpty()) {
        insertAtCursor(m_topicList->first());
        // Emptied after use, or the same topic would go in again at the next appearance.
        m_topicList->clear();
    }
    if (m_userList && !m_userList->isEmpty()) {
        // The space after the name ends the mention, so that text typed next does not run into it.
        insertAtCursor(QStringLiteral("@%1 ").arg(m_userList->first()));
        m_userList->clear();
    }
}

void MyAtReplyViewController::insertAtCursor(const QString &text)
{
    // The lists may be filled although the view was never built; then there is nowhere to insert.
    if (!m_content)
        return;
    m_content->becomeFirstResponder();
    const QString old = m_content->text();
    // Keeps the position inside the text: with 4 characters, a location of 9 becomes 4 and the
    // insertion goes to the end.
    const int cursor = std::clamp(m_content->selectedRange().location, 0, int(old.size()));
    // With the cursor at 2 in "hello", "@Ann " gives "he@Ann llo", and the cursor moves to 7,
    // right behind the inserted text.
    m_content->setText(old.left(cursor) + text + old.mid(cursor));
    m_content->setSelectedRange({cursor + int(text.size()), 0});
    // Hidden directly, without relying on the text view to report a change made by code.
    m_placeholder->setText(QString());
}

void MyAtReplyViewController::handleKongButtonClickEvent()
{
    if (m_content)
        m_content->resignFirstResponder();
}

void MyAtReplyViewController::handleAtButtonClickEvent()
{
    handleKongButtonClickEvent();
    auto *picker = new AtListViewController;
    picker->setUserId(storedUserId());
    // The picker shares this list rather than a copy, so a name it adds is found by viewWillAppear
    // when this screen returns.
    picker->setUserList(m_userList);
    picker->setTitle(QStringLiteral("我的好友"));
    presentInNavigation(picker);
}

void MyAtReplyViewController::handleTopicButtonClickEvent()
{
    handleKongButtonClickEvent();
    auto *picker = new TopicListViewController;
    picker->setTopicList(m_topicList);
    picker->setTitle(QStringLiteral("话题"));
    presentInNavigation(picker);
}

// ---- Text view --------------------------------------------------------------

void MyAtReplyViewController::textViewDidChange(ui::TextView *textView)
{
    // The hint is swapped by its text and not by hiding the label, so it returns as soon as the
    // last character is deleted.
    m_placeholder->setText(textView->text().isEmpty() ? QStringLiteral("写回复...") : QString());
}

bool MyAtReplyViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &,
                                                                             const QString &text)
{
    // The return key closes the keyboard; the line break stays.
    if (textView->tag() == ContentTag && text == QLatin1String("\n"))
        textView->resignFirstResponder();
    // The change is accepted in every case, also when the return key has just closed the keyboard.
    return true;
}

// ---- Keyboard ---------------------------------------------------------------

void MyAtReplyViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    placeForKeyboard(info.frameEnd.height());
}

void MyAtReplyViewController::keyboardWillHide(const ui::KeyboardInfo &)
{
    placeForKeyboard(0);
}

void MyAtReplyViewController::placeForKeyboard(qreal keyboardHeight)
{
    if (!m_content || !m_menuView)
        return;
    const qreal width = Function::getScreenWidth();
    // The bar's top edge is also the text view's height, so the two stay joined. With a usable
    // height of 600, a bar of 44 and a keyboard of 250, top is 306 and the bar ends at 350, where
    // the keyboard begins.
    const qreal top = Function::getScreenHeight(this) - kMenuViewHeight - keyboardHeight;
    // Both animations run for the same time, so that text and bar move together.
    ui::Animation::animate(m_content, "frame", QRectF(0, 0, width, top), kKeyboardMoveMs);
    ui::Animation::animate(m_menuView, "frame", QRectF(0, top, width, kMenuViewHeight), kKeyboardMoveMs);
}

// ---- Follow box -------------------------------------------------------------

void MyAtReplyViewController::getFollowUserState()
{
    // Nobody to follow, or the user herself.
    if (m_followUserId == 0 || m_followUserId == storedUserId())
        return;
    UserState::getJsonWithParameters({{QStringLiteral("userId"), m_followUserId}}, this,
                                     [this](const std::optional<QJsonObject> &profile, const net::Error &error) {
                                         // A failed profile request only means no follow box; the
                                         // answer can still be written and sent.
                                         if (error || !profile)
                                             return;
                                         // Stored before the box is drawn, because showFollowBox
                                         // reads it to decide whether the button starts as
                                         // followed.
                                         m_fansAndFollowState = Json::intValue(*profile, "FansAndFollowState");
                                         showFollowBox(Json::stringValue(*profile, "UserBase.Username"));
                                     });
}

void MyAtReplyViewController::showFollowBox(const QString &username)
{
    if (!m_menuView)
        return;
    // The button is kept so that a later successful follow can change its look.
    m_followButton = QuanziComposerParts::addFollowBox(m_menuView, username, m_fansAndFollowState > 0,
                                                       [this] { handleGuanzhuButtonClickEvent(); });
}

void MyAtReplyViewController::handleGuanzhuButtonClickEvent()
{
    // Only state 0 leads to a request, so a tap on a person already followed does nothing.
    if (m_fansAndFollowState != 0 || !m_followButton)
        return;
    showHud();
    FansAndFollow::addWithParameters(FansAndFollow::parametersWithFriendUserId(m_followUserId), this,
                                     [this](const QJsonObject &content, const net::Error &error) {
                                         // Comes before the error check, so the progress display
                                         // also ends when the request fails.
                                         hideHud();
                                         if (error)
                                             return;
                                         // The state comes from the server's answer, and the
                                         // button changes only if that state is above 0.
                                         m_fansAndFollowState = Json::intValue(content, "FansAndFollowState");
                                         if (m_fansAndFollowState > 0 && m_followButton)
                                             QuanziComposerParts::markFollowed(m_followButton);
                                     });
}

// ---- Send and cancel --------------------------------------------------------

bool MyAtReplyViewController::handleLeftItemClickEvent(QObject *)
{
    // The keyboard is closed before the screen goes, here and after a successful send.
    handleKongButtonClickEvent();
    dismissViewController(true);
    return true;
}

void MyAtReplyViewController::handleRightItemClickEvent()
{
    const QString text = m_content ? m_content->text() : QString();
    // The length is that of the raw text, so spaces and line breaks count. A text that is too
    // short is refused before the submit flag is set, and the next tap starts afresh.
    if (text.size() < kMinimumLength) {
        Function::alert(QStringLiteral("回复内容不能少于2个字符。"));
        return;
    }
    // One tap, one answer.
    if (m_theRequestIsBeingSubmitted)
        return;
    // Set before the request leaves, so a second tap during the wait returns above.
    m_theRequestIsBeingSubmitted = true;
    showHud();
    const QVariantMap parameters{{QStringLiteral("ReplyContent"), text},
                                 {QStringLiteral("NoticeId"), m_noticeId},
                                 {QStringLiteral("QuoteReviewId"), m_quoteReviewId}};
    AtAndLikeMessage::addReviewWithParameters(parameters, this, [this](const net::Error &error) {
        hideHud();
        // Cleared on success and on failure alike; if it stayed set after an error, no further
        // attempt could be sent.
        m_theRequestIsBeingSubmitted = false;
        if (error) {
            handleError(error);
            // After an error the screen stays open with the text untouched, ready for another try.
            return;
        }
        handleKongButtonClickEvent();
        // Marks the notice held here as answered, without fetching it again.
        m_atAndLikeMessage.setIsReply(true);
        m_backRefresh = true;
        // The opener is told before the screen closes; without one the answer has still been sent
        // and only the reload is left out.
        if (ReloadTheDataDelegate *opener = delegateReload())
            opener->reloadTheData(m_backRefresh);
        dismissViewController(true);
    });
}
