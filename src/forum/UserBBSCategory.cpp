/*
 * Turns the server's board groups into records and sends the calls that read or change them. Both
 * list calls run through sendGroups, which filters the reply before the caller's block sees it,
 * while subscribe and unsubscribe go directly to sendChange and report only an error. Three of the
 * four calls share kUserPath and differ by HTTP method.
 */
#include "forum/UserBBSCategory.h"

#include "app/util/Json.h"

namespace {

const QString kUserPath = QStringLiteral("/api/Mobile_UserBBSCategory");
const QString kAllPath = QStringLiteral("/api/Mobile_BBSCategory");

void sendGroups(const QString &path, const QVariantMap &p, QObject *ctx, ApiRequest::ListBlock<UserBBSCategory> block)
{
    ApiRequest::sendList<UserBBSCategory>(
        ApiRequest::Method::Get, path, p, ctx,
        [block = std::move(block)](const std::optional<QList<UserBBSCategory>> &list, const net::Error &error) {
            if (!block)
                return;
            // A failed reply passes through untouched, so the caller can tell a failure from a
            // user without boards.
            if (!list || error) {
                block(list, error);
                return;
            }
            // A group with no boards has nothing to show.
            QList<UserBBSCategory> groups;
            // The order of the reply is kept: groups with 3, 0 and 2 boards arrive as two groups,
            // 3 then 2. If all are empty, the block gets an empty list and no error.
            for (const UserBBSCategory &group : *list)
                if (!group.bbsCategories().isEmpty())
                    groups.append(group);
            block(groups, error);
        },
        QStringLiteral("BBSCategories"));
}

} // namespace

UserBBSCategory UserBBSCategory::initWithAttributes(const QJsonObject &a)
{
    UserBBSCategory r;
    r.setBbsCategoryTitle(Json::stringValue(a, QStringLiteral("BBSCategoryTitle")));
    r.setBbsCategories(Json::list<BBSCategorySelected>(a, QStringLiteral("BBSCategories")));
    return r;
}

void UserBBSCategory::getListWithParameters(const QVariantMap &p, QObject *ctx,
                                            ApiRequest::ListBlock<UserBBSCategory> block)
{
    sendGroups(kUserPath, p, ctx, std::move(block));
}

void UserBBSCategory::getListAllWithParameters(const QVariantMap &p, QObject *ctx,
                                               ApiRequest::ListBlock<UserBBSCategory> block)
{
    // The same filter applies here, so a group without boards is missing from this list too.
    sendGroups(kAllPath, p, ctx, std::move(block));
}

void UserBBSCategory::addWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kUserPath, p, ctx, std::move(block));
}

void UserBBSCategory::deleteWithParameters(const QVariantMap &p, QObject *ctx, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kUserPath, p, ctx, std::move(block));
}
