// The shared pieces of the body records' requests: the per-day path of the
// body-parameter endpoint and the refusal of a value that must never reach
// the server (a 0.0 kg weight, a girth that is no positive number).
#pragma once

#include "app/server/ApiRequest.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class BodyParamRequest
{
public:
    BodyParamRequest() = delete;

    // The body-parameter endpoint: one record per user and calendar day.
    static const QString kPath; // "/api/Mobile_BodyParam"
    // Refusals made before sending; userInfo carries "ErrorMessage", so the
    // base screen's handleError shows the text like a server message.
    static const QString kInputErrorDomain;
    static constexpr int kInputErrorCode = 1;

    // The day as the server takes it: "yyyy-MM-dd" (empty for an invalid date).
    static QString dayText(const QDate &day);
    // "/api/Mobile_BodyParam?Datetime=2015-03-08": the day goes in the path's
    // query, percent-encoded like any other query value.
    static QString pathWithDay(const QDate &day);

    static net::Error inputError(const QString &message);
    // Calls the block with the refusal on the next turn of the event loop,
    // as a reply would arrive, and only while the context lives.
    static void refuse(QObject *context, ApiRequest::ErrorBlock block, const QString &message);

    // The block, handed only the records whose day can be read: a weight or
    // girths of no day have nowhere to be shown, and no identity to tell a
    // repeated one by.
    template <class T> static ApiRequest::ListBlock<T> datedOnly(ApiRequest::ListBlock<T> block)
    {
        return [block = std::move(block)](const std::optional<QList<T>> &list, const net::Error &error) {
            if (!block)
                return;
            if (!list) {
                block(list, error);
                return;
            }
            QList<T> dated = *list;
            dated.removeIf([](const T &record) { return !record.day().isValid(); });
            block(dated, error);
        };
    }
};
