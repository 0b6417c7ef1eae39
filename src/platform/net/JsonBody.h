// Reads the JSON body of a reply.
//
// A long body is nearly always one long list (a page of thousands of
// posts) inside a small envelope. Its longest array is cut between
// elements into pieces that are read on every core and joined again, so a
// page of 10,000 posts no longer holds the screen while one core reads
// 12 MB. The value is the one QJsonDocument reads from the whole text;
// whatever the cutting cannot vouch for (a body that is not JSON, escaped
// or repeated keys on the way to the array, an element that fails) is read
// whole, the ordinary way.
#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace net {

class JsonBody
{
public:
    // Bodies from this size on are long: read on every core, and their trees
    // freed away from the screen.
    static constexpr qsizetype kLongBytes = 256 * 1024;

    // Any JSON value at the top, scalars included; an empty or blank body is
    // a null value. False when the body is not JSON. Bodies of `longFrom`
    // bytes or more are read in pieces (a test hook: small bodies take the
    // same road with a small `longFrom`).
    static bool parse(const QByteArray &body, QJsonValue &out, qsizetype longFrom = kLongBytes);

    // The piece-by-piece reading alone, of a body without surrounding
    // blanks: false when the text is not one the pieces can be trusted for
    // (then `out` is untouched and the whole reading decides).
    static bool parseInPieces(const QByteArray &text, QJsonValue &out);
};

} // namespace net
