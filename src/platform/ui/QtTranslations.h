// Qt's own texts (the file chooser's labels and buttons, the edit menus of
// text fields) in the app's language: the app speaks Chinese, so Qt's
// widgets do too, whatever the machine's locale.
#pragma once

#include <QString>

namespace ui {

class QtTranslations
{
public:
    // Installs Qt's Chinese catalogue once, for the application's life;
    // false when the machine has none (Qt's widgets then speak English).
    static bool install();
    // The catalogue's file, where Qt's translations are installed.
    static QString catalogue();
};

} // namespace ui
