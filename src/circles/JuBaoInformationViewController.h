// The report form for a post, a review or a thread: who and what is
// reported, six reasons, an optional explanation and one POST; the form
// stays open afterwards with its button disabled.
#pragma once

#include "app/screens/RootViewController.h"
#include "app/widgets/EmojiLabel.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <QPointer>

namespace ui {
class Button;
}

class JuBaoInformationViewController : public RootViewController,
                                       public ui::TextViewDelegate,
                                       public ui::ScrollViewDelegate,
                                       public EmojiLabelDelegate
{
    Q_OBJECT
public:
    // What is reported: 1 a forum subject, 2 a forum reply, 3 a circle post,
    // 4 a review, 5 a private message, 6 a forum review, 7 a user.
    static constexpr int kChannelSubject = 1;
    static constexpr int kChannelSubjectReply = 2;
    static constexpr int kChannelPost = 3;
    static constexpr int kChannelReview = 4;
    // The explanation's longest length: an edit may still start at
    // position 1000, so it holds one character more.
    static constexpr int kMaxContentLength = 1001;
    static inline const QString kReportedTitle = QStringLiteral("已举报，受理中");

    explicit JuBaoInformationViewController(QObject *parent = nullptr);
    ~JuBaoInformationViewController() override;

    int infoId() const { return m_infoId; }
    void setInfoId(int id) { m_infoId = id; }
    int badUserId() const { return m_badUserId; }
    void setBadUserId(int id) { m_badUserId = id; }
    QString username() const { return m_username; }
    void setUsername(const QString &name) { m_username = name; }
    QString content() const { return m_content; }
    void setContent(const QString &content) { m_content = content; }
    int channelType() const { return m_channelType; }
    void setChannelType(int type) { m_channelType = type; }

    static QStringList reasons();
    // The word after the name in the header ("的微博" ...), empty for an unknown channel.
    static QString channelWord(int channelType);

    void viewDidLoad() override;

    int contentType() const { return m_contentType; }
    ui::TextView *textContent() const { return m_textContent; }
    ui::Button *submitButton() const { return m_submitButton; }
    EmojiLabel *headerLabel() const { return m_headerLabel; }
    ui::View *mainView() const { return m_mainView; }

    void handleReasonButtonClickEvent(int index);
    void handleSubmitButtonClickEvent();

    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &range,
                                                        const QString &text) override;
    void scrollViewWillBeginDragging(ui::ScrollView *scrollView) override;
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    qreal addReasonButtons(qreal y, qreal width);
    EmojiLabel *makeLabel(ui::View *parent, const QRectF &frame, const QString &text);
    void openSpace(const QString &name);

    int m_infoId = 0;
    int m_badUserId = 0;
    QString m_username;
    QString m_content;
    int m_channelType = 0;
    int m_contentType = 0;
    bool m_theRequestIsBeingSubmitted = false;

    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_mainView;
    QPointer<EmojiLabel> m_headerLabel;
    QPointer<ui::TextView> m_textContent;
    QPointer<ui::Button> m_submitButton;
};
