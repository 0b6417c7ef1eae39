// Files only their user may read: the defaults, the keychain and its key,
// the device identifiers. Internal to the sys layer.
#pragma once

#include <QByteArray>
#include <QString>

namespace sys::privatefile {

// Creates the file empty with mode 0600 when it does not exist yet, so later
// writers that replace it by rename keep that mode.
bool ensureExists(const QString &path);
// Takes group and other bits away (a rename may have brought them back).
void restrict(const QString &path);
// Replaces the file's content atomically, mode 0600.
bool write(const QString &path, const QByteArray &data);
// The whole file; empty when missing or unreadable.
QByteArray read(const QString &path);

} // namespace sys::privatefile
