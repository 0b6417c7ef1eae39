/*
 * Declares the HTTP bounds as configuration keys while static objects are initialised, and turns
 * the configured texts into a Limits on request. Each constant holds the name that declare() hands
 * back, so configured() looks up the same keys it declared. Nothing is cached here: each
 * configured() call asks Config again, and a Limits already handed out keeps its numbers.
 */
#include "Limits.h"

#include "platform/sys/Config.h"

namespace net {

namespace {

// 8388608 is 8 * 1024 * 1024, the member's default in Limits.h. With nothing set, this text is
// what gets parsed, so the two must change together.
const QString kMaxJsonKey = sys::Config::declare(QStringLiteral("HTTP_MAX_JSON_BYTES"), QStringLiteral("8388608"),
                                                 QStringLiteral("Largest JSON reply accepted, in bytes"));
const QString kMaxImageKey = sys::Config::declare(QStringLiteral("HTTP_MAX_IMAGE_BYTES"), QStringLiteral("10485760"),
                                                  QStringLiteral("Largest downloaded picture accepted, in bytes"));
const QString kTimeoutKey
    = sys::Config::declare(QStringLiteral("HTTP_TIMEOUT_MS"), QStringLiteral("30000"),
                           QStringLiteral("Milliseconds an HTTP request may go without progress before it fails"));
const QString kDeadlineKey
    = sys::Config::declare(QStringLiteral("HTTP_DEADLINE_MS"), QStringLiteral("60000"),
                           QStringLiteral("Milliseconds an HTTP request may take in all before it fails"));
const QString kUploadDeadlineKey
    = sys::Config::declare(QStringLiteral("HTTP_UPLOAD_DEADLINE_MS"), QStringLiteral("180000"),
                           QStringLiteral("Milliseconds an upload may take in all before it fails"));

// Text that is blank, not a whole number, zero or negative gives the fallback: "abc" for
// HTTP_TIMEOUT_MS leaves 30000.
template <class T> T positive(const QString &key, T fallback)
{
    bool ok = false;
    const qint64 value = sys::Config::value(key).trimmed().toLongLong(&ok);
    return ok && value > 0 ? T(value) : fallback;
}

} // namespace

Limits Limits::configured()
{
    Limits limits;
    limits.maxJsonBytes = positive(kMaxJsonKey, limits.maxJsonBytes);
    limits.maxDataBytes = positive(kMaxImageKey, limits.maxDataBytes);
    limits.idleTimeoutMs = positive(kTimeoutKey, limits.idleTimeoutMs);
    limits.deadlineMs = positive(kDeadlineKey, limits.deadlineMs);
    limits.uploadDeadlineMs = positive(kUploadDeadlineKey, limits.uploadDeadlineMs);
    return limits;
}

} // namespace net
