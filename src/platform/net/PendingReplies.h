// How many replies each context object is still waiting for. The HTTP client
// counts here; the UI kit keeps a leaving screen alive until its count is 0.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

namespace net {

class PendingReplies : public QObject
{
    Q_OBJECT
public:
    static PendingReplies *instance();

    int count(const QObject *context) const;
    void add(QObject *context);
    // Drops one; emits drained(context) when the context waits for nothing more.
    void remove(QObject *context);

signals:
    void drained(QObject *context);

private:
    explicit PendingReplies(QObject *parent = nullptr);
    QHash<const QObject *, int> m_counts;
    QSet<const QObject *> m_watched;
};

} // namespace net
