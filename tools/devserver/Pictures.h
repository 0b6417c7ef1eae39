// Sample pictures for the fixtures (avatars, the launch advertisement, post
// photos), described in fixtures/pictures.json so no picture file has to be
// kept or copied. The descriptions are read and checked at start; each
// picture is drawn the first time it is asked for and kept, so a start draws
// none (a test's server is up at once) and a run draws only what is shown.
// Needs a QGuiApplication for the fonts.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>

namespace Pictures {

class Book
{
public:
    // The pictures described in the file; null with *error set when the
    // description cannot be read or names a bad picture.
    static std::shared_ptr<Book> load(const QString &descriptionFile, QString *error);

    // PNG bytes of a request path ("/images/<Name>.png"), drawn on the first
    // ask; empty when the book has no such picture. Safe from any thread.
    QByteArray png(const QString &path) const;
    bool contains(const QString &path) const { return descriptions_.contains(path); }

private:
    QHash<QString, QJsonObject> descriptions_;
    mutable std::mutex mutex_;
    mutable QHash<QString, QByteArray> drawn_;
};

} // namespace Pictures
