// One private conversation as chat bubbles, the oldest message at the top
// and the newest at the bottom, with a bar holding a text field and 发送 that
// rides the keyboard. Pulling the list down past its top loads the next
// older page above the messages shown, keeping the visible rows in place.
// Sending posts the text and appends it as the user's bubble; an avatar opens
// that user's space.
//
// Opened from the conversation list with the conversation's id, or from a
// user's space with that user's id as both values: then the conversation
// with that user is first looked up in the user's conversations (the server
// knows conversations only by their own ids), and a user with no
// conversation yet starts an empty one.
#pragma once

#include "messages/SixinDetail.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QPointer>

class MySixinDetailViewController : public RootViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    // Views of a message row, found by tag.
    enum Tag { RowTag = 10, AvatarTag = 11, BubbleTag = 12, TextTag = 13, TailTag = 14 };
    static constexpr qreal kCellMarginTop = 15;
    static constexpr qreal kCellPaddingIn = 8;
    static constexpr qreal kMenuViewHeight = 44;
    // How far past its top the list is pulled to load an older page.
    static constexpr qreal kPullDistance = 30;

    explicit MySixinDetailViewController(QObject *parent = nullptr);
    ~MySixinDetailViewController() override;

    int privateMessageTopicId() const { return m_privateMessageTopicId; }
    void setPrivateMessageTopicId(int id) { m_privateMessageTopicId = id; }
    int friendUserId() const { return m_friendUserId; }
    void setFriendUserId(int id) { m_friendUserId = id; }

    void viewDidLoad() override;

    // Page 1 again; the next older page.
    void reloadData();
    void loadMoreData();

    const QList<SixinDetail> &dataList() const { return m_dataList; }
    int currentPage() const { return m_currentPage; }
    bool isLoading() const { return m_loading; }
    bool isPageOver() const { return m_pageOver; }
    bool isSending() const { return m_sending; }
    ui::TableView *tableView() const { return m_tableView.data(); }
    ui::View *menuView() const { return m_menuView.data(); }
    ui::TextField *contentTextField() const { return m_contentTextField.data(); }
    ui::Button *sendButton() const { return m_sendButton.data(); }

    // Sends the field's text (also the return key); nothing while a send runs.
    void handleSendButtonClickEvent();
    void handleFaceButtonClickEvent(QWidget *sender);

    // The row height of a message text.
    static qreal rowHeightForText(const QString &text);

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView *scrollView) override;

    void textFieldDidBeginEditing(ui::TextField *textField) override;
    bool textFieldShouldEndEditing(ui::TextField *textField) override;
    bool textFieldShouldReturn(ui::TextField *textField) override;

private:
    void buildTable();
    void buildMenuView();
    void colourUnderline(const QColor &color);
    void loadData();
    void findConversationThenLoad(int page);
    void showPage(int page, const QList<SixinDetail> &messages);
    void appendSent(const QString &text);
    void scrollToBottom(bool animated);
    void drawMessage(ui::TableViewCell *cell, const SixinDetail &message, bool mine);
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);
    void placeForKeyboard(qreal keyboardHeight);

    int m_privateMessageTopicId = 0;
    int m_friendUserId = 0;
    // Whether the id given is the conversation's (not yet looked up by friend).
    bool m_topicKnown = true;
    QList<SixinDetail> m_dataList;
    int m_currentPage = 0;
    bool m_loading = false;
    bool m_pageOver = false;
    bool m_sending = false;
    qreal m_scrollViewY = 0;

    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_menuView;
    QPointer<ui::TextField> m_contentTextField;
    QPointer<ui::Button> m_sendButton;
    QList<QPointer<ui::View>> m_underline;
};
