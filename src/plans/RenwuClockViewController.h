// The reminder editor of one library task: the time of each of its daily
// reminders, the weekdays they repeat on and the on/off switch, saved in one
// request and then turned into local notifications by the user-state
// refresh. It edits the opener's own task, so reopening it shows what was
// saved.
#pragma once

#include "app/screens/ReportingScreen.h"
#include "plans/RenwuClockRepeatViewController.h"
#include "plans/Task.h"

#include <QJsonArray>
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>

class RenwuClockViewController : public ReportingScreen
{
    Q_OBJECT
public:
    static constexpr int kTimeLabelTag = 6000;
    static constexpr int kTimeButtonTag = 5000;
    static constexpr int kTimeSheetTag = 1000;
    static inline const QString kRepeatTitle = QStringLiteral("重复");
    static inline const QString kSavedTip = QStringLiteral("保存成功");

    explicit RenwuClockViewController(QObject *parent = nullptr);
    ~RenwuClockViewController() override;

    int thisId() const { return m_thisId; }
    void setThisId(int id) { m_thisId = id; }
    // The opener's task, shared: a save writes the reminder back into it.
    std::shared_ptr<Task> task() const { return m_task; }
    void setTask(const std::shared_ptr<Task> &task) { m_task = task; }

    // The weekdays of a "ClockWeeks" text (unknown names are ignored).
    static DaysState daysStateFromText(const QString &weeks);
    // "每天", "工作日", "双休日", "永不" or "每周" with the short names.
    static QString getDaysText(const DaysState &days);
    // The "ClockWeeks" text, Sunday first.
    static QString getDaysSaveString(const DaysState &days);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const QJsonArray &clockDetails() const { return m_clockDetails; }
    std::shared_ptr<DaysState> daysState() const { return m_daysState; }
    ui::Switch *clockEnable() const { return m_clockEnable.data(); }
    ui::Label *repeatLabel() const { return m_repeat.data(); }
    ui::View *clockView() const { return m_clockView.data(); }

    // The time row at a position was tapped: opens the time dialog.
    void handleHang1ButtonEvent(int position);
    // The repeat row: opens the weekday picker.
    void handleHang2ButtonEvent();
    void handleButtonClickSaveEvent();
    // Sets the edited time (the dialog's answer), "HH:mm".
    void changeClockDetailValueWithTime(const QString &time);

    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;

private:
    void createPageContent();
    qreal addClockView(qreal y, qreal width);
    qreal addTimeRow(int position, qreal y, qreal width);
    qreal addRepeatRow(qreal y, qreal width);
    qreal addEnableRow(qreal y, qreal width);
    void selectTime();
    void takePickedTime();
    void saved(bool enable, const QString &weeks, const QString &details);

    int m_thisId = 0;
    std::shared_ptr<Task> m_task;
    QJsonArray m_clockDetails;
    std::shared_ptr<DaysState> m_daysState;
    int m_selectViewTag = 0;
    QPointer<ui::Switch> m_clockEnable;
    QPointer<ui::Label> m_repeat;
    QPointer<ui::DatePicker> m_datePicker;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::View> m_clockView;
};
