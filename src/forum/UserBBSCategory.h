// A titled group of forum boards, and the board calls: the user's boards,
// all boards with their subscription flags, subscribe and unsubscribe.
#pragma once

#include "forum/BBSCategorySelected.h"

#include "app/server/ApiRequest.h"

#include <QList>

class UserBBSCategory
{
public:
    static UserBBSCategory initWithAttributes(const QJsonObject &attributes);

    // GET "/api/Mobile_UserBBSCategory": the groups of the user's boards.
    // Groups without boards are left out.
    static void getListWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::ListBlock<UserBBSCategory> block);
    // GET "/api/Mobile_BBSCategory": every group and board, with the flags.
    static void getListAllWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::ListBlock<UserBBSCategory> block);
    // POST "/api/Mobile_UserBBSCategory" {"BBSCategoryId"}: subscribe.
    static void addWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // DELETE "/api/Mobile_UserBBSCategory" {"bbsCategoryId"}: unsubscribe.
    static void deleteWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(QString, bbsCategoryTitle, setBbsCategoryTitle)              // "BBSCategoryTitle"
    ZELVARA_PROPERTY(QList<BBSCategorySelected>, bbsCategories, setBbsCategories) // "BBSCategories"
};
