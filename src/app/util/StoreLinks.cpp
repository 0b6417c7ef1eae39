/*
 * Builds the two store links from a host and an identifier held in configuration. Both pages go
 * through one helper that puts the URL together, and the settings are looked up again on each
 * call, so a link reflects what sys::Config returns at that moment.
 */
#include "app/util/StoreLinks.h"

#include "platform/sys/Config.h"

namespace {

const QString kStoreHostKey = sys::Config::declare(QStringLiteral("STORE_HOST"), QStringLiteral("itunes.apple.com"),
                                                   QStringLiteral("Host of the app store's pages of this app"));
const QString kStoreIdKey = sys::Config::declare(QStringLiteral("STORE_APP_ID"), QStringLiteral("1010101010"),
                                                 QStringLiteral("This app's identifier in the app store (digits)"));

// The identifier as digits only, so configuration cannot reshape the link.
QString storeId()
{
    const QString id = sys::Config::value(kStoreIdKey).trimmed();
    for (const QChar c : id) {
        // One other character drops the whole identifier: "12a4" gives an empty text, and the link
        // then carries no number.
        if (!c.isDigit())
            return QString();
    }
    return id;
}

QUrl storeUrl(const QString &path, const QString &query)
{
    QUrl url;
    url.setScheme(QStringLiteral("itms-apps"));
    url.setHost(sys::Config::value(kStoreHostKey).trimmed());
    url.setPath(path);
    url.setQuery(query);
    return url;
}

} // namespace

namespace StoreLinks {

QUrl reviewPage()
{
    return storeUrl(QStringLiteral("/WebObjects/MZStore.woa/wa/viewContentsUserReviews"),
                    QStringLiteral("type=Purple+Software&id=") + storeId());
}

QUrl appPage()
{
    return storeUrl(QStringLiteral("/cn/app/id") + storeId(), QStringLiteral("mt=8"));
}

} // namespace StoreLinks
