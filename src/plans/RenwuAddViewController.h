// The own-task editor: a name, a summary, a content text and one reminder
// (a time, the weekdays it repeats on, on or off). It creates a task
// (thisId 0), changes one of the user's own or deletes it; after each the
// user state is refreshed, which rebuilds the local reminders, and the
// opener is told to reload.
#pragma once

#include "app/screens/ReportingScreen.h"
#include "plans/RenwuClockRepeatViewController.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QPointer>

#include <memory>

class RenwuAddViewController : public ReportingScreen,
                               public ui::TextFieldDelegate,
                               public ui::TextViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kDeleteAlertTag = 1000;
    static constexpr int kSummaryTag = 2000;
    static constexpr int kContentTag = 3000;
    static constexpr int kTitleTag = 4000;
    static constexpr int kTimeSheetTag = 5000;
    // Characters as the user sees them (an emoji or an accented letter is
    // one): an edit may start at position 20, 50 or 1000 at the latest, so
    // the texts hold one more; a longer paste goes in cut to that.
    static constexpr int kTitleLimit = 21;
    static constexpr int kSummaryLimit = 51;
    static constexpr int kContentLimit = 1001;
    static constexpr qreal kSummaryMaxHeight = 80;
    static constexpr qreal kContentMaxHeight = 100;
    static inline const QString kDefaultTime = QStringLiteral("09:30");

    explicit RenwuAddViewController(QObject *parent = nullptr);
    ~RenwuAddViewController() override;

    // The task to change; 0 for a new one.
    int thisId() const { return m_thisId; }
    void setThisId(int id) { m_thisId = id; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::shared_ptr<DaysState> daysState() const { return m_daysState; }
    ui::TextField *titleField() const { return m_title.data(); }
    ui::TextView *summaryBox() const { return m_summary.data(); }
    ui::TextView *contentBox() const { return m_content.data(); }
    ui::Label *timeLabel() const { return m_time.data(); }
    ui::Label *repeatLabel() const { return m_repeat.data(); }
    ui::Switch *clockEnable() const { return m_clockEnable.data(); }
    ui::ScrollView *scrollView() const { return m_scrollView.data(); }
    ui::View *summaryView() const { return m_summaryView.data(); }
    ui::View *contentView() const { return m_contentView.data(); }
    ui::View *clockView() const { return m_clockView.data(); }

    // The rows and buttons.
    void handleHang1ButtonEvent();
    void handleHang2ButtonEvent();
    void handleButtonEvent();
    void handleRightItemClickEvent();
    // The time the picker gives ("HH:mm").
    void setTime(const QString &time);

    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *field, const ui::Range &range,
                                                                 const QString &replacement) override;
    bool textFieldShouldReturn(ui::TextField *field) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *box, const ui::Range &range,
                                                        const QString &replacement) override;
    void textViewDidChange(ui::TextView *box) override;

private:
    void createForm();
    ui::View *addTextBlock(const QString &caption, int tag, QPointer<ui::TextView> &box, QPointer<ui::View> &line);
    void addClockView(qreal width);
    ui::View *addClockRow(qreal y, qreal width);
    void fitTextView(ui::TextView *box);
    void relayout();
    void readTaskDetail();
    void selectTime();
    void takePickedTime();
    void deleteTask();
    void finish(const QString &tip);
    void viewTapped();
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);

    int m_thisId = 0;
    std::shared_ptr<DaysState> m_daysState;
    qreal m_summaryHeight = 30;
    qreal m_contentHeight = 30;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_rootView;
    QPointer<ui::TextField> m_title;
    QPointer<ui::TextView> m_summary;
    QPointer<ui::TextView> m_content;
    QPointer<ui::View> m_summaryView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::View> m_summaryBottomLineView;
    QPointer<ui::View> m_contentBottomLineView;
    QPointer<ui::View> m_clockView;
    QPointer<ui::Label> m_time;
    QPointer<ui::Label> m_repeat;
    QPointer<ui::Switch> m_clockEnable;
    QPointer<ui::DatePicker> m_datePicker;
};
