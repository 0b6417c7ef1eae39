// The reply composer for a post or one of its reviews: the text, the friend
// and topic pickers, and a check box to follow the author answered (never
// offered for the user herself). One POST, then the detail page reloads.
#pragma once

#include "circles/PickedList.h"
#include "circles/UserSpaceInfo.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TextView.h"

#include <QPointer>
#include <QStringList>

#include <optional>

namespace ui {
class Button;
class Label;
} // namespace ui

class QuanziReplyViewController : public RootViewController,
                                  public ui::TextViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kContentTag = 1000;
    static inline const QString kPlaceholder = QStringLiteral("写回复...");
    static inline const QString kTooShort = QStringLiteral("回复内容不能少于2个字符。");

    explicit QuanziReplyViewController(QObject *parent = nullptr);
    ~QuanziReplyViewController() override;

    int quanziId() const { return m_quanziId; }
    void setQuanziId(int id) { m_quanziId = id; }
    int followUserId() const { return m_followUserId; }
    void setFollowUserId(int id) { m_followUserId = id; }
    // The review replied to (0: the post itself).
    int quoteReviewId() const { return m_quoteReviewId; }
    void setQuoteReviewId(int id) { m_quoteReviewId = id; }
    // The @names the reply starts with, as the opener gave them.
    QStringList userList() const { return m_openerNames; }
    void setUserList(const QStringList &names)
    {
        m_openerNames = names;
        *m_userList = names;
    }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    bool backRefresh() const { return m_backRefresh; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ui::TextView *content() const { return m_content; }
    ui::Label *placeholder() const { return m_placeholder; }
    ui::View *menuView() const { return m_menuView; }
    // The follow check box, once the author's profile is in (none for the user herself).
    ui::Button *guanzhuButton() const { return m_guanzhuButton; }
    const std::optional<UserSpaceInfo> &userSpaceInfo() const { return m_userSpaceInfo; }

    // ---- Handlers ---------------------------------------------------------
    void handleLeftItemClickEvent();
    void handleRightItemClickEvent();
    void handleAtButtonClickEvent();
    void handleTopicButtonClickEvent();
    void handleGuanzhuButtonClickEvent();

    void textViewDidChange(ui::TextView *textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &range,
                                                        const QString &text) override;

private:
    void getFollowUserState();
    void makeGuanzhuButton();
    void layoutForKeyboard(qreal keyboardHeight);
    void dismissKeyboard();

    int m_quanziId = 0;
    int m_followUserId = 0;
    int m_quoteReviewId = 0;
    QStringList m_openerNames;
    PickedList m_userList = std::make_shared<QStringList>();
    PickedList m_topicList = std::make_shared<QStringList>();
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
    bool m_theRequestIsBeingSubmitted = false;
    bool m_followInFlight = false;
    std::optional<UserSpaceInfo> m_userSpaceInfo;

    QPointer<ui::TextView> m_content;
    QPointer<ui::Label> m_placeholder;
    QPointer<ui::View> m_menuView;
    QPointer<ui::Button> m_guanzhuButton;
};
