// The changes each context has under way, so a double tap sends one: a
// change to the same thing (path and parameters, whatever the method) from
// the same screen while the first is still waiting for its reply is not sent,
// and its block is never called. A like and its unlike are one thing here:
// the second tap waits for the first to be answered.
#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

class QObject;

class ChangesUnderWay
{
public:
    // What names a change: its path, its fields and its files.
    static QByteArray key(const QString &path, const QVariantMap &parameters, const QList<net::FormPart> &parts = {});
    static QByteArray key(const QString &path, const net::FormFields &fields);

    // Marks the change as under way for `context`; false when it already is.
    static bool begin(const QObject *context, const QByteArray &key);
    // Its reply is in (or its context is gone).
    static void end(const QObject *context, const QByteArray &key);
};
