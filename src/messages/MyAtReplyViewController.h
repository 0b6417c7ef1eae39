// The modal composer that answers a mention notice: a full-screen text view,
// a tool bar above the keyboard that inserts an @friend or a #topic# at the
// cursor, and (when the author to answer is somebody else) a box that
// follows that author. "发送" posts the answer; on success the notice is
// marked answered, the opener redraws and the composer closes.
#pragma once

#include "messages/AtAndLikeMessage.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TextView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace ui {
class Button;
class Label;
class View;
struct KeyboardInfo;
} // namespace ui

class MyAtReplyViewController : public RootViewController,
                                public ui::TextViewDelegate
{
    Q_OBJECT
public:
    enum Tag { ContentTag = 1000 };
    static constexpr qreal kMenuViewHeight = 44;
    static constexpr int kMinimumLength = 2;

    explicit MyAtReplyViewController(QObject *parent = nullptr);
    ~MyAtReplyViewController() override;

    // Names waiting to be inserted as "@name "; the friend picker appends to
    // the same list.
    std::shared_ptr<QStringList> userList() const { return m_userList; }
    void setUserList(std::shared_ptr<QStringList> list) { m_userList = std::move(list); }
    // "#title#" texts waiting to be inserted; the topic picker appends.
    std::shared_ptr<QStringList> topicList() const { return m_topicList; }
    void setTopicList(std::shared_ptr<QStringList> list) { m_topicList = std::move(list); }
    int noticeId() const { return m_noticeId; }
    void setNoticeId(int id) { m_noticeId = id; }
    int quoteReviewId() const { return m_quoteReviewId; }
    void setQuoteReviewId(int id) { m_quoteReviewId = id; }
    const AtAndLikeMessage &atAndLikeMessage() const { return m_atAndLikeMessage; }
    void setAtAndLikeMessage(const AtAndLikeMessage &notice) { m_atAndLikeMessage = notice; }
    int followUserId() const { return m_followUserId; }
    void setFollowUserId(int id) { m_followUserId = id; }
    bool backRefresh() const { return m_backRefresh; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    // The follow target's state once read (0 not followed, above 0 followed).
    int fansAndFollowState() const { return m_fansAndFollowState; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ui::TextView *contentView() const { return m_content.data(); }
    ui::Label *placeholder() const { return m_placeholder.data(); }
    ui::View *menuView() const { return m_menuView.data(); }
    // The follow box, once the target's profile arrived.
    ui::Button *followButton() const { return m_followButton.data(); }

    void handleKongButtonClickEvent();
    void handleAtButtonClickEvent();
    void handleTopicButtonClickEvent();
    bool handleLeftItemClickEvent(QObject *sender) override;
    void handleRightItemClickEvent();
    void handleGuanzhuButtonClickEvent();

    // ---- The text view ----------------------------------------------------
    void textViewDidChange(ui::TextView *textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &range,
                                                        const QString &text) override;

private:
    void buildNavigationItems();
    void buildContent();
    void buildMenuView();
    void insertAtCursor(const QString &text);
    void getFollowUserState();
    void showFollowBox(const QString &username);
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);
    void placeForKeyboard(qreal keyboardHeight);

    std::shared_ptr<QStringList> m_userList;
    std::shared_ptr<QStringList> m_topicList;
    int m_noticeId = 0;
    int m_quoteReviewId = 0;
    AtAndLikeMessage m_atAndLikeMessage;
    int m_followUserId = 0;
    bool m_backRefresh = false;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    int m_fansAndFollowState = 0;
    bool m_theRequestIsBeingSubmitted = false;

    QPointer<ui::TextView> m_content;
    QPointer<ui::Label> m_placeholder;
    QPointer<ui::View> m_menuView;
    QPointer<ui::Button> m_followButton;
};
