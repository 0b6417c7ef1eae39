// The request convention every record follows, written once. Requests are
// class operations of the subsystem's records, and server paths live there,
// never in screens: a screen calls UserAccount::getWithParameters(...), not a
// path. A record's class operation sends one request and calls its block on
// the main thread:
//   reply {"Result": true, "Content": c}  -> the result built from c, no error;
//   reply {"Result": false, "Content": c} -> no result, the 1000 error made by
//                                            AFAppDotNetAPIClient::errorWithAttributes(c);
//   transport or unacceptable reply        -> no result, the client's error unchanged;
//   a reply that is not an envelope, or a success whose "Content" is not what
//   the call reads (not an object for a record, not an array for a list)
//                                          -> no result, a serialization error:
//                                             the reply arrived but cannot be used.
// "Result" is a success only as the JSON true, the number 1 or the texts
// "true", "1" and "yes" (isSuccess()). Reads take (result, error), changes
// take (error). An empty block is not called. Every call takes a context
// (the screen): when it is destroyed the block is dropped. Calls go to the
// main API client unless another is given.
//
//     void UserAccount::getWithParameters(const QVariantMap &p, QObject *ctx,
//                                         ApiRequest::RecordBlock<UserAccount> block)
//     {
//         ApiRequest::sendRecord<UserAccount>(ApiRequest::Method::Get,
//             QStringLiteral("/api/Mobile_SocialLogin"), p, ctx, std::move(block));
//     }
//
// A screen sends through RootViewController::request(), which adds the HUD,
// the error display and the dropping of stale replies.
#pragma once

#include "app/util/Json.h"

#include "platform/net/HttpClient.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <type_traits>

class ApiRequest
{
public:
    enum class Method { Get, Post, Put, Delete };
    // What a list read gives on a transport failure, as each model's
    // contract says: most give an empty list, a few none.
    enum class OnTransportFailure { EmptyList, NoList };

    // The unwrapped reply: "Content" (undefined when absent) or the error.
    using ContentBlock = std::function<void(const QJsonValue &content, const net::Error &error)>;
    using ErrorBlock = std::function<void(const net::Error &error)>;
    template <class T> using RecordBlock = std::function<void(const std::optional<T> &result, const net::Error &error)>;
    template <class T>
    using ListBlock = std::function<void(const std::optional<QList<T>> &list, const net::Error &error)>;

    // Sends one request and unwraps the envelope.
    static void send(Method method, const QString &path, const QVariantMap &parameters, QObject *context,
                     ContentBlock block, net::HttpClient *client = nullptr);
    // A multipart POST (photo uploads), unwrapped the same way.
    static void sendMultipart(const QString &path, const QVariantMap &parameters, const QList<net::FormPart> &parts,
                              QObject *context, ContentBlock block, net::HttpClient *client = nullptr);

    // A change: the block gets only the error (none on success).
    static void sendChange(Method method, const QString &path, const QVariantMap &parameters, QObject *context,
                           ErrorBlock block, net::HttpClient *client = nullptr);
    // A PUT change whose form has its fields in the order given.
    static void putInOrder(const QString &path, const net::FormFields &fields, QObject *context, ErrorBlock block,
                           net::HttpClient *client = nullptr);

    // A read of one record, T::initWithAttributes("Content", or the object at
    // keyPath inside it); T = QJsonObject hands on the object itself.
    template <class T>
    static void sendRecord(Method method, const QString &path, const QVariantMap &parameters, QObject *context,
                           RecordBlock<T> block, const QString &keyPath = {}, net::HttpClient *client = nullptr)
    {
        send(
            method, path, parameters, context,
            [block = std::move(block), keyPath](const QJsonValue &content, const net::Error &error) {
                if (!block)
                    return;
                const std::optional<QJsonObject> object = error ? std::nullopt : recordObject(content, keyPath);
                if (object)
                    block(build<T>(*object), net::Error());
                else
                    block(std::nullopt, error ? error : wrongShapeError());
            },
            client);
    }

    // A read of a list: one T per element of "Content" (an array), or of the
    // array at itemsKeyPath inside it, in reply order; a missing or null
    // array is an empty list.
    template <class T>
    static void sendList(Method method, const QString &path, const QVariantMap &parameters, QObject *context,
                         ListBlock<T> block, const QString &itemsKeyPath = {},
                         OnTransportFailure onFailure = OnTransportFailure::EmptyList,
                         net::HttpClient *client = nullptr)
    {
        send(
            method, path, parameters, context,
            [block = std::move(block), itemsKeyPath, onFailure](const QJsonValue &content, const net::Error &error) {
                if (!block)
                    return;
                const std::optional<QJsonArray> items = error ? std::nullopt : listArray(content, itemsKeyPath);
                if (items) {
                    block(Json::list<T>(QJsonValue(*items)), net::Error());
                    return;
                }
                const net::Error failure = error ? error : wrongShapeError();
                if (!isRefusal(failure) && onFailure == OnTransportFailure::EmptyList)
                    block(QList<T>(), failure);
                else
                    block(std::nullopt, failure);
            },
            client);
    }

    // Whether "Result" says the call succeeded.
    static bool isSuccess(const QJsonValue &result);
    // The error of a reply that arrived but cannot be used as the call
    // expects: the client's serialization domain, code 0 (no bad status).
    static net::Error wrongShapeError();
    // The object a record is read from: "Content", or the value at keyPath
    // inside it; none when that is not an object.
    static std::optional<QJsonObject> recordObject(const QJsonValue &content, const QString &keyPath);
    // The array a list is read from, likewise; missing or null is empty,
    // any other non-array is none.
    static std::optional<QJsonArray> listArray(const QJsonValue &content, const QString &itemsKeyPath);

    // Whether an error is the server's refusal ("Result" false) rather than a
    // transport or reply-format failure.
    static bool isRefusal(const net::Error &error);

    // The callbacks of the convention, for calls made on a client directly.
    static net::Success unwrapping(ContentBlock block);
    static net::Failure passing(ContentBlock block);

private:
    template <class T> static T build(const QJsonObject &object)
    {
        if constexpr (std::is_same_v<T, QJsonObject>)
            return object;
        else
            return T::initWithAttributes(object);
    }
};
