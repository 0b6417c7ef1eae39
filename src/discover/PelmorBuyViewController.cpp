/*
 * Loads one product, builds an order form from it, and takes a confirmed order through creation,
 * payment and an inquiry at the shop server. The form's views exist only after the product has
 * arrived, so several methods test for null first. Confirming is a chain in which each step starts
 * from the previous answer: receiverProblem, the create request, orderCreated,
 * alipayWithOrderIdOrderPrice, paymentAnswered, showPaidState. m_ordering blocks a second
 * confirmation while that chain waits for an answer, and has to be cleared wherever the chain
 * ends.
 */
#include "discover/PelmorBuyViewController.h"

#include "discover/PelmorOrderViewController.h"
#include "discover/PelmorPayment.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/WebImage.h"

#include "services/Analytics.h"
#include "services/PaymentService.h"
#include "services/Services.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr qreal kGap = 15;
constexpr qreal kFontSize = 14;
// Three characters of 14 points: a little wider than the 40 points before
// the box, the colon's blank half under it.
constexpr qreal kLabelWidth = 45;
constexpr qreal kMessageSeconds = 1.0;
const QString kMissingMerchant = QStringLiteral("缺少partner或者seller或者私钥。");
const QString kUnsafeOrder = QStringLiteral("订单信息含有不能用于支付的字符（\" 或 &），请联系客服。");
const QString kSignFailed = QStringLiteral("支付无法启动，请稍后再试。");
const QString kUnconfirmed = QStringLiteral("请稍后在订单查询中查看订单状态。");

ui::Label *plainLabel(const QString &text, const QRectF &frame, ui::View *parent, qreal fontSize = kFontSize,
                      const QColor &color = Function::getColorForContent2())
{
    auto *label = new ui::Label(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    parent->addSubview(label);
    return label;
}

// The receiver and notes boxes: accent text on the bar grey, a thin
// border, rounded.
void styleInput(ui::View *input)
{
    input->setBackgroundColor(Function::getColorForBarBg());
    input->setBorderColor(Function::getColorForImageWait());
    input->setBorderWidth(ui::View::hairline());
    input->setCornerRadius(4);
}

ui::TextField *inputField(const QString &placeholder, const QRectF &frame, ui::View *parent)
{
    auto *field = new ui::TextField(frame);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFontOfSize(kFontSize));
    field->setTextColor(Function::getColorForTitle1());
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    styleInput(field);
    parent->addSubview(field);
    return field;
}

ui::TextView *inputView(int tag, const QRectF &frame, ui::View *parent)
{
    // The tag tells the address box from the notes box in the text view callbacks they share.
    auto *box = new ui::TextView(frame);
    box->setTag(tag);
    box->setFont(ui::Font::systemFontOfSize(kFontSize));
    box->setTextColor(Function::getColorForTitle1());
    styleInput(box);
    parent->addSubview(box);
    return box;
}

ui::Label *placeholder(const QString &text, qreal height, ui::View *box)
{
    // The hint is a label laid inside the box; textViewDidChange blanks it as soon as the box has
    // text.
    auto *label = plainLabel(text, QRectF(6, 1, box->frame().width() - 12, height), box, kFontSize,
                             Function::getColorForImageWait());
    // The label covers part of the box, so it must not take the touch that is meant to start
    // editing.
    label->setUserInteractionEnabled(false);
    return label;
}

ui::View *section(qreal y, qreal height, ui::View *content)
{
    // Stacks a hairline, the white block and a closing hairline. The block is returned, so a
    // caller adds one hairline to its bottom to get the y below the whole section.
    const qreal width = Function::getScreenWidth();
    FormViews::hairline(QRectF(0, y, width, ui::View::hairline()), Function::getColorForLine(), content);
    auto *white = new ui::View(QRectF(0, y + ui::View::hairline(), width, height));
    white->setBackgroundColor(Qt::white);
    content->addSubview(white);
    FormViews::hairline(QRectF(0, white->frame().bottom(), width, ui::View::hairline()), Function::getColorForLine(),
                        content);
    return white;
}

void sectionTitle(const QString &text, ui::View *sectionView)
{
    // The title takes the top 30 points of the section; the callers place their rows below that.
    plainLabel(text, QRectF(10, 0, 200, 30), sectionView);
    FormViews::hairline(QRectF(10, 30, sectionView->frame().width() - 10, ui::View::hairline()),
                        Function::getColorForLine1(), sectionView);
}

ui::Button *stepButton(const QString &title, const QRectF &frame, ui::View *parent)
{
    auto *button = new ui::Button(frame);
    button->setTitleForState(title);
    button->setTitleColorForState(Function::getColorForTitle2());
    button->setBorderColor(Function::getColorForMemo2());
    button->setBorderWidth(ui::View::hairline());
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

} // namespace

PelmorBuyViewController::PelmorBuyViewController(QObject *parent) : RootViewController(parent) { }

PelmorBuyViewController::~PelmorBuyViewController()
{
    // The fields may still exist while the controller is being destroyed, so they are detached
    // first and no late callback reaches it. A field is null if the product never arrived and the
    // form was not built.
    for (ui::TextField *field : {m_nameTextField.data(), m_phoneTextField.data()})
        if (field)
            field->setDelegate(nullptr);
    for (ui::TextView *box : {m_addressTextView.data(), m_memoTextView.data()})
        if (box)
            box->setDelegate(nullptr);
}

void PelmorBuyViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    request(&PelmorProductInfo::getWithParameters, {}, [this](const PelmorProductInfo &product) {
        // Has to be stored before the form is built, because addProductSection dereferences it
        // without a test.
        m_productInfo = product;
        createPageContent();
    });
}

// ---- The form -----------------------------------------------------------------

void PelmorBuyViewController::createPageContent()
{
    // A second call would lay another form over the first and connect the keyboard signals twice.
    if (m_scrollView || !view())
        return;
    const qreal width = Function::getScreenWidth();
    // The scroll area ends kBarHeight above the bottom, which leaves that strip to the bar made by
    // createBottom.
    const FormViews::ScrollingContent page
        = FormViews::scrollingContent(width, Function::getScreenHeight(this) - kBarHeight, view());
    m_scrollView = page.scrollView;
    m_contentView = page.content;
    // Each section method returns the y below its closing hairline. With a hairline of h, the
    // receiver section starts at 15, its 180-point block ends at 195 + h, and 195 + 2h comes back;
    // the payment section then starts 15 points lower.
    qreal y = addReceiverSection(m_contentView, kGap);
    y = addPaymentSection(m_contentView, y + kGap);
    y = addProductSection(m_contentView, y + kGap);
    // The content's height is known only after the last section. The frame and the scroll range
    // must agree, or the end of the form could not be reached or touched.
    m_contentView->setFrame(QRectF(0, 0, width, y + kGap));
    m_scrollView->setContentSize(QSizeF(width, y + kGap));
    createBottom();
    // With this as the context object, Qt drops both connections when the controller is destroyed,
    // so the lambdas cannot run on a dead object.
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow, this,
            [this](const ui::KeyboardInfo &info) { keyboardWillShow(info); });
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillHide, this, [this]() { keyboardWillHide(); });
}

qreal PelmorBuyViewController::addReceiverSection(ui::View *content, qreal y)
{
    // The last row ends at 120 + 50 = 170, which leaves a 10-point margin inside the 180-point
    // block.
    ui::View *white = section(y, 180, content);
    sectionTitle(QStringLiteral("收货人信息"), white);
    const qreal width = Function::getScreenWidth() - 60;
    plainLabel(QStringLiteral("姓名："), QRectF(10, 40, kLabelWidth, 30), white);
    m_nameTextField = inputField(QStringLiteral("请输入姓名"), QRectF(50, 40, width, 30), white);
    // Name, phone and address start with what orderCreated saved after an earlier order, or empty
    // if nothing is stored.
    m_nameTextField->setText(SaveData::stringValue(SaveData::kOrderName));
    m_nameTextField->setDelegate(this);
    plainLabel(QStringLiteral("手机："), QRectF(10, 80, kLabelWidth, 30), white);
    m_phoneTextField = inputField(QStringLiteral("请输入手机号码"), QRectF(50, 80, width, 30), white);
    m_phoneTextField->setText(SaveData::stringValue(SaveData::kOrderPhone));
    m_phoneTextField->setDelegate(this);
    plainLabel(QStringLiteral("地址："), QRectF(10, 120, kLabelWidth, 30), white);
    m_addressTextView = inputView(AddressTag, QRectF(50, 120, width, 50), white);
    m_addressTextView->setText(SaveData::stringValue(SaveData::kOrderAddress));
    m_addressTextView->setDelegate(this);
    m_addressPlaceholder = placeholder(QString(), 30, m_addressTextView);
    // Called by hand because the saved address was set before the delegate and the hint label were
    // in place; it shows the hint only if that address is empty.
    textViewDidChange(m_addressTextView);
    return white->frame().bottom() + ui::View::hairline();
}

qreal PelmorBuyViewController::addPaymentSection(ui::View *content, qreal y)
{
    ui::View *white = section(y, 70, content);
    sectionTitle(QStringLiteral("支付方式"), white);
    const ui::Image alipay = ui::Image::named(QStringLiteral("icon_alipay_1"));
    const ui::Image chosen = ui::Image::named(QStringLiteral("icon_select_yes"));
    // The row is the 40 points under the 30-point title, so its middle is at 50. Both pictures are
    // centred on it by their own height: one 24 points high starts at 50 - 12 = 38.
    const qreal rowMid = 30 + 20;
    auto *icon = new ui::ImageView(alipay);
    icon->setFrame(QRectF(QPointF(10, rowMid - alipay.size().height() / 2), alipay.size()));
    white->addSubview(icon);
    plainLabel(QStringLiteral("支付宝支付"), QRectF(icon->frame().right() + 10, 30, 150, 40), white);
    auto *tick = new ui::ImageView(chosen);
    tick->setFrame(
        QRectF(QPointF(white->frame().width() - 10 - chosen.size().width(), rowMid - chosen.size().height() / 2),
               chosen.size()));
    white->addSubview(tick);
    // The tick is fixed on the one payment method, so this section has nothing to react to.
    white->setUserInteractionEnabled(false);
    return white->frame().bottom() + ui::View::hairline();
}

qreal PelmorBuyViewController::addProductSection(ui::View *content, qreal y)
{
    const qreal width = Function::getScreenWidth();
    // Downwards the block holds the picture and texts, the price and quantity row from 64, postage
    // from 105 to 145, and the notes box from 155 to 205, with 10 points left below.
    ui::View *white = section(y, 215, content);
    auto *frame = new ui::View(QRectF(10, 10, 44, 44));
    frame->setBorderColor(Function::getColorForLine1());
    frame->setBorderWidth(ui::View::hairline());
    frame->setCornerRadius(4);
    white->addSubview(frame);
    auto *picture = new ui::ImageView(QRectF(2, 2, 40, 40));
    picture->setBackgroundColor(Function::getColorForImageWait());
    frame->addSubview(picture);
    WebImage::setImageWithURL(picture, m_productInfo->image());
    plainLabel(m_productInfo->title(), QRectF(64, 10, width - 74, 22), white, 16);
    plainLabel(m_productInfo->netWeight(), QRectF(64, 32, width - 74, 22), white, 16, Function::getColorForMemo2());

    plainLabel(Function::stringWithFormat("价格：￥%.2f", double(m_productInfo->price())), QRectF(10, 64, 150, 30),
               white);
    plainLabel(QStringLiteral("数量："), QRectF(width - 175, 64, 45, 30), white, kFontSize,
               Function::getColorForMemo2());
    // Minus, number and plus are 40 points wide each and touch one another, from width - 130 to
    // width - 10.
    stepButton(QStringLiteral("-"), QRectF(width - 130, 64, 40, 30), white)->onTouchUpInside([this]() { lowerNum(); });
    // This label's text is the quantity itself: addNum and lowerNum rewrite it and quantity()
    // parses it, so it must stay a bare number.
    m_buyNumberLabel = plainLabel(QStringLiteral("1"), QRectF(width - 90, 64, 40, 30), white, kFontSize,
                                  Function::getColorForTitle1());
    m_buyNumberLabel->setTextAlignment(ui::TextAlignment::Center);
    stepButton(QStringLiteral("+"), QRectF(width - 50, 64, 40, 30), white)->onTouchUpInside([this]() { addNum(); });

    FormViews::hairline(QRectF(10, 105, width - 10, ui::View::hairline()), Function::getColorForLine1(), white);
    plainLabel(QStringLiteral("运费："), QRectF(10, 105, 100, 40), white);
    plainLabel(Function::stringWithFormat("￥%.2f", double(m_productInfo->postagePrice())),
               QRectF(width - 160, 105, 150, 40), white)
        ->setTextAlignment(ui::TextAlignment::Right);
    FormViews::hairline(QRectF(10, 145, width - 10, ui::View::hairline()), Function::getColorForLine1(), white);
    m_memoTextView = inputView(MemoTag, QRectF(10, 155, width - 20, 50), white);
    m_memoTextView->setDelegate(this);
    m_memoPlaceholder = placeholder(m_productInfo->notesText(), 40, m_memoTextView);
    // Lets a long hint from the product wrap inside the box instead of staying on one line.
    m_memoPlaceholder->setNumberOfLines(0);
    m_memoPlaceholder->setLineBreakMode(ui::LineBreakMode::CharWrap);
    return white->frame().bottom() + ui::View::hairline();
}

void PelmorBuyViewController::createBottom()
{
    const qreal width = Function::getScreenWidth();
    auto *bar = new ui::View(QRectF(0, Function::getScreenHeight(this) - kBarHeight, width, kBarHeight));
    bar->setBackgroundColor(Function::getColorForBarBg());
    FormViews::hairline(QRectF(0, 0, width, ui::View::hairline()), Function::getColorForLine(), bar);
    plainLabel(QStringLiteral("总金额："), QRectF(10, 5, 80, 40), bar, 15);
    m_sumMoneyLabel = plainLabel(QString(), QRectF(70, 5, 150, 40), bar, 18, Function::getColorForMoney());
    style::ActionButton look;
    look.fontSize = 16;
    m_buyButton = FormViews::actionButton(QStringLiteral("确认"), QRectF(width - 90, 6, 80, 38), bar, look);
    m_buyButton->onTouchUpInside([this]() { handleBuyButtonClickEvent(); });
    // The bar is added to the screen's view and not to the scrolled content, so it stays put while
    // the form moves.
    view()->addSubview(bar);
    showTotal();
}

// ---- Quantity and total ---------------------------------------------------------

QString PelmorBuyViewController::totalText(const PelmorProductInfo &product, int quantity)
{
    // Postage is added once per order, not per piece: two at 30.50 with 10.00 postage give 71.00.
    // The figure is for display; the amount charged is the one the server returns with the order.
    const float total = product.price() * float(quantity) + product.postagePrice();
    return Function::stringWithFormat("￥%.2f", double(total));
}

int PelmorBuyViewController::quantity() const
{
    // Before the form exists the quantity counts as 1, the same value the label starts with.
    return m_buyNumberLabel ? Function::intValue(m_buyNumberLabel->text()) : 1;
}

void PelmorBuyViewController::showTotal()
{
    if (m_sumMoneyLabel && m_productInfo)
        m_sumMoneyLabel->setText(totalText(*m_productInfo, quantity()));
}

void PelmorBuyViewController::addNum()
{
    // At kMaxNumber a further press writes the same number again.
    m_buyNumberLabel->setText(QString::number(std::min(quantity() + 1, kMaxNumber)));
    showTotal();
}

void PelmorBuyViewController::lowerNum()
{
    // The quantity never drops below 1: at 1 the press gives max(0, 1) = 1.
    m_buyNumberLabel->setText(QString::number(std::max(quantity() - 1, 1)));
    showTotal();
}

// ---- Confirming ---------------------------------------------------------------

QString PelmorBuyViewController::receiverProblem() const
{
    // Checks go from the top of the form down and stop at the first problem, so one message is
    // shown at a time; an empty string means the form may be sent. Only length is tested, not
    // content: a phone of 7 characters is refused and one of 8 passes, an address of 4 is refused
    // and one of 5 passes.
    if (m_nameTextField->text().isEmpty())
        return QStringLiteral("请填写收货人姓名");
    if (m_phoneTextField->text().size() < 8)
        return QStringLiteral("请填写收货人手机号码");
    if (m_addressTextView->text().size() < 5)
        return kAddressPlaceholder;
    return {};
}

void PelmorBuyViewController::showMessage(const QString &text)
{
    // The message goes over the navigation controller's view if there is one, otherwise over this
    // screen's own view.
    QWidget *host = navigationController() ? navigationController()->view() : view();
    auto *hud = ui::ProgressHud::showHUDAddedToAnimated(host, false);
    hud->setMode(ui::ProgressHud::Mode::Text);
    hud->setLabelText(text);
    hud->setColor(Function::getColorForContent3());
    hud->setDelegate(this);
    hud->hideAfterDelay(true, kMessageSeconds);
}

void PelmorBuyViewController::handleBuyButtonClickEvent()
{
    // Reported before the guards, so presses that are refused or ignored below are counted too.
    Services::analytics()->eventAttributes(QStringLiteral("purchase"),
                                           {{QStringLiteral("type"), QStringLiteral("pelmorPay")}});
    // Drops a press while an order is under way, which would otherwise create a second order, and
    // one made without a product or form.
    if (m_ordering || !m_productInfo || !m_nameTextField)
        return;
    const QString problem = receiverProblem();
    if (!problem.isEmpty()) {
        showMessage(problem);
        return;
    }
    m_ordering = true;
    // Kept apart from the field, whose text can change while the answers are awaited; the inquiry
    // after payment has to use the phone the order was made with.
    m_orderPhone = m_phoneTextField->text();
    // No price is sent: the server gets the product and the quantity and answers with the amount
    // to pay.
    const QVariantMap parameters{
        {PelmorOrderInfo::kProductIdKey, m_productInfo->thisId()},
        {QStringLiteral("Number"), quantity()},
        {QStringLiteral("Name"), m_nameTextField->text()},
        {QStringLiteral("Phone"), m_orderPhone},
        {QStringLiteral("Address"), m_addressTextView->text()},
        {QStringLiteral("UserNotes"), m_memoTextView->text()},
    };
    request(&PelmorOrderInfo::createWithParameters, parameters,
            [this](const PelmorCreatedOrder &order) { orderCreated(order); });
}

// A refused or failed order is shown (the server's message) and the form
// may be confirmed again.
void PelmorBuyViewController::handleError(const net::Error &error)
{
    m_ordering = false;
    RootViewController::handleError(error);
}

bool PelmorBuyViewController::isOnScreenStack() const
{
    // Looks through the whole stack, so this is also true while another screen lies on top. The
    // const_cast only matches the list's element type; nothing is changed through it.
    ui::NavigationController *nav = navigationController();
    return nav && nav->viewControllers().contains(const_cast<PelmorBuyViewController *>(this));
}

void PelmorBuyViewController::orderCreated(const PelmorCreatedOrder &order)
{
    // Saved before the stack test, so a buyer who has already left finds the details filled in
    // next time. The three fields are built together, so testing one covers them all.
    if (m_nameTextField) {
        SaveData::setValueToSettingWithName(SaveData::kOrderName, m_nameTextField->text());
        SaveData::setValueToSettingWithName(SaveData::kOrderPhone, m_phoneTextField->text());
        SaveData::setValueToSettingWithName(SaveData::kOrderAddress, m_addressTextView->text());
    }
    // The user has left: nobody is there to pay.
    if (!isOnScreenStack()) {
        m_ordering = false;
        return;
    }
    // The order number and amount are passed on from the server's answer, not from the total shown
    // in the bar.
    alipayWithOrderIdOrderPrice(order.orderNumber(), order.payPrice());
}

void PelmorBuyViewController::alipayWithOrderIdOrderPrice(const QString &orderNumber, float orderPrice)
{
    const PelmorPayment::Merchant merchant = PelmorPayment::Merchant::fromConfiguration();
    // Cleared ahead of the checks, since each failing one ends the attempt with an alert and the
    // buyer may confirm again. It is set once more just before the payment is started, so a return
    // between the two needs no clean-up.
    m_ordering = false;
    if (!merchant.isComplete()) {
        showResultAlert(QStringLiteral("提示"), kMissingMerchant, QStringLiteral("确定"), 0);
        return;
    }
    const PelmorPayment::Order order{orderNumber, m_productInfo->title(), m_productInfo->netWeight(), orderPrice};
    // Has to come before the order string is built: the title and net weight are server text, and
    // characters such as a quote or & cannot be used there.
    if (!PelmorPayment::isSafeOrder(order)) {
        showResultAlert(QStringLiteral("提示"), kUnsafeOrder, QStringLiteral("确定"), 0);
        return;
    }
    const QString orderString = PelmorPayment::orderString(merchant, order);
    // The signature belongs to exactly this string, so the same orderString must go into
    // signedOrderString below; any change in between would make the two disagree.
    const std::optional<QString> signature = PelmorPayment::sign(orderString, merchant.keyFile);
    if (!signature) {
        showResultAlert(QStringLiteral("提示"), kSignFailed, QStringLiteral("确定"), 0);
        return;
    }
    m_ordering = true;
    // The lambda copies orderNumber because the answer comes back after this method's reference
    // may be gone.
    Services::payment()->payOrder(
        PelmorPayment::signedOrderString(orderString, *signature), PelmorPayment::kAppScheme, this,
        [this, orderNumber](const QVariantMap &result) { paymentAnswered(orderNumber, result); });
}

// A result that reads as paid is only believed once the shop server's
// inquiry shows the order paid.
void PelmorBuyViewController::paymentAnswered(const QString &orderNumber, const QVariantMap &result)
{
    // Any result that does not read as success ends the chain without an inquiry. Tag 0 means that
    // closing the alert opens no further screen.
    if (!PelmorPayment::isSuccessResult(result)) {
        m_ordering = false;
        showResultAlert(kFailedTitle, QString(), QStringLiteral("确定"), 0);
        return;
    }
    const QString phone = m_orderPhone;
    // Called directly and not through request(), so an error arrives in this block, where the
    // buyer can be told that the payment is unconfirmed rather than shown a plain failure.
    PelmorOrderInfo::getListWithParameters(
        {{PelmorOrderInfo::kPhoneKey, phone}}, this,
        [this, orderNumber](const std::optional<QList<PelmorOrderInfo>> &orders, const net::Error &error) {
            m_ordering = false;
            // An error or a missing list becomes an empty list, which showPaidState reports as
            // unconfirmed: the payment may have gone through even though the inquiry did not.
            showPaidState(orderNumber, error ? QList<PelmorOrderInfo>() : orders.value_or(QList<PelmorOrderInfo>()));
        });
}

void PelmorBuyViewController::showPaidState(const QString &orderNumber, const QList<PelmorOrderInfo> &orders)
{
    // The inquiry is by phone and may return several orders, so the one just paid is picked by its
    // number.
    for (const PelmorOrderInfo &order : orders) {
        if (order.orderNumber() != orderNumber)
            continue;
        // States from 3 up count as paid: 2 gives the unconfirmed title, 3 the paid one. Both show
        // the state's text and lead to the order list.
        const bool paid = order.orderState() >= 3;
        showResultAlert(paid ? kPaidTitle : kUnconfirmedTitle,
                        QStringLiteral("订单状态：%1").arg(PelmorOrderInfo::stateText(order.orderState())),
                        QStringLiteral("查看订单"), PaidAlertTag);
        return;
    }
    // Reached when no order has this number, which includes the empty list of a failed inquiry.
    showResultAlert(kUnconfirmedTitle, kUnconfirmed, QStringLiteral("查看订单"), PaidAlertTag);
}

void PelmorBuyViewController::showResultAlert(const QString &title, const QString &message, const QString &button,
                                              int tag)
{
    auto *alert = new ui::AlertView(title, message, this, button, {});
    // The tag is what alertViewClickedButtonAtIndex goes by, so it is set before the alert is
    // shown.
    alert->setTag(tag);
    alert->show();
}

void PelmorBuyViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int)
{
    // Only alerts tagged PaidAlertTag lead on to the order list. The stack is tested again because
    // the screen may have been left while the alert was open.
    if (alertView->tag() != PaidAlertTag || !isOnScreenStack())
        return;
    auto *list = new PelmorOrderViewController;
    list->setStopDragBack(true);
    pushScreen(list, PelmorOrderViewController::kTitle);
}

// ---- Editing ------------------------------------------------------------------

bool PelmorBuyViewController::textFieldShouldReturn(ui::TextField *field)
{
    field->resignFirstResponder();
    return true;
}

void PelmorBuyViewController::textViewDidBeginEditing(ui::TextView *textView)
{
    // The notes box is the last row of the form, where the keyboard would cover it; the address
    // box is not scrolled for.
    if (textView->tag() == MemoTag)
        scrollToNotes();
}

bool PelmorBuyViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &,
                                                                             const QString &text)
{
    if (textView->tag() == MemoTag)
        scrollToNotes();
    // The return key arrives as a lone newline: it closes the keyboard and is rejected, so it adds
    // no line break. Pasted text with a newline among other characters is not equal to it and goes
    // in.
    if (text == QLatin1String("\n")) {
        textView->resignFirstResponder();
        return false;
    }
    return true;
}

void PelmorBuyViewController::textViewDidChange(ui::TextView *textView)
{
    // Each hint is restored when its box becomes empty again. The labels are tested because a box
    // exists before its hint does.
    if (textView == m_memoTextView && m_memoPlaceholder && m_productInfo)
        m_memoPlaceholder->setText(textView->text().isEmpty() ? m_productInfo->notesText() : QString());
    else if (textView == m_addressTextView && m_addressPlaceholder)
        m_addressPlaceholder->setText(textView->text().isEmpty() ? kAddressPlaceholder : QString());
}

void PelmorBuyViewController::scrollToNotes()
{
    if (!m_scrollView)
        return;
    // Scrolls to the end of the form above the keyboard. With content of 600, a screen of 560 and
    // a keyboard of 250, y is 600 - 560 + 250 = 290; a form that fits gives a negative y, held at
    // 0.
    const qreal y = m_scrollView->contentSize().height() - Function::getScreenHeight(this) + m_showKeyboardHeight;
    m_scrollView->setContentOffsetAnimated(QPointF(0, std::max<qreal>(0, y)), true);
}

// The form keeps its height and draws every row; the keyboard's overlap is
// room at the end, so the lower rows scroll above it and nothing is cut off
// where no keyboard is drawn.
void PelmorBuyViewController::keyboardWillShow(const ui::KeyboardInfo &info)
{
    // Stored for scrollToNotes, which adds it to its offset.
    m_showKeyboardHeight = info.frameEnd.height();
    if (!m_scrollView)
        return;
    ui::EdgeInsets inset = m_scrollView->contentInset();
    // The scroll area already ends kBarHeight above the bottom, so only the rest of the keyboard
    // overlaps it: 250 over a bar of 50 would need 200. A keyboard lower than the bar needs none.
    inset.bottom = std::max<qreal>(0, m_showKeyboardHeight - kBarHeight);
    m_scrollView->setContentInset(inset);
}

void PelmorBuyViewController::keyboardWillHide()
{
    // Without this reset, scrollToNotes would go on leaving room for a keyboard that is gone.
    m_showKeyboardHeight = 0;
    if (!m_scrollView)
        return;
    ui::EdgeInsets inset = m_scrollView->contentInset();
    inset.bottom = 0;
    m_scrollView->setContentInset(inset);
}
