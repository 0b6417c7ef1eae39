// The readers the plan records share on top of the app's lenient ones: the
// server sends null (and now and then a number) where a text belongs, and a
// plan screen must never show "0" or "null" as a title.
#pragma once

#include "app/util/Json.h"

#include <optional>

namespace PlanJson {

// The text at the key; anything that is not a text reads as the empty text.
inline QString text(const QJsonObject &object, const QString &key)
{
    return Json::hasString(object, key) ? Json::stringValue(object, key) : QString(QLatin1String(""));
}

// The text at the key, or none when the key is missing, null or not a text
// (the optional sections of a task are left out then).
inline std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    if (!Json::hasString(object, key))
        return std::nullopt;
    return Json::stringValue(object, key);
}

} // namespace PlanJson
