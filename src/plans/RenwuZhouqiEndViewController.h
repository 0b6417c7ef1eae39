// The closing page of a plan: the method, the dates, the weight lost and
// how many results were perfect, normal and bad, with a note the user
// writes and sends as the plan's summary. Opened when a plan has ended
// (without a way back but its button) or to abandon the running plan.
#pragma once

#include "plans/UserFitnessWayComplete.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <QPointer>

class RenwuZhouqiEndViewController : public RootViewController,
                                     public ui::TextViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kSummaryTag = 1000;
    static inline const QString kPlaceholder = QStringLiteral("这一刻的想法...");
    static inline const QString kRetryTitle = QStringLiteral("重新加载");
    static inline const QString kBackTitle = QStringLiteral("返回");

    explicit RenwuZhouqiEndViewController(QObject *parent = nullptr);
    ~RenwuZhouqiEndViewController() override;

    int userFitnessWayId() const { return m_userFitnessWayId; }
    void setUserFitnessWayId(int id) { m_userFitnessWayId = id; }

    void viewDidLoad() override;

    ui::ScrollView *scrollView() const { return m_scrollView.data(); }
    ui::TextView *summary() const { return m_summary.data(); }
    ui::Label *placeholder() const { return m_placeholder.data(); }
    ui::Button *sendButton() const { return m_sendButton.data(); }
    // Shown after a failed load: a retry and a way back.
    ui::View *failureView() const { return m_failureView.data(); }

    // Sends the note, as "确定" does.
    void handleButtonClickEvent();

    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &range,
                                                        const QString &text) override;
    void textViewDidChange(ui::TextView *textView) override;

private:
    void getData();
    void creagePageContentWithData(const UserFitnessWayComplete &data);
    qreal addPanel(const UserFitnessWayComplete &data, qreal y, qreal width);
    void addCircles(ui::View *panel, const UserFitnessWayComplete &data, qreal width);
    void showFailure();
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);

    int m_userFitnessWayId = 0;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::TextView> m_summary;
    QPointer<ui::Label> m_placeholder;
    QPointer<ui::Button> m_sendButton;
    QPointer<ui::View> m_failureView;
};
