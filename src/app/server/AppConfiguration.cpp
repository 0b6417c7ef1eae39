/*
 * Reads the app's settings through sys::Config, with defaults parsed from a text resource compiled
 * into the program. One table of keys drives the declarations, and value() makes them before it
 * reads, so the readers need no set-up call first. Text settings come back trimmed; the three
 * server addresses also pass through baseUrl(), which checks them and adds a closing slash. The
 * table, the parsed defaults and the declared flag last as long as the process.
 */
#include "app/server/AppConfiguration.h"

#include "platform/sys/Config.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>

Q_LOGGING_CATEGORY(lcAppConfig, "zelvara.config")

namespace {

// Entries that leave out the last field are plain texts; address = true sends the key to
// declareAddress instead of declare.
struct KeyInfo
{
    QString name;
    const char *description;
    bool address = false;
};

const QList<KeyInfo> &keyInfos()
{
    // A new key belongs in this list too: declareAll walks nothing else, so a constant in the
    // header alone stays undeclared.
    static const QList<KeyInfo> infos = {
        {AppConfiguration::kApiBase, "Main API server base address (http or https)", true},
        {AppConfiguration::kNoticeBase,
         "Fallback notice server base address, asked when the main API cannot be reached", true},
        {AppConfiguration::kShopBase, "Shop server base address", true},
        {AppConfiguration::kAppKey,
         "Application key shared by analytics, install tracking, push and sharing (24 lowercase hex digits)"},
        {AppConfiguration::kChatAppKey, "Customer-service chat application key (24 lowercase hex digits)"},
        {AppConfiguration::kWechatAppId, "WeChat application identifier"},
        {AppConfiguration::kWechatAppSecret, "WeChat application secret"},
        {AppConfiguration::kQqAppId, "QQ application identifier (9 digits)"},
        {AppConfiguration::kQqAppKey, "QQ application key"},
        {AppConfiguration::kSharePageUrl, "Sharing service's default page address, the link of WeChat and QQ shares",
         true},
        {AppConfiguration::kWeiboRedirectUrl, "Sina Weibo single sign-on redirect address", true},
        {AppConfiguration::kWeiboFollowAccount, "Microblog account a Sina Weibo login is asked to follow"},
        {AppConfiguration::kInstallTrackingBase, "Install-tracking host (http or https); empty sends nothing", true},
        {AppConfiguration::kPaymentPartner, "Shop merchant's partner id at the payment service (16 digits)"},
        {AppConfiguration::kPaymentSeller, "Shop merchant's seller account at the payment service"},
        {AppConfiguration::kPaymentKeyFile,
         "File holding the shop merchant's RSA private key (PEM, or one line of base64 PKCS #8); "
         "read for each order signature, empty: no payment"},
        {AppConfiguration::kPaymentShowUrl, "Payment service's mobile site host written into orders (may be empty)"},
        {QStringLiteral("PAYMENT_STANDIN_BASE"),
         "Without a payment client: the devserver (http) whose stand-in payment service takes the payment "
         "sheet's choice (walks by hand and tests; empty: the sheet answers by itself)",
         true},
    };
    return infos;
}

// Relative addresses resolve from the last "/" of a base path: "x" against "/api" gives "/x",
// against "/api/" it gives "/api/x". An empty path becomes "/".
QUrl withTrailingSlash(QUrl url)
{
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
        url.setPath(path);
    }
    return url;
}

} // namespace

QHash<QString, QString> AppConfiguration::builtInDefaults()
{
    // The lambda runs on the first call only. If the resource cannot be opened, the empty map is
    // kept for the rest of the process and the warning is logged once.
    static const QHash<QString, QString> defaults = [] {
        QHash<QString, QString> values;
        QFile file(QStringLiteral(":/config/defaults.conf"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCWarning(lcAppConfig) << "built-in configuration defaults are missing";
            return values;
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // Splits at the first "=", so "KEY = a=b" gives "KEY" and "a=b". A line without "="
            // (eq is -1) or with nothing before it (eq is 0) is skipped; a repeated key keeps its
            // last value.
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
        return values;
    }();
    return defaults;
}

void AppConfiguration::declareAll()
{
    static bool declared = false;
    if (declared)
        return;
    // Set before the loop, so a call that came back here during it would return at once instead of
    // declaring again.
    declared = true;
    const QHash<QString, QString> defaults = builtInDefaults();
    for (const KeyInfo &info : keyInfos()) {
        const QString description = QString::fromUtf8(info.description);
        if (info.address)
            sys::Config::declareAddress(info.name, defaults.value(info.name), description);
        else
            sys::Config::declare(info.name, defaults.value(info.name), description);
    }
}

QString AppConfiguration::value(const QString &key)
{
    declareAll();
    // Trimming makes a setting of blanks alone count as empty, which baseUrl replaces with the
    // built-in address.
    return sys::Config::value(key).trimmed();
}

QUrl AppConfiguration::baseUrl(const QString &key)
{
    QString configured = value(key);
    if (configured.isEmpty())
        configured = builtInDefaults().value(key);
    // The built-in fallback goes through this check as well.
    if (sys::Config::isWebAddress(configured))
        return withTrailingSlash(QUrl(configured, QUrl::StrictMode));
    // The start refuses such a value (see sys::Config::addressErrors); here
    // nothing is sent rather than sent to another server.
    qCWarning(lcAppConfig).noquote() << key << "is not an http or https address; nothing is sent";
    return QUrl();
}

QUrl AppConfiguration::apiBase()
{
    return baseUrl(kApiBase);
}
QUrl AppConfiguration::noticeBase()
{
    return baseUrl(kNoticeBase);
}
QUrl AppConfiguration::shopBase()
{
    return baseUrl(kShopBase);
}
QString AppConfiguration::appKey()
{
    return value(kAppKey);
}
QString AppConfiguration::chatAppKey()
{
    return value(kChatAppKey);
}
QString AppConfiguration::wechatAppId()
{
    return value(kWechatAppId);
}
QString AppConfiguration::wechatAppSecret()
{
    return value(kWechatAppSecret);
}
QString AppConfiguration::qqAppId()
{
    return value(kQqAppId);
}
QString AppConfiguration::qqAppKey()
{
    return value(kQqAppKey);
}
QString AppConfiguration::sharePageUrl()
{
    return value(kSharePageUrl);
}
QString AppConfiguration::weiboRedirectUrl()
{
    return value(kWeiboRedirectUrl);
}
QString AppConfiguration::weiboFollowAccount()
{
    return value(kWeiboFollowAccount);
}
QString AppConfiguration::installTrackingBase()
{
    // Plain text, unlike the base addresses: an empty value is not replaced by the built-in one
    // here, and no slash is added.
    return value(kInstallTrackingBase);
}
