// What both password-recovery steps are made of: one white form row with
// its entry between hairlines, what the step shows under it, and "下一步"
// pinned to the bottom, outside the scrolling content. "下一步" refuses an
// empty entry on the device; otherwise the entry, as typed, is the one
// parameter of UserAccount::findPasswordWithParameters and the step reads the
// answer.
// A tap beside the entry or its return key puts the keyboard away.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/TextField.h"

#include <QPointer>

class QJsonObject;
class RowStacker;

namespace ui {
class Button;
class ScrollView;
} // namespace ui

class ForgotPasswordStepViewController : public RootViewController,
                                         public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    ~ForgotPasswordStepViewController() override;

    void viewDidLoad() override;

    // "下一步": sends the entry.
    void handleButtonClickEvent();

    void viewTapped();
    void hideKeyboard();

    bool textFieldShouldReturn(ui::TextField *textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;

    ui::ScrollView *rootScrollView() const;
    ui::View *rootView() const { return m_rootView.data(); }
    ui::Button *nextButton() const;

protected:
    // The step's entry and what its request sends.
    struct Entry
    {
        QString label;       // "昵称："
        QString placeholder; // "请输入昵称"
        int tag;
        int limit; // typing stops at this many characters (an edit starting here is refused)
        ui::KeyboardType keyboardType;
        QString emptyMessage; // the alert for an empty entry
        QString parameter;    // the request's parameter
    };

    ForgotPasswordStepViewController(Entry entry, QObject *parent);

    ui::TextField *entry() const { return m_entry.data(); }

    // What the step shows under the row, stacked on `rows`.
    virtual void addRowsBelowEntry(RowStacker &rows);
    // The server accepted the request; `content` is its "Content".
    virtual void requestSucceeded(const QJsonObject &content) = 0;

    QPointer<ui::View> m_rootView;

private:
    Entry m_entryDescription;
    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::TextField> m_entry;
    QPointer<ui::Button> m_nextButton;
};
