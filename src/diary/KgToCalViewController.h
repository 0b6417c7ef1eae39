// The kilograms-to-kilocalories tool: the user types how many kilograms she
// wants to lose and "计算" shows the energy that takes, at 7700 kcal per
// kilogram, in a result card. It sends and stores nothing.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

class KgToCalViewController : public RootViewController,
                              public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 5;
    static constexpr float kKcalPerKg = 7700.0f;

    explicit KgToCalViewController(QObject *parent = nullptr);
    ~KgToCalViewController() override;

    // "减掉%@公斤体重\n约需要消耗%@大卡的热量。" for a typed text.
    static QString resultText(const QString &typed);

    void viewDidLoad() override;
    void handleSaveButtonClickEvent();

    // The text holds at most five characters: typing stops there and a
    // longer paste goes in cut to them; deleting always works.
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;
    bool textFieldShouldReturn(ui::TextField *textField) override;

    ui::TextField *weightField() const { return m_weight.data(); }
    ui::View *resultView() const { return m_resultView.data(); }
    ui::Label *resultLabel() const { return m_resultLabel.data(); }

private:
    QPointer<ui::TextField> m_weight;
    QPointer<ui::View> m_resultView;
    QPointer<ui::Label> m_resultLabel;
};
