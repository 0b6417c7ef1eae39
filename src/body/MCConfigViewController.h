// The menstrual-cycle settings: the first day of the last period, the cycle
// length and the period length, picked on sheets (a date, two day rulers)
// and kept only in the settings store, where the home's phase card and the
// period reminder read them. Shown modally; "保存" stores all three and
// closes, "取消" closes without storing.
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

namespace ui {
class Button;
class DatePicker;
class TextField;
} // namespace ui

class MCConfigViewController : public RootViewController,
                               public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("大姨妈设置");

    explicit MCConfigViewController(QObject *parent = nullptr);
    ~MCConfigViewController() override;

    // Told reloadThePage(true) after a save.
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    void viewDidLoad() override;

    ui::TextField *mcLastDate() const { return m_mcLastDate; }
    ui::TextField *mcCycleDays() const { return m_mcCycleDays; }
    ui::TextField *mcDays() const { return m_mcDays; }
    ui::Button *saveButton() const { return m_saveButton; }
    ui::DatePicker *datePicker() const;
    // The ruler of the open cycle or period sheet (null before one opens).
    ui::ScrollView *rulerScrollView() const { return m_ruler; }

    // The three rows' taps: the date, cycle and period sheets.
    void handleMCLastDateButtonClickEvent();
    void handleMCCycleDaysButtonClickEvent();
    void handleMCDaysButtonClickEvent();
    // The picked day, never later than today, becomes the date field's text.
    void confirmDate();
    void handleSaveButtonClickEvent();
    // "取消".
    void handleCancel();

    // The day rulers (tags 2000, 3000) write their fields as they move,
    // and settle on their steps by themselves (RulerRest).
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;

private:
    ui::TextField *addRow(class RowStacker &rows, const QString &label, std::function<void()> tap);
    void selectRuler(bool cycle);

    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QPointer<ui::TextField> m_mcLastDate;
    QPointer<ui::TextField> m_mcCycleDays;
    QPointer<ui::TextField> m_mcDays;
    QPointer<ui::Button> m_saveButton;
    bool m_saved = false;
    QPointer<ui::View> m_datePicker;
    QPointer<ui::ScrollView> m_ruler;
};
