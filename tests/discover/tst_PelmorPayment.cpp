#include "TestRegistry.h"
#include "TestKeys.h"

#include "discover/PelmorPayment.h"

#include "services/PaymentService.h"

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
