// The phone's launch image: the system shows it the moment the app is
// started, before any of the app's code has built a screen, and takes it
// away once the app's own window is up. Here it is a window of its own,
// the size of the screen, painting the named picture (no status bar, as
// the app hides it while launching). Loading only that picture, it is on
// screen before fonts or the app's screens are loaded.
#pragma once

#include <QWidget>

#include <functional>

namespace ui {

class LaunchScreen : public QWidget
{
    Q_OBJECT
public:
    // Shows the picture, then runs `launch` on the turn after it has
    // painted (the app builds its window there). The launch screen closes
    // itself once the key window has painted, or right after `launch` when
    // that leaves no key window. Returns the screen, which deletes itself.
    static LaunchScreen *showThen(const QString &imageName, std::function<void()> launch);

    // The screen on display, if any.
    static LaunchScreen *current();

signals:
    // The first paint, before `launch` runs.
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LaunchScreen(const QString &imageName, std::function<void()> launch);
    ~LaunchScreen() override;
    void runLaunch();
    void finish();

    QString m_imageName;
    std::function<void()> m_launch;
    bool m_painted = false;
};

} // namespace ui
