// The first step of the password sign-up ("注册"): nickname, password,
// e-mail, birthday and area in a scrolling form, "继续" at the bottom. It
// checks that every entry is filled in, asks the server whether they are
// acceptable (UserAccount::checkUsernameAndEmailWithParameters), shows the
// nickname back for a last look and hands a new sign-up record to the sex
// step.
//
// The social sign-up's first step (AddInfoViewController) is the same form
// with fewer rows; the hooks under "protected" are where the two differ.
#pragma once

#include "RegisterDataClass.h"

#include "app/screens/RootViewController.h"
#include "app/widgets/RowStacker.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QPointer>
#include <QVariantMap>

class SelectSexViewController;
class TSLocateView;

namespace ui {
class DatePicker;
} // namespace ui

class RegisterViewController : public RootViewController,
                               public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    // Entry tags, which tell the entries apart in the delegate operations.
    static constexpr int kUsernameTag = 100;
    static constexpr int kPasswordTag = 200;
    static constexpr int kEmailTag = 300;
    static constexpr int kBirthdayTag = 400;
    static constexpr int kAreaTag = 500;
    // The confirmation alert and the sheets of systems before version 8.
    static constexpr int kConfirmAlertTag = 600;
    static constexpr int kDateSheetTag = 700;
    static constexpr int kAreaSheetTag = 800;

    explicit RegisterViewController(QObject *parent = nullptr);
    ~RegisterViewController() override;

    RegisterDataPtr registerData() const { return m_registerData; }
    void setRegisterData(RegisterDataPtr registerData) { m_registerData = std::move(registerData); }

    ui::ScrollView *rootScrollView() const { return m_rootScrollView.data(); }
    ui::View *rootView() const { return m_rootView.data(); }
    float rootViewHeight() const { return float(m_rows.y()); }
    ui::TextField *username() const { return m_username.data(); }
    ui::TextField *password() const { return m_password.data(); }
    ui::TextField *email() const { return m_email.data(); }
    ui::TextField *birthday() const { return m_birthday.data(); }
    ui::TextField *area() const { return m_area.data(); }
    // The pickers of the latest birthday and area sheets (while they exist).
    ui::DatePicker *datePicker() const;
    TSLocateView *locateView() const;
    ui::Button *continueButton() const { return m_continueButton.data(); }

    void viewDidLoad() override;

    // Every entry gives up the keyboard.
    virtual void hideKeyboard();
    // A tap on the screen outside the entries.
    void viewTapped();

    bool textFieldShouldBeginEditing(ui::TextField *textField) override;
    void textFieldDidBeginEditing(ui::TextField *textField) override;
    bool textFieldShouldReturn(ui::TextField *textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;

    // The birthday and area sheets.
    void selectDate();
    void selectAddress();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;

    // "继续": the checks, then the server check.
    void handleButtonClickEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

protected:
    // The rows of the form, stacked on `m_rows`.
    virtual void addFormRows();
    // The longest entry typing may reach at the end (0: no limit).
    int maximumLengthForTag(int tag) const;
    // The message of the first empty entry, or nothing when all are filled.
    // A form without some of the entries (the social sign-up's has no
    // password and e-mail) checks those it has, in the same order.
    QString missingEntryMessage() const;
    // The record made when the checks pass, and what the server check sends.
    virtual RegisterDataPtr makeRegisterData() const;
    virtual QVariantMap checkParameters() const;
    // The server accepted the entries.
    virtual void checkPassed();

    // One white row with its label and entry, and the hairline under it.
    ui::TextField *addEntryRow(const QString &label, const QString &placeholder, int tag);
    void addHairline();
    void addSpace(float height) { m_rows.skip(height); }
    // Pushes the sex step titled "性别" with the current record.
    void pushSexStep(SelectSexViewController *step);

    // Views of the screen's tree are guarded: the tree can be deleted before
    // the screen (its navigation stack replaced while a reply is awaited).
    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::View> m_rootView;
    RowStacker m_rows;
    QPointer<ui::TextField> m_username;
    QPointer<ui::TextField> m_password;
    QPointer<ui::TextField> m_email;
    QPointer<ui::TextField> m_birthday;
    QPointer<ui::TextField> m_area;
    RegisterDataPtr m_registerData;

private:
    // Wraps a picker in the system's picker sheet: an alert controller from
    // version 8 (one action "确定" that takes the pick), an action sheet
    // before (tag, "取消" and the destructive "确定").
    void presentPickerSheet(ui::View *picker, const QString &title, int lineFeeds, int sheetTag,
                            std::function<void()> take);
    void writeDate();
    void writeArea();
    void keyboardWillShow(qreal keyboardHeight);
    void keyboardWillHide();

    // Kept as views so this header needs neither picker's declaration.
    QPointer<ui::View> m_datePicker;
    QPointer<ui::View> m_locateView;
    QPointer<ui::Button> m_continueButton;
    QList<QPointer<ui::View>> m_hairlines;
    // The last confirmed area pick, which the entry shows.
    QString m_pickedState;
    QString m_pickedCity;
    // The bottom of the entry being edited in the screen's view: how far the
    // form must move up when the keyboard would cover it.
    qreal m_editingBottom = 0;
};
