// The post composer: a text of at least two characters, up to nine photos
// from the camera or the library, friends and topics from the pickers; one
// multipart POST, then the opener reloads and the composer closes.
#pragma once

#include "circles/PickedList.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

namespace ui {
class Label;
}

class QuanziPubViewController : public RootViewController,
                                public ui::TextViewDelegate,
                                public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kContentTag = 1000;
    static constexpr int kPhotoSheetTag = 2000;
    static constexpr int kRemovePhotoAlertTag = 3000;
    static constexpr qreal kPhotoSide = 55;
    static constexpr qreal kPhotoMargin = 5;
    static constexpr qreal kPicViewY = 170;
    static inline const QString kDefaultPlaceholder = QStringLiteral("此刻你想说点什么...");

    explicit QuanziPubViewController(QObject *parent = nullptr);
    ~QuanziPubViewController() override;

    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    // Topics waiting to be inserted at the cursor ("#title#"), and names to
    // insert as "@name "; both are emptied once inserted.
    QStringList topicList() const { return *m_topicList; }
    void setTopicList(const QStringList &topics) { *m_topicList = topics; }
    QStringList userList() const { return *m_userList; }
    void setUserList(const QStringList &names) { *m_userList = names; }
    // Put before the text when sending ("topic text"), never shown.
    QString defaultTopic() const { return m_defaultTopic; }
    void setDefaultTopic(const QString &topic) { m_defaultTopic = topic; }
    QString placeholderText() const { return m_placeholderText; }
    void setPlaceholderText(const QString &text) { m_placeholderText = text; }
    bool backRefresh() const { return m_backRefresh; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ui::TextView *content() const { return m_content; }
    ui::Label *placeholder() const { return m_placeholder; }
    ui::View *picView() const { return m_picView; }
    ui::View *menuView() const { return m_menuView; }
    const QList<QImage> &picArray() const { return m_picArray; }
    // Grid height for n photos (the add tile counts while n is below 9).
    static qreal mjPhotoListviewHeight(int count);

    // ---- Handlers ---------------------------------------------------------
    void handleLeftItemClickEvent();
    void handleRightItemClickEvent();
    void handleAddPhotoClickEvent();
    void handleAtButtonClickEvent();
    void handleTopicButtonClickEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;

    void textViewDidChange(ui::TextView *textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &range,
                                                        const QString &text) override;
    void scrollViewWillBeginDragging(ui::ScrollView *scrollView) override;

private:
    void buildInternalForPicView(qreal y);
    void addPhotoTile(int index);
    void addAddTile(int slot);
    void pickPhoto(bool camera);
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);
    void moveMenuView(qreal y);
    void dismissKeyboard();
    void sendFinished(const net::Error &error);

    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    PickedList m_topicList = std::make_shared<QStringList>();
    PickedList m_userList = std::make_shared<QStringList>();
    QString m_defaultTopic;
    QString m_placeholderText;
    bool m_backRefresh = false;
    bool m_theRequestIsBeingSubmitted = false;
    int m_removeImageWithArrayIndex = -1;
    QList<QImage> m_picArray;

    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::TextView> m_content;
    QPointer<ui::Label> m_placeholder;
    QPointer<ui::View> m_picView;
    QPointer<ui::View> m_menuView;
};
