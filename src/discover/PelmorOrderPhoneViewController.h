// The order inquiry's first step (订单查询): the phone number the orders
// were placed with (remembered as the shop's "order_phone"), then the list
// of that number's orders.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/TextField.h"

#include "platform/ui/Button.h"

#include <QPointer>

namespace ui {
class Button;
}

class PelmorOrderPhoneViewController : public RootViewController,
                                       public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 15;
    static inline const QString kEmptyMessage = QStringLiteral("请输入下单的手机号码");

    explicit PelmorOrderPhoneViewController(QObject *parent = nullptr);
    ~PelmorOrderPhoneViewController() override;

    void viewDidLoad() override;

    // The number holds at most 15 characters: a longer paste goes in cut to
    // them; deleting always works.
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *field, const ui::Range &range,
                                                                 const QString &text) override;
    bool textFieldShouldReturn(ui::TextField *field) override;
    // "继续".
    void handleSaveButtonClickEvent();

    ui::TextField *phoneTextField() const { return m_phoneTextField; }
    ui::Button *saveButton() const { return m_saveButton; }

private:
    QPointer<ui::TextField> m_phoneTextField;
    QPointer<ui::Button> m_saveButton;
};
