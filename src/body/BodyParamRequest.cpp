/*
 * Builds the dated path of the body-parameter endpoint and hands refusals of bad input to the
 * error block a request would use, one event loop turn later.
 */
#include "body/BodyParamRequest.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

const QString BodyParamRequest::kPath = QStringLiteral("/api/Mobile_BodyParam");
const QString BodyParamRequest::kInputErrorDomain = QStringLiteral("zelvara.body.input");

QString BodyParamRequest::dayText(const QDate &day)
{
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString BodyParamRequest::pathWithDay(const QDate &day)
{
    // An invalid day has empty text, so the path then ends in "?Datetime=".
    const QByteArray value = QUrl::toPercentEncoding(dayText(day));
    return kPath + QStringLiteral("?Datetime=") + QString::fromLatin1(value);
}

net::Error BodyParamRequest::inputError(const QString &message)
{
    return net::Error(kInputErrorDomain, kInputErrorCode, {{QStringLiteral("ErrorMessage"), message}});
}

void BodyParamRequest::refuse(QObject *context, ApiRequest::ErrorBlock block, const QString &message)
{
    if (!block)
        return;
    // Without a context the application object owns the call, so the refusal still arrives; a
    // context destroyed first cancels it.
    QObject *owner = context ? context : QCoreApplication::instance();
    QTimer::singleShot(0, owner, [block = std::move(block), message] { block(inputError(message)); });
}
