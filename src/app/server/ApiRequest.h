// The request convention every model follows, written once. A model's class
// operation sends one request and calls its block on the main thread:
//   reply {"Result": true, "Content": c}  -> the result built from c, no error;
//   reply {"Result": false, "Content": c} -> no result, the 1000 error made by
//                                            AFAppDotNetAPIClient::errorWithAttributes(c);
//   transport or unacceptable reply        -> no result, the client's error unchanged.
// Reads take (result, error), changes take (error). An empty block is not
// called. Every call takes a context (the screen): when it is destroyed the
// block is dropped. Calls go to the main API client unless another is given.
//
//     void UserAccount::getWithParameters(const QVariantMap &p, QObject *ctx,
//                                         ApiRequest::RecordBlock<UserAccount> block)
//     {
//         ApiRequest::sendRecord<UserAccount>(ApiRequest::Method::Get,
//             QStringLiteral("/api/Mobile_SocialLogin"), p, ctx, std::move(block));
//     }
#pragma once

#include "app/util/Json.h"

#include "platform/net/HttpClient.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <optional>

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

    // A read of one record, T::initWithAttributes("Content", or the object at
    // itemKeyPath inside it).
    template <class T>
    static void sendRecord(Method method, const QString &path, const QVariantMap &parameters, QObject *context,
                           RecordBlock<T> block, const QString &keyPath = {}, net::HttpClient *client = nullptr)
    {
        send(
            method, path, parameters, context,
            [block = std::move(block), keyPath](const QJsonValue &content, const net::Error &error) {
                if (!block)
                    return;
                if (error) {
                    block(std::nullopt, error);
                    return;
                }
                const QJsonValue value = keyPath.isEmpty() ? content : Json::value(Json::toObject(content), keyPath);
                block(T::initWithAttributes(Json::toObject(value)), net::Error());
            },
            client);
    }

    // A read of a list: one T per element of "Content" (an array), or of the
    // array at itemsKeyPath inside it, in reply order; a missing array is an
    // empty list.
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
                if (error) {
                    if (!isRefusal(error) && onFailure == OnTransportFailure::EmptyList)
                        block(QList<T>(), error);
                    else
                        block(std::nullopt, error);
                    return;
                }
                const QJsonValue items
                    = itemsKeyPath.isEmpty() ? content : Json::value(Json::toObject(content), itemsKeyPath);
                block(Json::list<T>(items), net::Error());
            },
            client);
    }

    // Whether an error is the server's refusal ("Result" false) rather than a
    // transport or reply-format failure.
    static bool isRefusal(const net::Error &error);

    // The callbacks of the convention, for calls made on a client directly.
    static net::Success unwrapping(ContentBlock block);
    static net::Failure passing(ContentBlock block);
};
