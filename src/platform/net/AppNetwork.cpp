/*
 * Creates network access managers and remembers them for deletion when the application ends.
 */
#include "AppNetwork.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>

namespace net {

namespace {

QList<QPointer<QNetworkAccessManager>> &managers()
{
    static QList<QPointer<QNetworkAccessManager>> made;
    return made;
}

void endManagers()
{
    // The list is emptied first; a manager already deleted reads as null, and deleting null does
    // nothing.
    for (const QPointer<QNetworkAccessManager> &manager : std::exchange(managers(), {}))
        delete manager.data();
}

} // namespace

QNetworkAccessManager *AppNetwork::make()
{
    Q_ASSERT(QCoreApplication::instance());
    // Only the first manager registers the routine, which then covers later ones.
    if (managers().isEmpty())
        qAddPostRoutine(endManagers);
    auto *manager = new QNetworkAccessManager(QCoreApplication::instance());
    managers().append(manager);
    return manager;
}

} // namespace net
