// The body assessment form (自我评测): sex, age, height and weight, filled
// in from the user state when there is one, checked against fixed ranges
// and handed to the result page. Nothing is sent or stored.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/TextField.h"

#include <QPointer>

class LiaojiezijiViewController : public RootViewController,
                                  public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kSexSheetTag = 1000;
    // Tags of the entries: their row numbers.
    enum Row { kSexRow = 1, kAgeRow, kHeightRow, kWeightRow };

    explicit LiaojiezijiViewController(QObject *parent = nullptr);
    ~LiaojiezijiViewController() override;

    void viewDidLoad() override;

    // The first failed check's message, or empty when all four pass.
    static QString problem(const QString &sex, const QString &age, const QString &height, const QString &weight);

    void handleClearButtonClickEvent();
    void handleButtonEvent();
    void textFeildSex();
    void hiddenKeyboard();

    bool textFieldShouldBeginEditing(ui::TextField *textField) override;
    bool textFieldShouldReturn(ui::TextField *textField) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex) override;

    // Lifts the content by the part of the edited row the keyboard covers.
    void keyboardShowChangeViewFrame();
    qreal textFieldRelativelyHeight() const { return m_textFieldRelativelyHeight; }
    ui::View *rootView() const { return m_rootView.data(); }

    ui::TextField *textFieldSex() const { return m_sex.data(); }
    ui::TextField *textFieldAge() const { return m_age.data(); }
    ui::TextField *textFieldHeight() const { return m_height.data(); }
    ui::TextField *textFieldWeight() const { return m_weight.data(); }

private:
    ui::TextField *addInputRow(class RowStacker &rows, ui::View *content, Row row, const QString &caption,
                               const QString &placeholder);
    void prefill();

    QPointer<ui::TextField> m_sex, m_age, m_height, m_weight;
    QPointer<ui::View> m_rootView;
    qreal m_textFieldRelativelyHeight = 0;
    qreal m_keyboardHeight = 0;
};
