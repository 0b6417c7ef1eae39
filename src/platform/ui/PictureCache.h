// Decoded pictures kept in memory by address, bounded by their decoded bytes
// (the least recently used go first), and the addresses whose picture could
// not be had, remembered for a while so a screen of rows asks for a refused
// picture once rather than once a row. "A while" runs on sys::Clock, so tests
// can move past it.
#pragma once

#include "platform/sys/Clock.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <algorithm>
#include <climits>
#include <iterator>

namespace ui {

template <class Picture> class PictureCache
{
public:
    // How long a failed address is not asked for again.
    static constexpr qint64 kFailureSeconds = 180;
    // Failed addresses kept at most (the oldest go first past it).
    static constexpr int kMaxFailures = 512;

    explicit PictureCache(qint64 byteLimit) : m_cache(kib(byteLimit)) { }

    // The picture kept for key (and it becomes the most recently used), or null.
    const Picture *object(const QString &key) const { return m_cache.object(key); }
    // Keeps a picture of `bytes` decoded bytes; one larger than the whole
    // bound is not kept. Older pictures make room.
    bool insert(const QString &key, const Picture &picture, qint64 bytes)
    {
        m_failed.remove(key);
        return m_cache.insert(key, new Picture(picture), kib(bytes));
    }
    void clear()
    {
        m_cache.clear();
        m_failed.clear();
    }

    // Decoded bytes kept now, and at most (rounded to KiB).
    qint64 bytes() const { return qint64(m_cache.totalCost()) * 1024; }
    qint64 byteLimit() const { return qint64(m_cache.maxCost()) * 1024; }
    void setByteLimit(qint64 bytes) { m_cache.setMaxCost(kib(bytes)); }
    int count() const { return int(m_cache.count()); }

    // ---- Addresses that failed --------------------------------------------
    void rememberFailure(const QString &key)
    {
        const QDateTime now = sys::Clock::now();
        for (auto it = m_failed.begin(); it != m_failed.end();)
            it = expired(it.value(), now) ? m_failed.erase(it) : std::next(it);
        while (m_failed.size() >= kMaxFailures)
            m_failed.erase(std::min_element(m_failed.begin(), m_failed.end()));
        m_failed.insert(key, now);
    }
    bool failedRecently(const QString &key) const
    {
        const auto it = m_failed.constFind(key);
        return it != m_failed.constEnd() && !expired(it.value(), sys::Clock::now());
    }

private:
    static int kib(qint64 bytes) { return int(std::clamp<qint64>((bytes + 1023) / 1024, 1, INT_MAX)); }
    static bool expired(const QDateTime &failedAt, const QDateTime &now)
    {
        const qint64 age = failedAt.secsTo(now);
        return age >= kFailureSeconds || age < 0;
    }

    QCache<QString, Picture> m_cache;
    QHash<QString, QDateTime> m_failed;
};

} // namespace ui
