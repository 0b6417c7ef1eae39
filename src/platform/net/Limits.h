// The bounds every HTTP request runs within: how large a reply may grow and
// how long a request may take, with defaults overridable from configuration.
#pragma once

#include <QtGlobal>

namespace net {

struct Limits
{
    // A JSON reply past this is cut off as it streams (the largest user
    // state is far below it).
    qint64 maxJsonBytes = 8 * 1024 * 1024;
    // A downloaded picture past this is cut off the same way.
    qint64 maxDataBytes = 10 * 1024 * 1024;
    // How long a sent request may go without any progress.
    int idleTimeoutMs = 30000;
    // How long a request may take in all, however steadily bytes arrive.
    int deadlineMs = 60000;
    // The same for a multipart upload, which moves more bytes.
    int uploadDeadlineMs = 180000;

    // The defaults above, each replaced by its configuration key when set
    // to a positive number: HTTP_MAX_JSON_BYTES, HTTP_MAX_IMAGE_BYTES,
    // HTTP_TIMEOUT_MS, HTTP_DEADLINE_MS, HTTP_UPLOAD_DEADLINE_MS.
    static Limits configured();
};

} // namespace net
