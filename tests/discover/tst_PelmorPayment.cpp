#include "TestRegistry.h"
#include "TestKeys.h"

#include "discover/PelmorPayment.h"

#include "services/PaymentService.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using testkeys::Key;
using testkeys::pem;
using testkeys::verifies;

PelmorPayment::Merchant merchant(const QString &keyFile = QStringLiteral("/nowhere"))
{
    PelmorPayment::Merchant m;
    m.partner = QStringLiteral("7315004962718843");
    m.seller = QStringLiteral("shop@example.com");
    m.keyFile = keyFile;
    m.shopBase = QUrl(QStringLiteral("http://shop.example.com/"));
    return m;
}

// Every message of the app's own categories ("zelvara.*", debug included)
// while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("zelvara.*.debug=true"));
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList messages()
    {
        QMutexLocker lock(&s_mutex);
        return s_messages;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (!QLatin1String(context.category ? context.category : "").startsWith(QLatin1String("zelvara.")))
            return;
        QMutexLocker lock(&s_mutex);
        s_messages << message;
    }
    QtMessageHandler m_previous = nullptr;
    static inline QStringList s_messages;
    static inline QMutex s_mutex;
};

} // namespace

// The payment order string, its signature (checked with the test's own
// public key) and the reading of the payment client's result.
class PelmorPaymentTest : public QObject
{
    Q_OBJECT
private:
    Key m_key;
    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        m_key.reset(EVP_RSA_gen(1024));
        QVERIFY(m_key);
    }

    void orderStringKeepsTheFieldOrderAndTheServersAmount()
    {
        PelmorPayment::Order order{QStringLiteral("ZV001"), QStringLiteral("奶昔"), QStringLiteral("500克"), 304};
        QCOMPARE(PelmorPayment::orderString(merchant(), order),
                 QStringLiteral("partner=\"7315004962718843\"&seller_id=\"shop@example.com\"&out_trade_no=\"ZV001\""
                                "&subject=\"奶昔\"&body=\"500克\"&total_fee=\"304.00\""
                                "&notify_url=\"http://shop.example.com/api/Alipay_Callback_Mobile\""
                                "&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\""
                                "&it_b_pay=\"30m\""));
        PelmorPayment::Merchant withShow = merchant();
        withShow.showUrl = QStringLiteral("m.pay.example");
        QVERIFY(PelmorPayment::orderString(withShow, order).endsWith(QStringLiteral("&show_url=\"m.pay.example\"")));
    }

    void signatureVerifiesWithThePublicKey_data()
    {
        QTest::addColumn<bool>("bareBase64");
        QTest::newRow("PEM file") << false;
        QTest::newRow("one-line PKCS #8 body") << true;
    }
    void signatureVerifiesWithThePublicKey()
    {
        QFETCH(bool, bareBase64);
        QByteArray key = pem(m_key.get(), true);
        if (bareBase64)
            key = key.replace("-----BEGIN PRIVATE KEY-----", "")
                      .replace("-----END PRIVATE KEY-----", "")
                      .replace("\n", "");
        const QString file = writeFile(QStringLiteral("key.pem"), key);
        const QString order = PelmorPayment::orderString(
            merchant(file), {QStringLiteral("ZV9"), QStringLiteral("奶昔"), QStringLiteral("净含量"), 98});
        const std::optional<QString> encoded = PelmorPayment::sign(order, file);
        QVERIFY(encoded);
        // Percent-encoded: no "+", "/" or "=" of the base64 text is left bare.
        QVERIFY(!encoded->contains(QLatin1Char('+')) && !encoded->contains(QLatin1Char('/'))
                && !encoded->contains(QLatin1Char('=')));
        const QString signature = QUrl::fromPercentEncoding(encoded->toLatin1());
        QVERIFY(verifies(m_key.get(), order, signature));
        QVERIFY(!verifies(m_key.get(), order + QLatin1Char(' '), signature));

        const QString full = PelmorPayment::signedOrderString(order, *encoded);
        QCOMPARE(full, order + QStringLiteral("&sign=\"") + *encoded + QStringLiteral("\"&sign_type=\"RSA\""));
    }

    void keysThatCannotSignGiveNoSignature()
    {
        QVERIFY(!PelmorPayment::sign(QStringLiteral("x"), m_dir.filePath(QStringLiteral("missing.pem"))));
        QVERIFY(!PelmorPayment::sign(QStringLiteral("x"), writeFile(QStringLiteral("junk.pem"), "not a key")));
        QVERIFY(!PelmorPayment::sign(QStringLiteral("x"),
                                     writeFile(QStringLiteral("public.pem"), pem(m_key.get(), false))));
        Key ec(EVP_EC_gen("P-256"));
        QVERIFY(!PelmorPayment::sign(QStringLiteral("x"), writeFile(QStringLiteral("ec.pem"), pem(ec.get(), true))));
    }

    void keyTextBecomesPem_data()
    {
        QTest::addColumn<QByteArray>("keyText");
        QTest::addColumn<QByteArray>("pem");
        const QByteArray body = QByteArray("A").repeated(64) + QByteArray("B").repeated(64) + "CC";
        QTest::newRow("bare body, wrapped at 64") << "  \n" + body + "\r\n"
                                                  << "-----BEGIN PRIVATE KEY-----\n" + body.left(64) + "\n"
                                                         + body.mid(64, 64) + "\nCC\n" + "-----END PRIVATE KEY-----\n";
        QTest::newRow("body of exactly one line")
            << body.left(64) << "-----BEGIN PRIVATE KEY-----\n" + body.left(64) + "\n-----END PRIVATE KEY-----\n";
        const QByteArray pemText = "-----BEGIN RSA PRIVATE KEY-----\nAAAA\n-----END RSA PRIVATE KEY-----";
        QTest::newRow("PEM as it is") << "\n" + pemText + "\n\n" << pemText + "\n";
    }
    void keyTextBecomesPem()
    {
        QFETCH(QByteArray, keyText);
        QFETCH(QByteArray, pem);
        QCOMPARE(PaymentOrderSigner::pemFromKeyText(keyText), pem);
    }

    // The payment client's URLs (results of payments and authorisations
    // alike) and the order handed to it: their arrival is noted, never the
    // status, the order number or the signature.
    void paymentResultsAndOrdersStayOutOfTheLog()
    {
        const QString number = QStringLiteral("ZV20150701120000001");
        const QString result = QStringLiteral("partner=\"7315004962718843\"&out_trade_no=\"%1\"&total_fee=\"304.00\""
                                              "&success=\"true\"&sign=\"SIGNATURE\"")
                                   .arg(number);
        QUrl url(QStringLiteral("zelvara://safepay/"));
        url.setQuery(QStringLiteral("resultStatus=9000&memo=&result=")
                     + QString::fromLatin1(QUrl::toPercentEncoding(result)));
        LocalPaymentService payment;
        QVariantMap orderResult;
        QVariantMap authResult;
        QVariantMap paid;
        QObject screen;
        {
            LogCapture capture;
            payment.handleOrderResultUrl(url, [&](const QVariantMap &r) { orderResult = r; });
            payment.handleAuthV2ResultUrl(url, [&](const QVariantMap &r) { authResult = r; });
            payment.handleAuthResultUrl(url, {});
            payment.payOrder(result, QStringLiteral("cmbkasgqrtxwo"), &screen, [&](const QVariantMap &r) { paid = r; });
            QTRY_VERIFY(!paid.isEmpty());
            const QStringList logged = LogCapture::messages();
            QCOMPARE(logged.size(), 4);
            for (const QString &message : logged + payment.calls())
                for (const QString &secret : {QStringLiteral("9000"), number, QStringLiteral("SIGNATURE"),
                                              QStringLiteral("304.00"), QStringLiteral("resultStatus")})
                    QVERIFY2(!message.contains(secret), qPrintable(message));
        }
        // Only the log is spared: the results themselves arrive whole.
        QCOMPARE(orderResult.value("resultStatus").toString(), QStringLiteral("9000"));
        QCOMPARE(orderResult.value("result").toString(), result);
        QCOMPARE(authResult, orderResult);
    }

    void valuesThatWouldBreakOutOfTheirFieldAreRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "Pelmor代餐奶昔（香草味）" << true;
        QTest::newRow("quote") << "奶昔\"&total_fee=\"0.01" << false;
        QTest::newRow("ampersand") << "奶昔&total_fee=0.01" << false;
    }
    void valuesThatWouldBreakOutOfTheirFieldAreRefused()
    {
        QFETCH(QString, title);
        QFETCH(bool, safe);
        QCOMPARE(PelmorPayment::isSafeOrder({QStringLiteral("ZV1"), title, QStringLiteral("500克"), 1}), safe);
        QCOMPARE(PelmorPayment::isSafeOrder({title, QStringLiteral("奶昔"), QStringLiteral("500克"), 1}), safe);
    }

    void results_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("success");
        const QString paid = QStringLiteral("partner=\"1\"&success=\"true\"&sign_type=\"RSA\"&sign=\"abc==\"");
        QTest::newRow("paid") << QVariant(9000) << paid << true;
        QTest::newRow("status as text") << QVariant("9000") << paid << true;
        QTest::newRow("no sign part") << QVariant(9000) << "success=\"true\"&sign_type=\"RSA\"" << false;
        QTest::newRow("true without quotes") << QVariant(9000) << "success=true&sign=\"abc\"" << false;
        QTest::newRow("empty result") << QVariant(9000) << "" << false;
        QTest::newRow("cancelled") << QVariant("6001") << paid << false;
        QTest::newRow("later part wins") << QVariant(9000) << paid + "&success=\"false\"" << false;
        QTest::newRow("part without =") << QVariant(9000) << "junk&" + paid << true;
    }
    void results()
    {
        QFETCH(QVariant, status);
        QFETCH(QString, result);
        QFETCH(bool, success);
        QCOMPARE(PelmorPayment::isSuccessResult({{"resultStatus", status}, {"result", result}}), success);
    }
};

ZELVARA_TEST(PelmorPaymentTest)
#include "tst_PelmorPayment.moc"
