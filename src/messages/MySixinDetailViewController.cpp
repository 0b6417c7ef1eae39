/*
 * Shows one private conversation as bubbles, oldest at the top, with a bar below for writing the
 * next message. Loading starts in viewDidLoad once the table and the bar exist; if the
 * conversation's id isn't known yet, the user's conversations are searched for the friend first.
 * Pages meet in showPage, which puts older messages in front and keeps the view in place.
 * m_loading and m_pageOver decide whether another page may be requested. A sent message is
 * appended locally after the server accepts it, without loading the page again.
 */
#include "messages/MySixinDetailViewController.h"

#include "messages/SixinList.h"

#include "circles/SpaceViewController.h"

#include "app/util/RowAt.h"
#include "app/records/UserInfo.h"
#include "app/records/UserState.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/net/Error.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace {

// Own and received messages have separate reuse pools, so a recycled cell stays on the side it was
// built for.
const QString kMineIdentifier = QStringLiteral("cellMyIdentifier");
const QString kOtherIdentifier = QStringLiteral("cellIdentifier");
constexpr int kKeyboardMoveMs = 300;
constexpr qreal kEstimatedRowHeight = 80;
// How many pages of conversations are searched for the one with a friend.
constexpr int kLookupPages = 20;
// Used both for measuring and for the label; if the two differed, bubbles would no longer fit
// their texts.
ui::Font contentFont()
{
    return ui::Font::systemFontOfSize(16);
}

// A screen 320 wide leaves 200 for the text. With 65 on the avatar's side and 16 of padding inside
// the bubble, 39 stays free on the far side.
qreal contentMaxWidth()
{
    return Function::getScreenWidth() - 120;
}

// The head of a message a bubble shows (the whole of any but a huge one).
QString shownText(const QString &text)
{
    return Function::textForLines(text, contentFont(), contentMaxWidth(), 0);
}

// Measures the shortened text, the same one the label gets, so a huge message doesn't reserve room
// for lines that aren't drawn.
qreal textHeight(const QString &text)
{
    return Function::getTextHeight(shownText(text), contentFont(), float(contentMaxWidth()), 10000);
}

QColor underlineGrey()
{
    return Function::getColorForImageWait();
}

} // namespace

MySixinDetailViewController::MySixinDetailViewController(QObject *parent) : RootViewController(parent) { }

// The table and the field hold this controller as their delegate. Unhooking them keeps a view that
// outlives it from calling back into a destroyed object.
MySixinDetailViewController::~MySixinDetailViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_contentTextField)
        m_contentTextField->setDelegate(nullptr);
}

void MySixinDetailViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    // The space page hands over the user's id for both: look the conversation up.
    m_topicKnown = m_privateMessageTopicId != m_friendUserId;
    // The order counts: the bar takes its position from the table's frame, and the first load
    // needs the table to show its result.
    buildTable();
    buildMenuView();
    reloadData();
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow, this,
            &MySixinDetailViewController::keyboardWillShow);
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillHide, this,
            &MySixinDetailViewController::keyboardWillHide);
}

void MySixinDetailViewController::buildTable()
{
    const qreal height = Function::getScreenHeight(this) - kMenuViewHeight;
    m_tableView = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), height), ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBounces(true);
    m_tableView->setAlwaysBounceVertical(true);
    // Bubbles are as tall as their texts: only those near sight are measured.
    m_tableView->setEstimatedRowHeight(kEstimatedRowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
}

void MySixinDetailViewController::buildMenuView()
{
    const qreal width = Function::getScreenWidth();
    const qreal line = ui::View::hairline();
    // Starts where the table ends, so buildTable has to run first.
    m_menuView = new ui::View(QRectF(0, m_tableView->frame().height(), width, kMenuViewHeight));
    m_menuView->setBackgroundColor(Qt::white);
    view()->addSubview(m_menuView);

    auto *top = new ui::View(QRectF(0, 0, width, line));
    top->setBackgroundColor(Function::getColorForLine());
    m_menuView->addSubview(top);

    m_contentTextField = new ui::TextField(QRectF(15, 10, width - 80, 24));
    m_contentTextField->setBackgroundColor(Qt::transparent);
    m_contentTextField->setReturnKeyType(ui::ReturnKeyType::Send);
    m_contentTextField->setDelegate(this);
    m_menuView->addSubview(m_contentTextField);

    // A base line with a short tick at each end forms the field's bracket. On a screen 320 wide
    // the base runs from 10 to 260 and the right tick stands at 259.5. The pieces are kept in
    // m_underline so that they change colour together on focus.
    for (const QRectF &frame :
         {QRectF(10, 36.5, width - 70, line), QRectF(10, 33, line, 4), QRectF(width - 60.5, 33, line, 4)}) {
        auto *part = new ui::View(frame);
        m_menuView->addSubview(part);
        m_underline.append(part);
    }
    colourUnderline(underlineGrey());

    m_sendButton = new ui::Button(QRectF(width - 50, 7, 40, 30));
    m_sendButton->setBackgroundColor(Function::getColorForButton1());
    m_sendButton->setTitleForState(QStringLiteral("发送"));
    m_sendButton->setTitleColorForState(Qt::white);
    m_sendButton->setTitleFont(ui::Font::systemFontOfSize(14));
    m_sendButton->setCornerRadius(3);
    m_sendButton->setClipsToBounds(true);
    m_sendButton->onTouchUpInside([this] { handleSendButtonClickEvent(); });
    m_menuView->addSubview(m_sendButton);
}

void MySixinDetailViewController::colourUnderline(const QColor &color)
{
    for (const QPointer<ui::View> &part : std::as_const(m_underline))
        if (part)
            part->setBackgroundColor(color);
}

// ---- Pages ------------------------------------------------------------------

void MySixinDetailViewController::reloadData()
{
    // The flags are cleared before loading, as loadData returns at once while either of them is
    // set.
    m_currentPage = 1;
    m_loading = false;
    m_pageOver = false;
    loadData();
}

void MySixinDetailViewController::loadMoreData()
{
    // The check comes before the counter is raised. Scrolling calls this many times during one
    // pull, and without it the counter would run ahead of the pages really loaded.
    if (m_loading || m_pageOver)
        return;
    ++m_currentPage;
    loadData();
}

void MySixinDetailViewController::loadData()
{
    if (m_loading || m_pageOver)
        return;
    m_loading = true;
    // Kept by value for the callback, so the answer is handled as the page that was asked for even
    // if m_currentPage changes meanwhile.
    const int page = m_currentPage;
    // m_loading stays set during the whole search, which keeps pulls from starting a second one.
    if (!m_topicKnown) {
        findConversationThenLoad(1);
        return;
    }
    showHud();
    SixinDetail::getListWithParameters(
        {{QStringLiteral("page"), page}, {QStringLiteral("privateMessageTopicId"), m_privateMessageTopicId}}, this,
        [this, page](const std::optional<QList<SixinDetail>> &list, const net::Error &error) {
            hideHud();
            if (error) {
                // The page can be asked for again by the next pull.
                m_loading = false;
                // If page 3 fails the counter goes back to 2, and the next pull raises it to 3
                // again.
                m_currentPage = std::max(1, page - 1);
                handleError(error);
                return;
            }
            // A missing list is treated as an empty page, which ends the paging in showPage.
            showPage(page, list.value_or(QList<SixinDetail>()));
        });
}

// Walks the user's conversations for the one with the friend; none found
// within the pages there are is a conversation not started yet.
void MySixinDetailViewController::findConversationThenLoad(int page)
{
    showHud();
    SixinList::getListWithParameters(
        {{QStringLiteral("page"), page}}, this,
        [this, page](const std::optional<QList<SixinList>> &list, const net::Error &error) {
            hideHud();
            if (error) {
                m_loading = false;
                handleError(error);
                return;
            }
            const QList<SixinList> topics = list.value_or(QList<SixinList>());
            for (const SixinList &topic : topics)
                if (topic.friendUserId() == m_friendUserId) {
                    m_privateMessageTopicId = topic.thisId();
                    // Both flags have to change before loadData is called: with m_loading still
                    // set it would return at once, and with m_topicKnown still false it would
                    // start the search again.
                    m_topicKnown = true;
                    m_loading = false;
                    loadData();
                    return;
                }
            // An empty page marks the end of the conversations. Otherwise the search goes on up to
            // page 20, so it makes at most 20 requests.
            if (!topics.isEmpty() && page < kLookupPages) {
                findConversationThenLoad(page + 1);
                return;
            }
            // The empty page shown next sets m_pageOver, so no messages are requested for a
            // conversation that doesn't exist. Sending still works, since it names the friend and
            // not the conversation.
            m_privateMessageTopicId = 0;
            m_topicKnown = true;
            showPage(1, {});
        });
}

void MySixinDetailViewController::showPage(int page, const QList<SixinDetail> &messages)
{
    // Read before the reload, because afterwards the table reports the new height.
    const qreal before = m_tableView ? m_tableView->contentSize().height() : 0;
    if (page == 1)
        m_dataList.clear();
    // Each page comes newest first: inserting each at the top leaves it oldest first.
    for (const SixinDetail &message : messages)
        m_dataList.prepend(message);
    if (m_tableView) {
        m_tableView->reloadData();
        const qreal after = m_tableView->contentSize().height();
        // An older page: the row that was on top stays where it was.
        const qreal y = page == 1 ? std::max<qreal>(0, after - m_tableView->bounds().height() - before)
                                  : m_tableView->rectForRowAtIndexPath({0, int(messages.size())}).top() + m_scrollViewY;
        // On the first page, with nothing shown before, 1500 of content in a window 500 high gives
        // 1000, the bottom; shorter content gives 0. When 20 older messages arrive, the former top
        // row is row 20, and the last scroll offset is added to its top, so a pull of 60 lands 60
        // above it.
        m_tableView->setContentOffset(QPointF(0, y));
    }
    // Cleared after the offset is set: should that call scrollViewDidScroll with a pulled offset,
    // the flag still blocks another load.
    m_loading = false;
    // A short page doesn't end the paging; it takes an empty one, so the last pull costs one more
    // request.
    m_pageOver = messages.isEmpty();
}

void MySixinDetailViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    const qreal y = scrollView->contentOffset().y();
    // An offset of exactly 0 isn't stored, so showPage works with the last other position.
    if (y != 0)
        m_scrollViewY = y;
    // The offset is negative while the list is pulled down past its top, which is how older
    // messages are asked for.
    if (y < -kPullDistance)
        loadMoreData();
}

void MySixinDetailViewController::scrollViewWillBeginDragging(ui::ScrollView *)
{
    if (m_contentTextField)
        m_contentTextField->resignFirstResponder();
}

// ---- Sending ----------------------------------------------------------------

void MySixinDetailViewController::handleSendButtonClickEvent()
{
    // One message at a time: a second tap or return key before the answer would send the same text
    // twice.
    if (m_sending || !m_contentTextField)
        return;
    const QString text = m_contentTextField->text();
    if (text.isEmpty())
        return;
    m_sending = true;
    showHud();
    SixinDetail::addWithParameters(
        {{QStringLiteral("Content"), text}, {QStringLiteral("FriendUserId"), m_friendUserId}}, this,
        [this, text](const net::Error &error) {
            // Released on success and failure alike, or no further message could be sent. After a
            // failure the text is still in the field and can be sent again.
            m_sending = false;
            hideHud();
            if (error) {
                handleError(error);
                return;
            }
            appendSent(text);
        });
}

// The bubble holds what was sent; the field is emptied only when it still
// holds that text (typing on meanwhile keeps the new text).
void MySixinDetailViewController::appendSent(const QString &text)
{
    SixinDetail message;
    message.setContent(text);
    // The sender's id decides the side: the cell compares it with the stored user id, so the new
    // bubble needs it to appear as the user's own.
    if (const UserState *state = userState()) {
        message.setSendUserId(state->userInfo().thisId());
        message.setSendUserSFace(state->userInfo().userBase().face());
    }
    // The list runs from oldest to newest, so a new message goes to the end, while showPage adds
    // older ones at the front.
    m_dataList.append(message);
    if (m_contentTextField) {
        m_contentTextField->resignFirstResponder();
        if (m_contentTextField->text() == text)
            m_contentTextField->setText(QString());
    }
    if (m_tableView) {
        // The table has to know the new row before it can scroll to it.
        m_tableView->reloadData();
        scrollToBottom(true);
    }
}

void MySixinDetailViewController::scrollToBottom(bool animated)
{
    // By the last row: the table measures the rows it lands on.
    if (!m_dataList.isEmpty()) {
        m_tableView->scrollToRowAtIndexPathAtScrollPositionAnimated({0, int(m_dataList.size()) - 1},
                                                                    ui::TableViewScrollPosition::Bottom, animated);
        return;
    }
    // Reached with no messages: content shorter than the window would give a negative offset, so
    // it stops at 0.
    const qreal y = std::max<qreal>(0, m_tableView->contentSize().height() - m_tableView->bounds().height());
    m_tableView->setContentOffsetAnimated(QPointF(0, y), animated);
}

void MySixinDetailViewController::handleFaceButtonClickEvent(QWidget *sender)
{
    // The row is worked out at the time of the tap, since the cell may have been reused since the
    // button was set up. The range check covers a row the list no longer has.
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(sender, m_tableView);
    if (!indexPath.isValid() || indexPath.row >= m_dataList.size())
        return;
    const SixinDetail &message = m_dataList.at(indexPath.row);
    auto *space = new SpaceViewController;
    space->setUserId(message.sendUserId());
    pushScreen(space, message.sendUsername());
}

// ---- Text field -------------------------------------------------------------

void MySixinDetailViewController::textFieldDidBeginEditing(ui::TextField *)
{
    colourUnderline(Function::getColorForTitle1());
}

bool MySixinDetailViewController::textFieldShouldEndEditing(ui::TextField *textField)
{
    // The highlight goes back to grey just for an empty field; an unsent draft keeps it.
    if (textField->text().isEmpty())
        colourUnderline(underlineGrey());
    return true;
}

bool MySixinDetailViewController::textFieldShouldReturn(ui::TextField *textField)
{
    // On an empty field the return key merely closes the keyboard, as the send handler ignores
    // empty text.
    textField->resignFirstResponder();
    handleSendButtonClickEvent();
    return true;
}

// ---- Keyboard ---------------------------------------------------------------

void MySixinDetailViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    // The table is shortened first, then scrolled, so that the newest message ends up above the
    // keyboard.
    placeForKeyboard(info.frameEnd.height());
    if (m_tableView)
        scrollToBottom(true);
}

void MySixinDetailViewController::keyboardWillHide(const ui::KeyboardInfo &)
{
    placeForKeyboard(0);
}

// The table's bottom and the bar's top are the same value, so the two move as one. A keyboard 216
// high raises the bar by 216 and shortens the table by as much; 0 puts both back.
void MySixinDetailViewController::placeForKeyboard(qreal keyboardHeight)
{
    if (!m_tableView || !m_menuView)
        return;
    const qreal width = Function::getScreenWidth();
    const qreal top = Function::getScreenHeight(this) - kMenuViewHeight - keyboardHeight;
    ui::Animation::animate(m_tableView, "frame", QRectF(0, 0, width, top), kKeyboardMoveMs);
    ui::Animation::animate(m_menuView, "frame", QRectF(0, top, width, kMenuViewHeight), kKeyboardMoveMs);
}

// ---- Table ------------------------------------------------------------------

qreal MySixinDetailViewController::rowHeightForText(const QString &text)
{
    // drawMessage uses this height for the row view too, so the table's row and its content agree.
    return textHeight(text) + 2 * kCellMarginTop + 2 * kCellPaddingIn;
}

int MySixinDetailViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

qreal MySixinDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    const SixinDetail *message = rowAt(m_dataList, indexPath.row);
    // A row the list doesn't hold gets no height, matching the missing cell below.
    return message ? rowHeightForText(message->content()) : 0;
}

ui::TableViewCell *MySixinDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                               const ui::IndexPath &indexPath)
{
    const SixinDetail *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return nullptr;
    const SixinDetail &message = *held;
    const bool mine = Function::intValue(SaveData::stringValue(SaveData::kUserId)) == message.sendUserId();
    const QString identifier = mine ? kMineIdentifier : kOtherIdentifier;
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, identifier);
    drawMessage(cell, message, mine);
    cell->setTag(indexPath.row);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void MySixinDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                   const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

// Lays out one message, mirrored for the user's own: avatar at the right edge and bubble to its
// left. Positions and colours are set on each draw, because width and height change with the text
// a reused cell receives.
void MySixinDetailViewController::drawMessage(ui::TableViewCell *cell, const SixinDetail &message, bool mine)
{
    const qreal W = Function::getScreenWidth();
    const qreal L = ui::View::hairline();
    const QString content = shownText(message.content());
    const qreal t = textHeight(message.content());
    // A text that fits one line gets a bubble as wide as the text.
    const qreal oneLine = contentFont().widthOfText(content);
    // The line break is tested as well, because two short lines could pass the width test and
    // would then be laid out as one line. With a limit of 200, a text 120 wide gets 120, and one
    // with a break gets 200.
    const bool fits = oneLine <= contentMaxWidth() && !content.contains(QLatin1Char('\n'));
    const qreal w = fits ? oneLine : contentMaxWidth();

    ui::View *row = Function::viewFindWithView(cell->contentView(), RowTag);
    row->setFrame(QRectF(0, 0, W, rowHeightForText(message.content())));

    ui::Button *avatar = Function::buttonFindWithView(row, AvatarTag);
    avatar->setFrame(QRectF(mine ? W - 50 : 10, 15, 40, 40));
    avatar->setBackgroundColor(Function::getColorForAvatarBg());
    avatar->setCornerRadius(20);
    avatar->setClipsToBounds(true);
    // Drops the action from the cell's former use, or one tap would open the space several times.
    avatar->removeAllActions();
    avatar->onTouchUpInside([this](ui::Button *b) { handleFaceButtonClickEvent(b); });
    // Clears the former picture, so a recycled cell doesn't show another sender's face until the
    // new one has loaded.
    avatar->setBackgroundImageForState(ui::Image());
    WebImage::setBackgroundImageForState(avatar, ui::ControlState::Normal, message.sendUserSFace());

    ui::View *bubble = Function::viewFindWithView(row, BubbleTag);
    // On a screen 320 wide with a text 100 wide, an own bubble runs from 139 to 255 and a received
    // one from 65 to 181, so both keep 65 free on the avatar's side. The least height of 40 equals
    // the avatar's.
    bubble->setFrame(QRectF(mine ? W - 81 - w : 65, 15, w + 16, std::max<qreal>(t + 16, 40)));
    bubble->setBackgroundColor(mine ? Function::getColorForMyBubble() : QColor(Qt::white));
    bubble->setBorderColor(mine ? Function::getColorForMyBubbleBorder() : Function::getColorForLine());
    bubble->setBorderWidth(L);
    bubble->setCornerRadius(5);
    bubble->setClipsToBounds(true);

    ui::Label *text = Function::labelFindWithView(row, TextTag);
    // Sits 8 inside the bubble on each side, which is where the 16 added to the bubble's width and
    // height goes.
    text->setFrame(QRectF(mine ? W - 73 - w : 73, 23, w, t));
    text->setFont(contentFont());
    text->setTextColor(Function::getColorForContent2());
    text->setBackgroundColor(Qt::transparent);
    text->setNumberOfLines(0);
    text->setLineBreakMode(ui::LineBreakMode::WordWrap);
    text->setText(content);

    ui::ImageView *tail = Function::imageViewFindWithView(row, TailTag);
    const ui::Image tailImage
        = ui::Image::named(mine ? QStringLiteral("talk_icon_right") : QStringLiteral("talk_icon_left"));
    tail->setImage(tailImage);
    const QSizeF size = tailImage.size();
    // The tail overlaps the bubble by one hairline, so that it covers the border where the two
    // meet and they look like one shape.
    tail->setFrame(QRectF(QPointF(mine ? W - 65 - L : 65 + L - size.width(), 30), size));
}
