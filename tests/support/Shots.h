// Pictures of what the tests put on screen, for a person to look at: written
// only when the environment variable ZELVARA_SHOTS names a folder.
//
//     zt::shoot(&stage.window, "login_form");   // <folder>/login_form.png
#pragma once

#include <QString>

class QImage;
class QWidget;

namespace zt {

// Whether ZELVARA_SHOTS names a folder (for a picture worth building only then).
bool shotsWanted();

// Saves the widget's picture as <folder>/<name>.png, making the folder if
// needed; does nothing when no folder is named or the widget is null.
void shoot(QWidget *widget, const QString &name);

// The same for a picture already taken (a frame caught while painting).
void shoot(const QImage &image, const QString &name);

} // namespace zt
