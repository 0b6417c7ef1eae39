// The shop's order form (填写订单): the receiver (remembered from the last
// order), the payment method, the product with its quantity (1 to 99),
// postage and notes, and a bottom bar with the total and "确认". Confirming
// checks the receiver, creates the order on the shop server and pays it
// through the payment service with a signed order string; a payment that
// reads as success is confirmed by the shop server's own order state.
#pragma once

#include "discover/PelmorOrderInfo.h"
#include "discover/PelmorProductInfo.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

namespace ui {
class Button;
class Label;
class ScrollView;
class View;
struct KeyboardInfo;
} // namespace ui

class PelmorBuyViewController : public RootViewController,
                                public ui::TextFieldDelegate,
                                public ui::TextViewDelegate
{
    Q_OBJECT
public:
    enum Tag { AddressTag = 2000, MemoTag = 3000, PaidAlertTag = 4000 };
    static constexpr int kMaxNumber = 99;
    static constexpr qreal kBarHeight = 49;
    static inline const QString kAddressPlaceholder = QStringLiteral("请填写详细的收货地址");
    static inline const QString kPaidTitle = QStringLiteral("订单支付成功！");
    static inline const QString kUnconfirmedTitle = QStringLiteral("支付结果待确认");
    static inline const QString kFailedTitle = QStringLiteral("订单支付失败！");

    explicit PelmorBuyViewController(QObject *parent = nullptr);
    ~PelmorBuyViewController() override;

    void viewDidLoad() override;

    void addNum();
    void lowerNum();
    // "确认": one tap per order; later taps wait until its payment ended.
    void handleBuyButtonClickEvent();
    // Writes, signs and hands over the payment of a created order.
    void alipayWithOrderIdOrderPrice(const QString &orderNumber, float orderPrice);
    void handleError(const net::Error &error) override;
    // Alert 4000 ("查看订单") opens the order list; the others only close.
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    bool textFieldShouldReturn(ui::TextField *field) override;
    void textViewDidBeginEditing(ui::TextView *textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &range,
                                                        const QString &text) override;
    void textViewDidChange(ui::TextView *textView) override;

    // "￥%.2f" of price x quantity + postage, in single precision.
    static QString totalText(const PelmorProductInfo &product, int quantity);

    const std::optional<PelmorProductInfo> &productInfo() const { return m_productInfo; }
    ui::TextField *nameTextField() const { return m_nameTextField; }
    ui::TextField *phoneTextField() const { return m_phoneTextField; }
    ui::TextView *addressTextView() const { return m_addressTextView; }
    ui::TextView *memoTextView() const { return m_memoTextView; }
    ui::Label *addressPlaceholder() const { return m_addressPlaceholder; }
    ui::Label *memoPlaceholder() const { return m_memoPlaceholder; }
    ui::Label *buyNumberLabel() const { return m_buyNumberLabel; }
    ui::Label *sumMoneyLabel() const { return m_sumMoneyLabel; }
    ui::Button *buyButton() const { return m_buyButton; }
    ui::ScrollView *scrollView() const { return m_scrollView; }
    // Whether an order is being created or paid ("确认" waits).
    bool isOrdering() const { return m_ordering; }

private:
    void createPageContent();
    qreal addReceiverSection(ui::View *content, qreal y);
    qreal addPaymentSection(ui::View *content, qreal y);
    qreal addProductSection(ui::View *content, qreal y);
    void createBottom();
    void showTotal();
    int quantity() const;
    // The first receiver check that fails, or the empty text.
    QString receiverProblem() const;
    void showMessage(const QString &text);
    void orderCreated(const PelmorCreatedOrder &order);
    void paymentAnswered(const QString &orderNumber, const QVariantMap &result);
    void showPaidState(const QString &orderNumber, const QList<PelmorOrderInfo> &orders);
    void showResultAlert(const QString &title, const QString &message, const QString &button, int tag);
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide();
    void scrollToNotes();
    bool isOnScreenStack() const;

    std::optional<PelmorProductInfo> m_productInfo;
    QString m_orderPhone; // the phone the order was created with
    bool m_ordering = false;
    qreal m_showKeyboardHeight = 0;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::TextField> m_nameTextField;
    QPointer<ui::TextField> m_phoneTextField;
    QPointer<ui::TextView> m_addressTextView;
    QPointer<ui::TextView> m_memoTextView;
    QPointer<ui::Label> m_addressPlaceholder;
    QPointer<ui::Label> m_memoPlaceholder;
    QPointer<ui::Label> m_buyNumberLabel;
    QPointer<ui::Label> m_sumMoneyLabel;
    QPointer<ui::Button> m_buyButton;
};
