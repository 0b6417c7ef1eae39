// A payment a developer can walk: the devserver makes a demo merchant key
// for the run, checks the orders the app signs with it, and its stand-in
// payment service records the payment sheet's choice as the shop's order
// inquiry then shows it; the app's stand-in payment sheet takes the user's
// choice there and the shop form tells her the inquiry's answer.
#include "DevServerProcess.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "discover/PelmorBuyViewController.h"
#include "discover/PelmorPayment.h"
#include "discover/PelmorViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/AFAppDotNetAPIClientWithPelmor.h"
#include "app/server/AFAppDotNetAPIClientUrgent.h"
#include "app/server/AppConfiguration.h"
#include "services/PaymentService.h"
#include "services/Services.h"

#include "platform/sys/Config.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Every order in these tests uses this phone, so the order inquiry lists those of earlier slots
// and data rows too.
const QString kPhone = QStringLiteral("13900001111");
const QString kDemoSeller = QStringLiteral("demo-seller@devserver.invalid");
const QString kDemoPartner = QStringLiteral("7315004962718843");

// The signed order is itself made of "name=value" pairs joined by "&"; encoding it as a whole
// keeps it a single field of the form.
std::string encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

// Null when no alert or more than one is up, so waiting on this waits for exactly one.
ui::AlertView *onlyAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.size() == 1 ? alerts.first() : nullptr;
}

} // namespace

// The server and its key live for the whole class, while each data row makes an order of its own,
// so the outcome of one payment does not decide the next.
class DemoPaymentTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after the directory, so it is destroyed first and the key's directory outlasts the
    // server that uses it.
    std::unique_ptr<DevServerProcess> m_server;

    // The server is started with this path and the tests sign with the same file, which is how
    // both sides come to share one key.
    QString keyFile() const { return m_dir.filePath(QStringLiteral("demo_payment_key.pem")); }

    // A new order of the demo product; its number and price.
    QPair<QString, double> createOrder()
    {
        const QJsonObject reply
            = m_server->send("POST", "/api/ZelvaraCreateOrder?productId=3",
                             "Number=2&Name=" + encoded("陈小姐") + "&Phone=" + kPhone.toStdString()
                                 + "&Address=" + encoded("浙江省杭州市西湖区文三路1号") + "&UserNotes=",
                             "");
        const QJsonObject content = reply.value("Content").toObject();
        // A refused order gives an empty number and a price of 0; most callers check the number
        // before going on.
        return {content.value("OrderNumber").toString(), content.value("PayPrice").toDouble()};
    }

    int orderState(const QString &number)
    {
        // The inquiry works by phone, so the order is picked out by its number.
        for (const QJsonValue &o :
             m_server->send("GET", "/api/ZelvaraCheckOrder?phone=" + kPhone.toStdString()).value("Content").toArray())
            if (o.toObject().value("OrderNumber").toString() == number)
                return o.toObject().value("OrderState").toInt();
        // Differs from the states the tests expect, 1 and 3, so an order that is not found fails
        // the comparison.
        return -99;
    }

    QString signedOrder(const PelmorPayment::Merchant &merchant, const PelmorPayment::Order &order,
                        const QString &tamper = QString())
    {
        const QString text = PelmorPayment::orderString(merchant, order);
        const std::optional<QString> signature = PelmorPayment::sign(text, merchant.keyFile);
        // Signing yields nothing when it fails, for instance with an unusable key file; the caller
        // then sees an empty text.
        if (!signature)
            return {};
        return PelmorPayment::signedOrderString(tamper.isEmpty() ? text : tamper, *signature);
    }

    PelmorPayment::Merchant demoMerchant() const
    {
        PelmorPayment::Merchant m;
        m.partner = kDemoPartner;
        m.seller = kDemoSeller;
        m.keyFile = keyFile();
        m.shopBase = QUrl(m_server->base() + QLatin1Char('/'));
        return m;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Port 0 lets the system pick a free port, so runs do not collide; the chosen one is read
        // later through port() and base(). The key file does not exist yet and is written by the
        // server.
        m_server = std::make_unique<DevServerProcess>(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                                                  QStringLiteral("--payment-key-file"), keyFile()});
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    void theKeyFileIsTheOwnersOnly()
    {
        const QFileInfo info(keyFile());
        QVERIFY(info.exists());
        // Only the read and write bits of group and others are kept, and none may be set. What the
        // owner may do is not looked at.
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // Each choice of the sheet, as the stand-in service answers it and as
    // the order inquiry shows the order afterwards.
    void standInServiceRecordsTheChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("state");
        // State 3 is a paid order. State 1 is an unpaid one, so a cancelled or failed payment
        // leaves the order as it was.
        QTest::newRow("pay") << "pay"
                             << "9000" << 3;
        QTest::newRow("cancel") << "cancel"
                                << "6001" << 1;
        QTest::newRow("fail") << "fail"
                              << "4000" << 1;
    }
    void standInServiceRecordsTheChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QString, status);
        QFETCH(int, state);
        const auto [number, price] = createOrder();
        QVERIFY(!number.isEmpty());
        // The price asked is the one the server gave when the order was made, since an order
        // asking another amount is refused.
        const QString order = signedOrder(demoMerchant(), {number, QStringLiteral("Pelmor代餐奶昔（香草味）"),
                                                           QStringLiteral("500克"), float(price)});
        QVERIFY(!order.isEmpty());
        const QJsonObject reply = m_server->send("POST", "/devserver/payment",
                                                 "order=" + encoded(order) + "&choice=" + choice.toStdString(), "");
        // Result says that the request was taken, and it is true for a cancelled and a failed
        // payment as well; the outcome itself is in resultStatus.
        QVERIFY(reply.value("Result").toBool());
        const QVariantMap result = reply.value("Content").toObject().toVariantMap();
        QCOMPARE(result.value("resultStatus").toString(), status);
        // What the app makes of it: only a payment reads as paid.
        QCOMPARE(PelmorPayment::isSuccessResult(result), choice == QLatin1String("pay"));
        QCOMPARE(orderState(number), state);
    }

    // Only an order of this run, signed with the run's key for the demo
    // merchant and asking its own price, is taken.
    void standInServiceRefusesWhatIsNotTheDemoMerchantsOrder_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("changed after signing") << "tamper";
        QTest::newRow("another seller") << "seller";
        QTest::newRow("another price") << "price";
        QTest::newRow("unknown order") << "number";
        QTest::newRow("unsigned") << "unsigned";
    }
    void standInServiceRefusesWhatIsNotTheDemoMerchantsOrder()
    {
        QFETCH(QString, what);
        // Each row starts from a valid order and spoils one thing, so a refusal has one cause.
        const auto [number, price] = createOrder();
        PelmorPayment::Merchant merchant = demoMerchant();
        PelmorPayment::Order order{number, QStringLiteral("奶昔"), QStringLiteral("500克"), float(price)};
        // Seller, price and number are changed before signing, so the signature fits the text and
        // the refusal has to come from the check of that field.
        if (what == QLatin1String("seller"))
            merchant.seller = QStringLiteral("someone@example.com");
        if (what == QLatin1String("price"))
            order.totalFee = 0.01f;
        if (what == QLatin1String("number"))
            order.orderNumber = QStringLiteral("ZV00000000000000999");
        QString text = signedOrder(merchant, order);
        // Puts a zero in front of the amount after signing: "20.00" would become "020.00". The
        // number is the same but the text is not, so only the signature can give it away.
        if (what == QLatin1String("tamper"))
            text.replace(QStringLiteral("total_fee=\""), QStringLiteral("total_fee=\"0"));
        if (what == QLatin1String("unsigned"))
            text = PelmorPayment::orderString(merchant, order);
        const QJsonObject reply
            = m_server->send("POST", "/devserver/payment", "order=" + encoded(text) + "&choice=pay", "");
        // Unlike a cancelled payment, a refusal has a false Result and a message that says why.
        QVERIFY(!reply.value("Result").toBool());
        QVERIFY(!reply.value("Content").toObject().value("ErrorMessage").toString().isEmpty());
        // The order really made stays unpaid, also in the row where the text named a different
        // number.
        QCOMPARE(orderState(number), 1);
    }

    // The payment service's notice that an order was paid counts only when
    // it is signed with the run's key: a forged, unsigned or altered notice
    // leaves the order unpaid and is answered "fail", so the service would
    // send it again; a signed one is answered "success".
    void paymentNoticeNeedsTheRunsSignature_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("paid");
        QTest::newRow("unsigned") << "unsigned" << false;
        QTest::newRow("signed with another key") << "other key" << false;
        QTest::newRow("changed after signing") << "tamper" << false;
        QTest::newRow("another amount") << "amount" << false;
        QTest::newRow("signed") << "signed" << true;
    }
    void paymentNoticeNeedsTheRunsSignature()
    {
        QFETCH(QString, what);
        QFETCH(bool, paid);
        const auto [number, price] = createOrder();
        QVERIFY(!number.isEmpty());
        // A QMap keeps its keys sorted, and the signing below depends on that order. In the
        // "another amount" row 0.01 goes in here, before signing, so the signature is good and the
        // amount alone is wrong.
        QMap<QString, QString> notice{{"notify_time", "2026-12-13 10:00:00"},
                                      {"notify_type", "trade_status_sync"},
                                      {"notify_id", "demo-notice-1"},
                                      {"out_trade_no", number},
                                      {"trade_no", "2026121300001000"},
                                      {"trade_status", "TRADE_SUCCESS"},
                                      {"seller_id", kDemoSeller},
                                      {"total_fee", QString::asprintf("%.2f", what == "amount" ? 0.01 : price)}};
        QString keyToSign = keyFile();
        std::unique_ptr<DevServerProcess> other;
        // A second server writes its own key to another file. The notice is then properly signed,
        // but not with the key of the server that receives it.
        if (what == QLatin1String("other key")) {
            keyToSign = m_dir.filePath(QStringLiteral("other_key.pem"));
            other = std::make_unique<DevServerProcess>(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                                                   QStringLiteral("--payment-key-file"), keyToSign});
            // The other server has to be up before its key file is used for signing.
            QVERIFY(other->waitListening());
        }
        // The service signs every field but the signature's own two, sorted
        // by name, as "name=value" joined by "&".
        QStringList signedText;
        // Walking the map gives the names in ascending order, so the text starts with
        // "notify_id=...&notify_time=...".
        for (auto it = notice.cbegin(); it != notice.cend(); ++it)
            signedText << it.key() + QLatin1Char('=') + it.value();
        const std::optional<QString> signature = PelmorPayment::sign(signedText.join(QLatin1Char('&')), keyToSign);
        QVERIFY(signature);
        // Changes a field that has nothing to do with the order or its amount, so the notice can
        // only be refused for its signature.
        if (what == QLatin1String("tamper"))
            notice.insert("notify_id", "demo-notice-2");
        if (what != QLatin1String("unsigned")) {
            // Both fields are added after signing, as they are not part of the signed text. The
            // unsigned row goes without them.
            notice.insert("sign_type", "RSA");
            // sign() returns the signature percent-encoded, and the form encodes each value again.
            // Decoding it here keeps that to one round; otherwise a "%2B" would arrive as "%252B".
            notice.insert("sign", QString::fromUtf8(QByteArray::fromPercentEncoding(signature->toUtf8())));
        }
        std::string form;
        for (auto it = notice.cbegin(); it != notice.cend(); ++it)
            form += (form.empty() ? "" : "&") + encoded(it.key()) + "=" + encoded(it.value());

        // The answer is a bare word and not JSON, so the request goes through a plain client and
        // not through the JSON helper.
        httplib::Client client("127.0.0.1", m_server->port());
        const auto reply = client.Post("/api/Alipay_Callback_Mobile", form, "application/x-www-form-urlencoded");
        // The result is empty when the connection fails, so it is checked before the body is read.
        QVERIFY(reply);
        QCOMPARE(QByteArray::fromStdString(reply->body), paid ? QByteArray("success") : QByteArray("fail"));
        // The word in the answer is not enough: the inquiry has to show the order as paid, or
        // still as unpaid.
        QCOMPARE(orderState(number), paid ? 3 : 1);
    }

    // The whole walk in the app: the order form, the stand-in sheet with
    // the order's amount, the user's choice, and what the form then says.
    void theSheetsChoiceReachesTheUser_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("state");
        QTest::newRow("支付") << "支付"
                              << "订单支付成功！" << 3;
        QTest::newRow("取消") << "取消"
                              << "订单支付失败！" << 1;
        QTest::newRow("失败") << "失败"
                              << "订单支付失败！" << 1;
    }
    void theSheetsChoiceReachesTheUser()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(int, state);
        basescreen::resetStage();
        const QString base = m_server->base() + QLatin1Char('/');
        for (const QString &key : {AppConfiguration::kApiBase, AppConfiguration::kNoticeBase,
                                   AppConfiguration::kShopBase, LocalPaymentService::kStandInBaseKey})
            sys::Config::setOverride(key, base);
        sys::Config::setOverride(AppConfiguration::kPaymentPartner, kDemoPartner);
        sys::Config::setOverride(AppConfiguration::kPaymentSeller, kDemoSeller);
        // The app signs with the file the server wrote, so the server can check the order it gets.
        sys::Config::setOverride(AppConfiguration::kPaymentKeyFile, keyFile());
        AFAppDotNetAPIClient::resetSharedClient();
        AFAppDotNetAPIClientUrgent::resetSharedClient();
        AFAppDotNetAPIClientWithPelmor::resetSharedClient();
        auto payment = std::make_shared<LocalPaymentService>();
        // Replaces the payment service for the whole app until resetAll at the end.
        Services::setPayment(payment);

        {
            // The stage has a scope of its own, so the screens are gone before the services are
            // reset and the overrides cleared.
            basescreen::Stage stage(new PelmorViewController);
            auto *shop = qobject_cast<PelmorViewController *>(stage.nav->topViewController());
            QTRY_VERIFY(shop);
            shop->handleBuyButtonClickEvent();
            PelmorBuyViewController *form = nullptr;
            // Waits for the order form to be on top and for its sum label to exist; only then are
            // the fields filled in.
            QTRY_VERIFY((form = qobject_cast<PelmorBuyViewController *>(stage.nav->topViewController()))
                        && form->sumMoneyLabel());
            form->nameTextField()->setText(QStringLiteral("陈小姐"));
            form->phoneTextField()->setText(kPhone);
            form->addressTextView()->setText(QStringLiteral("浙江省杭州市西湖区文三路1号"));
            form->handleBuyButtonClickEvent();

            // The sheet comes up only after the order has been made on the server, so the test has
            // to wait for it.
            QTRY_COMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
            ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().first();
            // Earlier orders used the same phone, so taking the first entry relies on the inquiry
            // listing the newest order first. The price comes from the server, so the sheet's
            // amount is checked against the order and not against the form.
            const double price = m_server->send("GET", "/api/ZelvaraCheckOrder?phone=" + kPhone.toStdString())
                                     .value("Content")
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value("OrderPrice")
                                     .toDouble();
            QVERIFY2(sheet->title().contains(QString::asprintf("¥%.2f", price)), qPrintable(sheet->title()));
            QVERIFY(sheet->title().contains(QStringLiteral("Pelmor代餐奶昔（香草味）")));
            // The button is found by its title and not by a fixed position; -1 stays when no
            // button has it.
            int index = -1;
            for (int i = 0; i < sheet->numberOfButtons(); ++i)
                if (sheet->buttonTitleAtIndex(i) == button)
                    index = i;
            QVERIFY(index >= 0);
            sheet->pressButtonAtIndex(index);

            QTRY_VERIFY(onlyAlert());
            QCOMPARE(onlyAlert()->title(), title);
            // The order's state is expected as the message only after a payment; for the other two
            // choices the title alone is compared.
            if (state == 3)
                QCOMPARE(onlyAlert()->message(), QStringLiteral("订单状态：已付款，等待发货"));
            const QJsonArray orders = m_server->send("GET", "/api/ZelvaraCheckOrder?phone=" + kPhone.toStdString())
                                          .value("Content")
                                          .toArray();
            // What the user was told has to match what the server recorded for the order.
            QCOMPARE(orders.first().toObject().value("OrderState").toInt(), state);
            // An alert left open would still be there in the next data row, where onlyAlert would
            // find two and return null.
            onlyAlert()->dismissWithClickedButtonIndexAnimated(0, false);
        }
        // Puts the payment service and the settings back, so that later tests do not work with
        // this server's values.
        Services::resetAll();
        sys::Config::clearOverrides();
    }
};

ZELVARA_TEST(DemoPaymentTest)
#include "tst_DemoPayment.moc"
