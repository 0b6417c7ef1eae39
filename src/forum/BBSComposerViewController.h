// The frame the forum composers share: "取消" and "发送" in the bar, the text
// with its placeholder, the tool bar (@ friends, photos, the follow box) that
// rides on the keyboard, the photo grid of up to nine, and one send at a time.
// Each composer gives its own text area, checks and request.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace ui {
struct KeyboardInfo;
} // namespace ui

class BBSComposerViewController : public RootViewController,
                                  public ui::TextViewDelegate,
                                  public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxPhotos = 9;
    static constexpr qreal kMenuViewHeight = 44;
    static constexpr qreal kPhotoSize = 55;
    static constexpr qreal kPhotoMargin = 5;
    static constexpr qreal kPhotoStartX = 10;
    static constexpr int kPhotosPerRow = 5;

    explicit BBSComposerViewController(QObject *parent = nullptr);
    ~BBSComposerViewController() override;

    // The grid's height for a photo count: down to the row of its last slot.
    static qreal mjPhotoListviewHeight(int count);

    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    int followUserId() const { return m_followUserId; }
    void setFollowUserId(int id) { m_followUserId = id; }
    // Names the composer mentions: the @-friend picker appends to this list,
    // the next appearance inserts its first name at the cursor.
    QStringList userList() const { return *m_userList; }
    void setUserList(const QStringList &names) { *m_userList = names; }

    ui::TextView *contentView() const { return m_content.data(); }
    ui::Label *placeholder() const { return m_placeholder.data(); }
    ui::View *menuView() const { return m_menuView.data(); }
    ui::View *picView() const { return m_picView.data(); }
    // The follow box, once the author's follow state arrived.
    ui::Button *followButton() const { return m_followButton.data(); }
    const QList<ui::Image> &picArray() const { return m_picArray; }
    bool isSubmitting() const { return m_theRequestIsBeingSubmitted; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- Controls ------------------------------------------------------------
    bool handleLeftItemClickEvent(QObject *sender) override;
    void handleRightItemClickEvent();
    void handleAtButtonClickEvent();
    void handlePlusButtonClickEvent();
    void handleRemoveImageButtonClickEvent(int index);
    void handleGuanzhuButtonClickEvent();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;
    void textViewDidChange(ui::TextView *textView) override;
    void scrollViewWillBeginDragging(ui::ScrollView *scrollView) override;

protected:
    // What a composer is made of.
    struct Shape
    {
        QString placeholder;
        bool photos = false;
        bool followBox = false;
        int sheetTag = 1000;
        int removeAlertTag = 3000;
    };
    virtual Shape shape() const = 0;
    // Builds the composer's text area in `container` and gives the y at which
    // the photo grid starts (unused without photos).
    virtual qreal buildContent(ui::View *container) = 0;
    // The alert text when the entries are too short, empty when they may go.
    virtual QString checkBeforeSending() const = 0;
    virtual void send(ApiRequest::ErrorBlock block) = 0;
    // The keyboard moved the tool bar's top to `menuTop`.
    virtual void keyboardMoved(qreal menuTop) { Q_UNUSED(menuTop) }
    virtual void hideKeyboard();
    // The editor that takes the keyboard when the composer opens.
    virtual ui::View *initialResponder() const;

    // The text view the composer builds (placeholder inside it).
    ui::TextView *makeContent(const QRectF &frame, qreal fontSize, const QPointF &placeholderAt);
    ui::View *containerView() const { return m_container.data(); }
    // The scrolling content above the tool bar (made for composers with photos).
    ui::View *scrollContent() const { return m_scrollContent.data(); }
    void buildInternalForPicView(qreal y);

private:
    void buildMenuView();
    void getFollowUserState();
    void showFollowState(const QString &username, int state);
    void insertMentionedName();
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);
    void placeMenuView(qreal keyboardHeight);
    void pickPhoto(bool camera);
    void sendFinished(const net::Error &error);

    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    int m_followUserId = 0;
    std::shared_ptr<QStringList> m_userList = std::make_shared<QStringList>();
    QList<ui::Image> m_picArray;
    int m_removeImageWithArrayIndex = -1;
    int m_fansAndFollowState = 0;
    bool m_theRequestIsBeingSubmitted = false;
    bool m_backRefresh = false;
    qreal m_picViewY = 0;

    QPointer<ui::View> m_container;
    QPointer<ui::View> m_scrollContent;
    QPointer<ui::TextView> m_content;
    QPointer<ui::Label> m_placeholder;
    QPointer<ui::View> m_menuView;
    QPointer<ui::View> m_picView;
    QPointer<ui::Button> m_followButton;
};
