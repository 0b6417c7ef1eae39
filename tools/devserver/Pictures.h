// Sample pictures for the fixtures (avatars, the launch advertisement, post
// photos), drawn at start from fixtures/pictures.json so no picture file has
// to be kept or copied. Needs a QGuiApplication for the fonts.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Pictures {

// Request path ("/images/<Name>.png") to PNG bytes; empty with *error set
// when the description cannot be read.
QHash<QString, QByteArray> render(const QString &descriptionFile, QString *error);

} // namespace Pictures
