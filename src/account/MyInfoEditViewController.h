// The profile editor (修改资料): birthday, sex, area and height, each chosen
// in its own picker, sent together by "保存" in one PUT. The height ruler
// runs horizontally, 10 points per centimetre, from 0 to 200 cm.
#pragma once

#include "app/records/UserState.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

namespace ui {
class DatePicker;
class Label;
} // namespace ui
class TSLocateView;

class MyInfoEditViewController : public RootViewController,
                                 public RootViewDelegate,
                                 public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kDateSheetTag = 1000;
    static constexpr int kSexSheetTag = 1001;
    static constexpr int kAreaSheetTag = 1003;
    static constexpr int kRulerTag = 2000;
    static constexpr int keduMaxValue = 200;
    static constexpr int keduSpacing = 10;

    explicit MyInfoEditViewController(QObject *parent = nullptr);
    ~MyInfoEditViewController() override;

    bool backRefresh() const { return m_backRefresh; }
    void setBackRefresh(bool backRefresh) { m_backRefresh = backRefresh; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    void selectDate();
    void selectSex();
    void selectAddress();
    void selectHeight();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;
    void handleSaveButtonClickEvent();

    // The ruler's value for an offset: offset / 10 cut toward zero, kept
    // between 50 and 200.
    static int heightForOffset(double offset);
    // Where the ruler settles: whole points, to the nearer 10 (5 goes down).
    static double snappedOffset(double offset);
    // The parameters "保存" sends, in their order, absent values left out.
    net::FormFields saveParameters() const;

    ui::Label *birthdayLabel() const { return m_birthday.data(); }
    ui::Label *sexLabel() const { return m_sex.data(); }
    ui::Label *addressLabel() const { return m_address.data(); }
    ui::Label *heightLabel() const { return m_height.data(); }
    ui::DatePicker *datePicker() const;
    TSLocateView *locateView() const;
    ui::ScrollView *ruler() const { return m_ruler.data(); }

    // The ruler settles on centimetres by itself (RulerRest).
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;

private:
    ui::Label *addRow(class RowStacker &rows, const QString &caption, const QString &value,
                      void (MyInfoEditViewController::*action)());
    ui::View *createChiziViewWithFrame(const QRectF &frame);
    void presentPicker(ui::View *picker, const QString &title, int lineFeeds, int sheetTag, std::function<void()> take);
    void writeDate();
    void writeArea();

    bool m_backRefresh = false;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    // The page's own copy of the user state, edited by the area and height choices.
    std::optional<UserState> m_edited;
    QPointer<ui::Label> m_birthday, m_sex, m_address, m_height;
    QPointer<ui::View> m_datePicker, m_locateView;
    QPointer<ui::ScrollView> m_ruler;
};
