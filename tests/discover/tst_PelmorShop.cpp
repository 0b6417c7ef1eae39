#include "TestKeys.h"
#include "Settle.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "discover/PelmorBuyViewController.h"
#include "discover/PelmorOrderPhoneViewController.h"
#include "discover/PelmorOrderViewController.h"
#include "discover/PelmorPayment.h"
#include "discover/PelmorViewController.h"

#include "app/server/AFAppDotNetAPIClientWithPelmor.h"
#include "app/server/AppConfiguration.h"

#include "platform/sys/Config.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCreatePath = QStringLiteral("/api/ZelvaraCreateOrder");
const QString kInquiryPath = QStringLiteral("/api/ZelvaraCheckOrder");
const QString kOrderNumber = QStringLiteral("ZV20150701120000001");
const QString kPhone = QStringLiteral("13800138000");
const QString kPaidResult
    = QStringLiteral("partner=\"7315004962718843\"&success=\"true\"&sign_type=\"RSA\"&sign=\"x\"");

QJsonObject product(const QString &title = QStringLiteral("Pelmor代餐奶昔"))
{
    return {{"Id", 12},
            {"Image", QJsonValue::Null},
            {"Title", title},
            {"Price", 98.0},
            {"NetWeight", "500克/盒"},
            {"PostagePrice", 10.0},
            {"NotesText", "有什么特别要求，请在这里告诉我们"},
            {"CasBackMoney", 0}};
}

QJsonObject order(const QString &number, int state, const QJsonValue &notes = QJsonValue::Null,
                  const QJsonValue &express = QJsonValue::Null)
{
    return {{"Id", 70001},
            {"OrderNumber", number},
            {"OrderPrice", 304.0},
            {"BuyDatetime", "2015-07-01T12:00:00"},
            {"OrderState", state},
            {"Name", "陈小姐"},
            {"Phone", kPhone},
            {"Address", "广东省深圳市南山区科技园"},
            {"UserNotes", notes},
            {"ExpressNumber", express},
            {"OrderItems", QJsonArray{QJsonObject{{"Title", "Pelmor代餐奶昔"}, {"Number", 3}, {"Price", 98.0}}}}};
}

QVariantMap paymentResult(const QVariant &status, const QString &text)
{
    return {{"resultStatus", status}, {"result", text}};
}

void closeAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
}

ui::AlertView *onlyAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.size() == 1 ? alerts.first() : nullptr;
}

void fillReceiver(PelmorBuyViewController *form, const QString &name, const QString &phone, const QString &address)
{
    form->nameTextField()->setText(name);
    form->phoneTextField()->setText(phone);
    form->addressTextView()->setText(address);
}

QString cardText(ui::TableView *table, int row, int tag)
{
    ui::TableViewCell *cell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0));
    auto *label = cell ? qobject_cast<ui::Label *>(cell->contentView()->viewWithTag(tag)) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// The shop against a fake shop server: the order form, its order and
// payment, the shop's own confirmation of a paid order, and the inquiry.
class PelmorShopTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<zt::FakePaymentService> m_payment;
    std::shared_ptr<zt::FakeAnalytics> m_analytics;
    testkeys::Key m_key;
    QTemporaryDir m_dir;
    QString m_keyFile;

    // The product page with the order form pushed over it.
    PelmorBuyViewController *openForm(basescreen::Stage &stage)
    {
        auto *shop = qobject_cast<PelmorViewController *>(stage.nav->topViewController());
        shop->handleBuyButtonClickEvent();
        auto *form = qobject_cast<PelmorBuyViewController *>(stage.nav->topViewController());
        if (form && !zt::waitFor([form]() { return form->sumMoneyLabel() != nullptr; }))
            return nullptr;
        return form;
    }

    void setKeyFile(const QString &path) { sys::Config::setOverride(AppConfiguration::kPaymentKeyFile, path); }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        m_key.reset(EVP_RSA_gen(1024));
        QVERIFY(m_key);
        m_keyFile = m_dir.filePath(QStringLiteral("merchant.pem"));
        writeFile(m_keyFile, testkeys::pem(m_key.get(), true));
    }

    void init()
    {
        basescreen::resetStage();
        for (const QString &key : {SaveData::kOrderName, SaveData::kOrderPhone, SaveData::kOrderAddress})
            SaveData::removeValueFromSettingWithName(key);
        m_server = zt::FakeServices::serve();
        m_server->json("GET", "/api/ZelvaraProduct", basescreen::ok(product()));
        m_server->json("POST", kCreatePath,
                       basescreen::ok(QJsonObject{{"OrderNumber", kOrderNumber}, {"PayPrice", 304}}));
        m_server->json("GET", kInquiryPath, basescreen::ok(QJsonArray{order(kOrderNumber, 3)}));
        m_payment = zt::FakeServices::installPayment();
        m_analytics = zt::FakeServices::installAnalytics();
        sys::Config::setOverride(AppConfiguration::kPaymentPartner, QStringLiteral("7315004962718843"));
        sys::Config::setOverride(AppConfiguration::kPaymentSeller, QStringLiteral("shop@example.com"));
        setKeyFile(m_keyFile);
    }
    void cleanup()
    {
        closeAlerts();
        for (const QString &key :
             {AppConfiguration::kPaymentPartner, AppConfiguration::kPaymentSeller, AppConfiguration::kPaymentKeyFile})
            sys::Config::setOverride(key, QString());
        m_server.reset();
        zt::FakeServices::reset();
    }

    void totalFollowsTheQuantityWithinItsBounds()
    {
        basescreen::Stage stage(new PelmorViewController);
        PelmorBuyViewController *form = openForm(stage);
        QVERIFY(form);
        QCOMPARE(m_analytics->eventAttributeMaps, (QList<QVariantMap>{QVariantMap{{"type", "pelmorOrder"}}}));
        QCOMPARE(form->title(), QStringLiteral("填写订单"));
        QVERIFY(form->stopDragBack());
        QVERIFY(!m_server->lastRequest().hasHeader("Authorization"));
        QCOMPARE(form->addressPlaceholder()->text(), QStringLiteral("请填写详细的收货地址"));
        form->addNum();
        form->addNum();
        QCOMPARE(form->buyNumberLabel()->text(), QStringLiteral("3"));
        QCOMPARE(form->sumMoneyLabel()->text(), QStringLiteral("￥304.00"));
        fillReceiver(form, QStringLiteral("陈小姐"), kPhone, QStringLiteral("广东省深圳市南山区科技园"));
        form->textViewDidChange(form->addressTextView());
        zt::shoot(&stage.window, "order_form");

        for (int i = 0; i < 5; ++i)
            form->lowerNum();
        QCOMPARE(form->buyNumberLabel()->text(), QStringLiteral("1"));
        QCOMPARE(form->sumMoneyLabel()->text(), QStringLiteral("￥108.00"));
        for (int i = 0; i < 120; ++i)
            form->addNum();
        QCOMPARE(form->buyNumberLabel()->text(), QStringLiteral("99"));
    }

    // With the keyboard up and the quantity changed, the form still draws
    // every row, and its end (the notes) scrolls to just above the keyboard.
    void theWholeFormStaysWithTheKeyboardUp()
    {
        basescreen::Stage stage(new PelmorViewController);
        PelmorBuyViewController *form = openForm(stage);
        QVERIFY(form);
        ui::ScrollView *scroll = form->scrollView();
        const QRectF before = scroll->frame();
        QVERIFY(form->nameTextField()->becomeFirstResponder());
        QTRY_VERIFY(ui::Keyboard::instance()->isVisible());
        form->addNum();
        form->addNum();
        QCOMPARE(scroll->frame(), before);
        QCOMPARE(form->memoTextView()->window(), &stage.window);
        // Scrolled to its end, the notes box ends above the keyboard.
        scroll->setContentOffset(scroll->maximumContentOffset());
        const QRect notes(form->memoTextView()->mapTo(&stage.window, QPoint(0, 0)), form->memoTextView()->size());
        QVERIFY(notes.bottom() <= ui::Keyboard::instance()->frame().top());
        QVERIFY(notes.top() >= scroll->mapTo(&stage.window, QPoint(0, 0)).y());
        zt::shoot(&stage.window, "order_form_keyboard");
        form->nameTextField()->resignFirstResponder();
        QTRY_VERIFY(!ui::Keyboard::instance()->isVisible());
        QCOMPARE(scroll->maximumContentOffset().y(), std::max<qreal>(0, scroll->contentSize().height() - before.height()));
    }

    void receiverChecksComeInOrderAndSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name, short phone") << ""
                                              << "1380013"
                                              << "深圳市南山区"
                                              << "请填写收货人姓名";
        QTest::newRow("phone of 7") << "陈"
                                    << "1380013"
                                    << "深圳市南山区"
                                    << "请填写收货人手机号码";
        QTest::newRow("address of 4") << "陈"
                                      << "abcdefgh"
                                      << "深圳南山"
                                      << "请填写详细的收货地址";
    }
    void receiverChecksComeInOrderAndSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, address);
        QFETCH(QString, message);
        basescreen::Stage stage(new PelmorViewController);
        PelmorBuyViewController *form = openForm(stage);
        QVERIFY(form);
        fillReceiver(form, name, phone, address);
        form->handleBuyButtonClickEvent();
        ui::ProgressHud *hud = ui::ProgressHud::HUDForView(stage.nav->view());
        QVERIFY(hud);
        QCOMPARE(hud->labelText(), message);
        // The event is logged on every tap, also one that fails its checks.
        QCOMPARE(m_analytics->eventAttributeMaps.last(), QVariantMap({{"type", "pelmorPay"}}));
        QCOMPARE(m_analytics->events.count(QStringLiteral("purchase")), 2);
        QVERIFY(discovertest::settled(AFAppDotNetAPIClientWithPelmor::sharedClient()));
        QCOMPARE(m_server->requestCount(kCreatePath), 0);
        QVERIFY(SaveData::stringValue(SaveData::kOrderName).isEmpty());
    }

    void orderIsCreatedSignedPaidAndConfirmedByTheShop()
    {
        basescreen::Stage stage(new PelmorViewController);
        PelmorBuyViewController *form = openForm(stage);
        QVERIFY(form);
        fillReceiver(form, QStringLiteral("陈小姐"), kPhone, QStringLiteral("广东省深圳市南山区科技园"));
        form->addNum();
        form->addNum();
        form->handleBuyButtonClickEvent();
        form->handleBuyButtonClickEvent(); // one order per tap
        QTRY_COMPARE(m_payment->orders.size(), 1);
        QCOMPARE(m_server->requestCount(kCreatePath), 1);

        const zt::RecordedRequest create = m_server->requests(kCreatePath).first();
        QCOMPARE(create.queryItems, (QList<QPair<QString, QString>>{{"productId", "12"}}));
        QCOMPARE(create.formItems, (QList<QPair<QString, QString>>{{"Address", "广东省深圳市南山区科技园"},
                                                                   {"Name", "陈小姐"},
                                                                   {"Number", "3"},
                                                                   {"Phone", kPhone},
                                                                   {"UserNotes", ""}}));
        QVERIFY(!create.hasHeader("Authorization"));
        QCOMPARE(SaveData::stringValue(SaveData::kOrderName), QStringLiteral("陈小姐"));
        QCOMPARE(SaveData::stringValue(SaveData::kOrderPhone), kPhone);

        // The signed string: the fields in the service's order, the server's
        // amount, and a signature the merchant's public key accepts.
        const QString handed = m_payment->orders.first().signedOrder;
        QCOMPARE(m_payment->orders.first().appScheme, QStringLiteral("cmbkasgqrtxwo"));
        const qsizetype cut = handed.indexOf(QStringLiteral("&sign=\""));
        QVERIFY(cut > 0);
        const QString orderString = handed.left(cut);
        const QString shop = AppConfiguration::shopBase().toString();
        QCOMPARE(orderString,
                 QStringLiteral("partner=\"7315004962718843\"&seller_id=\"shop@example.com\"&out_trade_no=\"%1\""
                                "&subject=\"Pelmor代餐奶昔\"&body=\"500克/盒\"&total_fee=\"304.00\""
                                "&notify_url=\"%2api/Alipay_Callback_Mobile\"&service=\"mobile.securitypay.pay\""
                                "&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"")
                     .arg(kOrderNumber, shop.endsWith(QLatin1Char('/')) ? shop : shop + QLatin1Char('/')));
        QVERIFY(handed.endsWith(QStringLiteral("\"&sign_type=\"RSA\"")));
        const QString encoded = handed.mid(cut + 7, handed.size() - cut - 7 - 17);
        QVERIFY(testkeys::verifies(m_key.get(), orderString, QUrl::fromPercentEncoding(encoded.toLatin1())));

        // While the payment runs, "确认" starts nothing.
        form->handleBuyButtonClickEvent();
        QVERIFY(discovertest::settled(AFAppDotNetAPIClientWithPelmor::sharedClient()));
        QCOMPARE(m_server->requestCount(kCreatePath), 1);

        // Paid: the shop's own inquiry tells the state.
        m_payment->finishOrder(0, paymentResult("9000", kPaidResult));
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(m_server->lastRequest().path, kInquiryPath);
        QCOMPARE(m_server->lastRequest().queryValue("phone"), kPhone);
        QCOMPARE(onlyAlert()->title(), QStringLiteral("订单支付成功！"));
        QCOMPARE(onlyAlert()->message(), QStringLiteral("订单状态：已付款，等待发货"));
        QCOMPARE(onlyAlert()->buttonTitleAtIndex(0), QStringLiteral("查看订单"));
        onlyAlert()->pressButtonAtIndex(0);

        auto *list = qobject_cast<PelmorOrderViewController *>(stage.nav->topViewController());
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("订单查询"));
        QVERIFY(list->stopDragBack());
        QTRY_COMPARE(list->dataList().size(), 1);
        // Back goes to the product page, not to the form.
        list->handleLeftItemClickEvent(nullptr);
        QTRY_VERIFY(qobject_cast<PelmorViewController *>(stage.nav->topViewController()));
    }

    void paymentResultsAreConfirmedOrRefused_data()
    {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<int>("shopState"); // -9: the shop does not list the order
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("inquiries");
        const QVariantMap paid = paymentResult(9000, kPaidResult);
        QTest::newRow("paid, shop agrees") << paid << 3 << "订单支付成功！" << 1;
        QTest::newRow("paid, shop says unpaid") << paid << 1 << "支付结果待确认" << 1;
        QTest::newRow("paid, shop lists nothing") << paid << -9 << "支付结果待确认" << 1;
        QTest::newRow("no sign part") << paymentResult(9000, "success=\"true\"") << 3 << "订单支付失败！" << 0;
        QTest::newRow("true unquoted") << paymentResult(9000, "success=true&sign=\"x\"") << 3 << "订单支付失败！" << 0;
        QTest::newRow("empty result") << paymentResult(9000, "") << 3 << "订单支付失败！" << 0;
        QTest::newRow("cancelled") << paymentResult(6001, kPaidResult) << 3 << "订单支付失败！" << 0;
    }
    void paymentResultsAreConfirmedOrRefused()
    {
        QFETCH(QVariantMap, result);
        QFETCH(int, shopState);
        QFETCH(QString, title);
        QFETCH(int, inquiries);
        m_server->json("GET", kInquiryPath,
                       basescreen::ok(shopState == -9 ? QJsonArray{} : QJsonArray{order(kOrderNumber, shopState)}));
        basescreen::Stage stage(new PelmorViewController);
        PelmorBuyViewController *form = openForm(stage);
        QVERIFY(form);
        fillReceiver(form, QStringLiteral("陈小姐"), kPhone, QStringLiteral("广东省深圳市南山区科技园"));
        form->handleBuyButtonClickEvent();
        QTRY_COMPARE(m_payment->orders.size(), 1);
        m_payment->finishOrder(0, result);
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->title(), title);
        QCOMPARE(m_server->requestCount(kInquiryPath), inquiries);
        onlyAlert()->pressButtonAtIndex(0);
        // After the answer the form takes a new order.
        if (title == QStringLiteral("订单支付失败！")) {
            QCOMPARE(stage.nav->topViewController(), form);
            form->handleBuyButtonClickEvent();
            QTRY_COMPARE(m_server->requestCount(kCreatePath), 2);
        }
    }

    void ordersThatCannotBePaidSayWhy_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("keyFile"); // "" keeps the good key
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        const QString unsafe = QStringLiteral("订单信息含有不能用于支付的字符（\" 或 &），请联系客服。");
        QTest::newRow("title with a quote") << "奶昔\"&total_fee=\"0.01" << kOrderNumber << "" << false << unsafe;
        QTest::newRow("title with &") << "奶昔&试用装" << kOrderNumber << "" << false << unsafe;
        QTest::newRow("order number with &") << "奶昔"
                                             << "ZV1&total_fee=0.01"
                                             << "" << false << unsafe;
        QTest::newRow("key cannot sign") << "奶昔" << kOrderNumber << "junk.pem" << false
                                         << "支付无法启动，请稍后再试。";
        QTest::newRow("no key configured")
            << "奶昔" << kOrderNumber << "-" << false << "缺少partner或者seller或者私钥。";
        QTest::newRow("server refuses") << "奶昔" << kOrderNumber << "" << true << "商品已售罄";
    }
    void ordersThatCannotBePaidSayWhy()
    {
        QFETCH(QString, title);
        QFETCH(QString, orderNumber);
        QFETCH(QString, keyFile);
        QFETCH(bool, refused);
        QFETCH(QString, message);
        m_server->json("GET", "/api/ZelvaraProduct", basescreen::ok(product(title)));
        m_server->json("POST", kCreatePath,
                       refused ? basescreen::refused({{"ErrorMessage", message}, {"ErrorType", 0}})
                               : basescreen::ok(QJsonObject{{"OrderNumber", orderNumber}, {"PayPrice", 98}}));
        if (keyFile == QLatin1String("-"))
            setKeyFile(QString());
        else if (!keyFile.isEmpty()) {
            setKeyFile(m_dir.filePath(keyFile));
            writeFile(m_dir.filePath(keyFile), "not a key");
        }
        basescreen::Stage stage(new PelmorViewController);
        PelmorBuyViewController *form = openForm(stage);
        QVERIFY(form);
        fillReceiver(form, QStringLiteral("陈小姐"), kPhone, QStringLiteral("广东省深圳市南山区科技园"));
        form->handleBuyButtonClickEvent();
        QTRY_VERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->message(), message);
        QVERIFY(m_payment->orders.isEmpty());
        QCOMPARE(SaveData::stringValue(SaveData::kOrderName).isEmpty(), refused);
        onlyAlert()->pressButtonAtIndex(0);
        QVERIFY(!form->isOrdering());
    }

    void lateOrderReplyAfterLeavingStartsNoPayment()
    {
        m_server->route("POST", kCreatePath,
                        zt::Reply::json(basescreen::ok(QJsonObject{{"OrderNumber", kOrderNumber}, {"PayPrice", 304}}))
                            .heldUntilRelease());
        basescreen::Stage stage(new PelmorViewController);
        PelmorBuyViewController *form = openForm(stage);
        QVERIFY(form);
        fillReceiver(form, QStringLiteral("陈小姐"), kPhone, QStringLiteral("广东省深圳市南山区科技园"));
        form->handleBuyButtonClickEvent();
        QVERIFY(m_server->waitForRequests(2));
        stage.nav->popViewControllerAnimated(false);
        m_server->release();
        // The order exists on the server, so the receiver is remembered; nobody is there to pay.
        QTRY_COMPARE(SaveData::stringValue(SaveData::kOrderName), QStringLiteral("陈小姐"));
        QVERIFY(discovertest::settled(AFAppDotNetAPIClientWithPelmor::sharedClient()));
        QVERIFY(m_payment->orders.isEmpty());
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    void inquiryByPhoneListsEveryState()
    {
        QJsonArray orders;
        for (int state = -1; state <= 6; ++state)
            orders.append(order(QStringLiteral("ZV%1").arg(state + 1), state,
                                state == 2 ? QJsonValue("") : QJsonValue(),
                                state == 4 ? QJsonValue("顺丰 SF1029") : QJsonValue()));
        m_server->json("GET", kInquiryPath, basescreen::ok(orders));
        basescreen::Stage stage(new PelmorViewController);
        auto *shop = qobject_cast<PelmorViewController *>(stage.nav->topViewController());
        shop->handleRightItemClickEvent();
        auto *phone = qobject_cast<PelmorOrderPhoneViewController *>(stage.nav->topViewController());
        QVERIFY(phone);
        QCOMPARE(phone->title(), QStringLiteral("订单查询"));
        QVERIFY(phone->phoneTextField()->text().isEmpty());

        // No number, no inquiry.
        phone->handleSaveButtonClickEvent();
        QVERIFY(onlyAlert());
        QCOMPARE(onlyAlert()->message(), QStringLiteral("请输入下单的手机号码"));
        closeAlerts();
        QCOMPARE(stage.nav->topViewController(), phone);

        phone->phoneTextField()->setText(kPhone);
        phone->handleSaveButtonClickEvent();
        QCOMPARE(SaveData::stringValue(SaveData::kOrderPhone), kPhone);
        auto *list = qobject_cast<PelmorOrderViewController *>(stage.nav->topViewController());
        QVERIFY(list);
        QTRY_COMPARE(list->dataList().size(), 8);
        QCOMPARE(m_server->lastRequest().queryValue("phone"), kPhone);
        QVERIFY(!m_server->lastRequest().hasHeader("Authorization"));
        const QStringList states = {"订单已关闭",       "订单不完整", "未付款",     "货到付款",
                                    "已付款，等待发货", "订单已发货", "订单已完成", "未知状态"};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(cardText(list->tableView(), row, PelmorOrderViewController::StateTag), states.at(row));
            QCOMPARE(cardText(list->tableView(), row, PelmorOrderViewController::TotalTag),
                     QStringLiteral("总金额：304.00元"));
        }
        QCOMPARE(cardText(list->tableView(), 0, PelmorOrderViewController::ProductTag),
                 QStringLiteral("Pelmor代餐奶昔（98.00元/盒 x 3盒）"));
        QCOMPARE(cardText(list->tableView(), 1, PelmorOrderViewController::ReceiverTag),
                 QStringLiteral("陈小姐，13800138000，广东省深圳市南山区科技园"));
        // Row 3's notes are empty: no brackets with nothing in them.
        QCOMPARE(cardText(list->tableView(), 3, PelmorOrderViewController::ReceiverTag),
                 QStringLiteral("陈小姐，13800138000，广东省深圳市南山区科技园"));
        for (int row = 0; row < states.size(); ++row)
            QCOMPARE(
                PelmorOrderInfo::stateText(PelmorOrderInfo::initWithAttributes(orders.at(row).toObject()).orderState()),
                states.at(row));
        QCOMPARE(PelmorOrderViewController::receiverText(PelmorOrderInfo::initWithAttributes(orders.at(5).toObject())),
                 QStringLiteral("陈小姐，13800138000，广东省深圳市南山区科技园\n\n发货信息：顺丰 SF1029"));
        zt::shoot(&stage.window, "order_list");

        list->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), shop);
    }

    // A field the buyer or the shop left empty (or blank) shows as one it
    // never sent: no "（备注：）", no "发货信息：" with nothing after it.
    void receiverShowsOnlyFilledInNotesAndShipping_data()
    {
        QTest::addColumn<QJsonValue>("notes");
        QTest::addColumn<QJsonValue>("express");
        QTest::addColumn<QString>("shown");
        const QString receiver = QStringLiteral("陈小姐，13800138000，广东省深圳市南山区科技园");
        QTest::newRow("neither sent") << QJsonValue() << QJsonValue() << receiver;
        QTest::newRow("both empty") << QJsonValue("") << QJsonValue("") << receiver;
        QTest::newRow("both blank") << QJsonValue("  ") << QJsonValue(" \n") << receiver;
        QTest::newRow("notes") << QJsonValue("放前台") << QJsonValue("") << receiver + "（备注：放前台）";
        QTest::newRow("shipping") << QJsonValue("") << QJsonValue("顺丰 SF1029")
                                  << receiver + "\n\n发货信息：顺丰 SF1029";
        QTest::newRow("both") << QJsonValue("放前台") << QJsonValue("顺丰 SF1029")
                              << receiver + "（备注：放前台）\n\n发货信息：顺丰 SF1029";
    }
    void receiverShowsOnlyFilledInNotesAndShipping()
    {
        QFETCH(QJsonValue, notes);
        QFETCH(QJsonValue, express);
        QFETCH(QString, shown);
        const PelmorOrderInfo info = PelmorOrderInfo::initWithAttributes(order("ZV9", 4, notes, express));
        QCOMPARE(PelmorOrderViewController::receiverText(info), shown);
    }

    void phoneLimitHoldsForTheResultingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("accepted");
        const QString fourteen = QStringLiteral("13800138000123");
        QTest::newRow("typing the 15th") << fourteen << 14 << 0 << "4" << true;
        QTest::newRow("typing the 16th") << fourteen + "4" << 15 << 0 << "5" << false;
        QTest::newRow("a paste at the start too long") << kPhone << 0 << 0 << "12345" << false;
        QTest::newRow("a paste that just fits") << kPhone << 11 << 0 << "1234" << true;
        QTest::newRow("a paste over a selection that fits") << fourteen + "4" << 0 << 15 << fourteen + "5" << true;
        QTest::newRow("deleting from too long") << fourteen + fourteen << 27 << 1 << "" << true;
    }
    void phoneLimitHoldsForTheResultingNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(bool, accepted);
        auto *phone = new PelmorOrderPhoneViewController;
        basescreen::Stage stage(phone);
        ui::TextField *field = phone->phoneTextField();
        QVERIFY(field);
        field->setText(text);
        QCOMPARE(phone->textFieldShouldChangeCharactersInRangeReplacementString(field, {from, length}, replacement),
                 accepted);
    }

    void pastedPhoneStopsAtTheLimit()
    {
        auto *phone = new PelmorOrderPhoneViewController;
        basescreen::Stage stage(phone);
        ui::TextField *field = phone->phoneTextField();
        QVERIFY(field);
        field->setText(kPhone);
        QVERIFY(field->becomeFirstResponder());
        field->setSelectedRange({0, 0});
        // A paste at the start, where the cursor is far below the limit: what
        // fits of it goes in, then nothing more.
        QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->text(), QStringLiteral("1234") + kPhone);
        QGuiApplication::clipboard()->setText(QStringLiteral("9"));
        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->text(), QStringLiteral("1234") + kPhone);
    }

    void listWithoutAStoredPhoneAsksNothing()
    {
        auto *list = new PelmorOrderViewController;
        basescreen::Stage stage(list);
        QTRY_VERIFY(list->noDataTipsView());
        QCOMPARE(m_server->requestCount(kInquiryPath), 0);
    }
};

ZELVARA_TEST(PelmorShopTest)
#include "tst_PelmorShop.moc"
