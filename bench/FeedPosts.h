// The circle posts the feed benchmarks serve: one text of four lengths in
// turn, 0-9 photos, and likes and reviews on every third post; and the feed
// that shows them.
#pragma once

#include "BenchSupport.h"

#include "app/tst_BaseScreenHelpers.h"
#include "circles/QuanziViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace bench {

inline QString postText(int n)
{
    static const QStringList texts{
        QStringLiteral("今天打卡"),
        QStringLiteral("第%1天，早餐一个鸡蛋一杯牛奶，午餐半碗米饭和青菜，晚上跑步三十分钟 @小美 #打卡#"),
        QStringLiteral("体重又掉了0.5公斤！坚持就是胜利，大家一起加油 http://example.com/a 明天继续。"
                       "说说我的方法：少吃多动，不喝饮料，早睡早起，每周称两次体重，记下来，看得见进步就有动力。"),
        QStringLiteral("Week %1: 52.3 kg, down from 58. Salad, tea and a long walk every evening."),
    };
    const QString &text = texts.at(n % texts.size());
    return text.contains(QLatin1String("%1")) ? text.arg(n) : text;
}

// Post n, its photos at photoUrl (empty: none to load).
inline QJsonObject feedPost(int n, const QString &photoUrl)
{
    QJsonArray images, likes, reviews;
    for (int i = 0; i < (n * 7) % 10; ++i)
        images.append(QJsonObject{{"Id", i + 1}, {"SmallImage", photoUrl}, {"BigImage", photoUrl}});
    for (int i = 0; i < (n % 3 == 0 ? 6 : 0); ++i)
        likes.append(
            QJsonObject{{"Id", i + 1}, {"UserBase", QJsonObject{{"Username", QStringLiteral("粉丝%1").arg(i)}}}});
    for (int i = 0; i < (n % 3 == 0 ? 4 : 0); ++i)
        reviews.append(QJsonObject{{"Id", i + 1},
                                   {"Content", "加油哦，一起坚持！"},
                                   {"UserBase", QJsonObject{{"Username", QStringLiteral("路人%1").arg(i)}}}});
    const QJsonObject flat{{"Id", n},
                           {"UserId", 7 + n % 5},
                           {"Content", postText(n)},
                           {"Like", likes.size() + 3},
                           {"Reviews", reviews.size() + 4},
                           {"Datetime", "2015-03-03T10:00:00"},
                           {"From", 1},
                           {"UserBase", QJsonObject{{"Username", "小雨"}, {"Sex", "女"}}},
                           {"DataCount", QJsonObject{{"Level", 3}}},
                           {"NewBodyParam", QJsonObject{{"Weight", 50}, {"Shengao", 160}}},
                           {"Images", images}};
    return {{"WeiBo", flat}, {"IsLike", n % 2 == 0}, {"Likes", likes}, {"Reviews", reviews}};
}

// The circle feed pushed on `stage`, once its `posts` posts came; null
// when they did not.
inline QuanziViewController *openFeed(basescreen::Stage &stage, int posts)
{
    auto *feed = new QuanziViewController;
    stage.nav->pushViewControllerAnimated(feed, false);
    if (!waitFor([feed, posts] { return feed->list().dataList().size() == posts; })) {
        std::fprintf(stderr, "the feed did not load\n");
        return nullptr;
    }
    return feed;
}

} // namespace bench
