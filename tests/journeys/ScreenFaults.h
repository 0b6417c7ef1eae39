// What a user would call broken, watched while a journey drives the app:
// a picture name with no picture (the kit's placeholder), a character no
// font can draw (a box), a one-line label cut without "…", a request the
// devserver answered 404 or 5xx, and any warning from Qt or the app (layout,
// painting, a controller shown twice ...). Each fault is kept with the name
// of the screen that was showing, so a failed journey says where.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ui {
class Label;
}

namespace jt {

class ScreenFaults
{
public:
    // `screenName` names the screen on display when a fault is noticed.
    explicit ScreenFaults(std::function<QString()> screenName);
    // Puts back the message handler.
    ~ScreenFaults();
    ScreenFaults(const ScreenFaults &) = delete;
    ScreenFaults &operator=(const ScreenFaults &) = delete;

    // Records a fault on the current screen (the same text once per screen).
    void note(const QString &what);
    // Looks at every text shown in the window: boxes and cut labels.
    void inspect(QWidget *window);
    // The faults noticed since the last call, as "screen: fault".
    QStringList take();
    bool isEmpty() const { return m_faults.isEmpty(); }

    // The characters of `text` that `font` and its fallbacks cannot draw
    // (each drawn as a box), as text.
    static QString undrawable(const QString &text, const QFont &font);
    // Whether a one-line label leaves text out without an ellipsis.
    static bool isCutWithoutEllipsis(ui::Label *label);

private:
    std::function<QString()> m_screenName;
    QStringList m_faults;
    QStringList m_seen;
};

} // namespace jt
