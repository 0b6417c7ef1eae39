/*
 * Writes the payment order as text, signs it and reads the result that comes back. orderString()
 * joins the fields, sign() signs that text with the merchant's key, and signedOrderString()
 * appends the signature to the same text. Any change between these steps would leave the signature
 * on a different text. orderString() does not test its values, so isSafeOrder() has to be asked
 * before it.
 */
#include "discover/PelmorPayment.h"

#include "app/server/AppConfiguration.h"
#include "app/util/Function.h"

#include "services/PaymentService.h"

#include <QFile>

#include <cstring>

namespace {

// The quotes belong to the mark, because isSuccessResult() compares the value as it stands after
// the "=".
const QString kPaidMark = QStringLiteral("\"true\"");
// Longer than any key file a merchant uses; a bigger file is not a key.
constexpr qint64 kMaxKeyFileSize = 64 * 1024;

QString field(const QString &key, const QString &value)
{
    return key + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// Straight into one buffer of the file's size: no read buffer or grown copy
// keeps the key after the caller wipes it.
QByteArray readKeyFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() > kMaxKeyFileSize)
        return {};
    QByteArray key(file.size(), '\0');
    const qint64 read = file.read(key.data(), key.size());
    // A failed read gives -1 and a short one fewer bytes. Both end here, and whatever part of the
    // key had arrived is wiped first.
    if (read != key.size()) {
        explicit_bzero(key.data(), size_t(key.size()));
        return {};
    }
    return key;
}

} // namespace

PelmorPayment::Merchant PelmorPayment::Merchant::fromConfiguration()
{
    Merchant m;
    m.partner = AppConfiguration::value(AppConfiguration::kPaymentPartner);
    m.seller = AppConfiguration::value(AppConfiguration::kPaymentSeller);
    m.keyFile = AppConfiguration::value(AppConfiguration::kPaymentKeyFile);
    m.shopBase = AppConfiguration::shopBase();
    m.showUrl = AppConfiguration::value(AppConfiguration::kPaymentShowUrl);
    return m;
}

bool PelmorPayment::Merchant::isComplete() const
{
    // showUrl may be missing, as orderString() leaves out empty fields.
    return !partner.isEmpty() && !seller.isEmpty() && !keyFile.isEmpty();
}

bool PelmorPayment::isSafeValue(const QString &value)
{
    return !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('&'));
}

bool PelmorPayment::isSafeOrder(const Order &order)
{
    // totalFee is not tested because it is written as a formatted number.
    return isSafeValue(order.orderNumber) && isSafeValue(order.subject) && isSafeValue(order.body);
}

QString PelmorPayment::orderString(const Merchant &merchant, const Order &order)
{
    // The order of this list is the order of the signed text. A fee of 12.5 is written as "12.50".
    // The notify path is resolved as a relative one: a base path "/shop/" keeps "shop", while
    // "/shop" loses it.
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("partner"), merchant.partner},
        {QStringLiteral("seller_id"), merchant.seller},
        {QStringLiteral("out_trade_no"), order.orderNumber},
        {QStringLiteral("subject"), order.subject},
        {QStringLiteral("body"), order.body},
        {QStringLiteral("total_fee"), Function::stringWithFormat("%.2f", double(order.totalFee))},
        {QStringLiteral("notify_url"), merchant.shopBase.resolved(QUrl(kNotifyPath)).toString()},
        {QStringLiteral("service"), kService},
        {QStringLiteral("payment_type"), QStringLiteral("1")},
        {QStringLiteral("_input_charset"), QStringLiteral("utf-8")},
        {QStringLiteral("it_b_pay"), QStringLiteral("30m")},
        {QStringLiteral("show_url"), merchant.showUrl},
    };
    QStringList parts;
    for (const auto &f : fields)
        if (!f.second.isEmpty())
            parts << field(f.first, f.second);
    return parts.join(QLatin1Char('&'));
}

QString PelmorPayment::signedOrderString(const QString &orderString, const QString &encodedSignature)
{
    return orderString + QLatin1Char('&') + field(QStringLiteral("sign"), encodedSignature) + QLatin1Char('&')
           + field(QStringLiteral("sign_type"), QStringLiteral("RSA"));
}

std::optional<QString> PelmorPayment::sign(const QString &orderString, const QString &keyFile)
{
    QByteArray key = readKeyFile(keyFile);
    if (key.isEmpty())
        return std::nullopt;
    const std::optional<QString> signature = PaymentOrderSigner::sign(orderString, key);
    // Wiped before the signature is looked at, so success and failure both pass here. Unlike
    // memset, explicit_bzero is not optimised away.
    explicit_bzero(key.data(), size_t(key.size()));
    if (!signature)
        return std::nullopt;
    return PaymentOrderSigner::percentEncoded(*signature);
}

bool PelmorPayment::isSuccessResult(const QVariantMap &result)
{
    const int status = Function::intValue(result.value(QStringLiteral("resultStatus")).toString());
    const QString text = result.value(QStringLiteral("result")).toString();
    // Optionals tell a part that is missing from one with an empty value.
    std::optional<QString> success;
    std::optional<QString> sign;
    for (const QString &part : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // A part without "=" names nothing and counts for nothing.
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        // Only the first "=" divides a part, so sign="ab==" gives the key sign and the value
        // "ab==" with its quotes. If a key occurs twice, the later one counts.
        const QString key = part.left(eq);
        if (key == QLatin1String("success"))
            success = part.mid(eq + 1);
        else if (key == QLatin1String("sign"))
            sign = part.mid(eq + 1);
    }
    // With status 9000, success="true"&sign="ab" passes. An unquoted success=true does not, and a
    // missing success never equals the mark.
    return status == 9000 && success == kPaidMark && sign.has_value();
}
