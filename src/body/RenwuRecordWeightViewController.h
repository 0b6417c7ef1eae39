// Records or corrects one day's weight: the day (today unless the opener
// names one), the weight in kg and the weight ruler; "保存" writes the shown
// day and the screen stays for more days. On leaving it tells its opener
// whether anything was saved.
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QDate>
#include <QPointer>

namespace ui {
class DatePicker;
}

class RenwuRecordWeightViewController : public RootViewController,
                                        public ui::ScrollViewDelegate,
                                        public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("记录体重");
    static inline const QString kEditTitle = QStringLiteral("修改体重");
    static constexpr int kDateFieldTag = 2;

    explicit RenwuRecordWeightViewController(QObject *parent = nullptr);
    ~RenwuRecordWeightViewController() override;

    // The day to open with (today when unset) and its weight in kg.
    void setDefaultDatetime(const QDate &day) { m_defaultDatetime = day; }
    void setDefaultWeight(float kg) { m_defaultWeight = kg; }
    // Told reloadThePage(backRefreshPage) once when the user leaves.
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    // A save succeeded during this visit.
    bool backRefreshPage() const { return m_backRefreshPage; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    // The date sheet, starting at the shown day.
    void selectDate();
    // Loads the weight of a day ("yyyy-MM-dd") into the label and the ruler.
    void getWeightWithDatetime(const QString &day);
    // "保存": writes the shown weight for the shown day.
    void handleButtonClickEvent();

    ui::TextField *dateField() const { return m_selectDate; }
    ui::Label *weightLabel() const { return m_weight; }
    ui::ScrollView *sv() const { return m_sv; }
    ui::Button *saveButton() const { return m_saveButton; }
    ui::DatePicker *datePicker() const;

    // The date field is never typed into: a tap opens the date sheet.
    bool textFieldShouldBeginEditing(ui::TextField *textField) override;

    // The ruler settles on tenths of a kilogram by itself (RulerRest).
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;

private:
    void addDateRow(class RowStacker &rows, qreal width);
    void addWeightRow(RowStacker &rows, qreal width);
    void confirmDate();
    void tellOpener();
    QDate shownDay() const;

    QDate m_defaultDatetime;
    float m_defaultWeight = 0;
    bool m_backRefreshPage = false;
    bool m_openerTold = false;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;

    QPointer<ui::TextField> m_selectDate;
    QPointer<ui::Label> m_weight;
    QPointer<ui::ScrollView> m_sv;
    QPointer<ui::Button> m_saveButton;
    QPointer<ui::View> m_datePicker;
};
