// The phone's launch image: the system shows it the moment the app is
// started, before any of the app's code has built a screen, and the app's
// window takes its place. Here it is a window of its own, the size of the
// screen, painting the named picture (no status bar, as the app hides it
// while launching); the app's window made while it starts the app is held
// in it and drawn over the picture, so the window system sees one window
// from the first frame to the last.
//
// It lives in the launch library beside the configuration and the PNG
// reader, and needs nothing else: the launcher shows it while the app's
// own library is still being opened.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;

namespace ui {

class LaunchScreen : public QWidget
{
    Q_OBJECT
public:
    // The app's start: builds the app's window and returns it (the launch
    // screen closes once it has painted), or null when it made none.
    using Launch = std::function<QWidget *()>;

    // Before the application object: starts reading the picture in a thread
    // of its own, so it is ready when Qt is. The screen showing that name
    // takes it; any other name is read when it paints.
    static void preload(const QString &imageName);

    // Shows the picture (from the resources' images) at the screen's size,
    // from the window's first frame on: where the platform can, the picture
    // is the window's background before it is mapped (WindowBackdrop).
    static LaunchScreen *show(const QString &imageName, const QSize &screenSize);
    // The same, then runs `launch` on the turn after it has painted.
    static LaunchScreen *showThen(const QString &imageName, const QSize &screenSize, Launch launch);

    // Runs `launch` on the turn after the first paint (at once on the next
    // turn if that has been). A screen that is never painted (a minimised
    // window, a platform that shows nothing) runs it after a second all
    // the same. The screen closes itself once the returned window has
    // painted, or right after `launch` when that returns none.
    void then(Launch launch);

    // The screen on display, if any.
    static LaunchScreen *current();
    // The screen whose `launch` is running, if any: the window the app makes
    // visible meanwhile goes into it (hold).
    static LaunchScreen *launching();

    // Takes the app's window in: it fills this window from its top left,
    // this window follows its size, and goes when it goes. The picture stays
    // under it until it has painted.
    void hold(QWidget *appWindow);

    // The picture as it is read for the screen: null when there is none.
    static QImage picture(const QString &imageName);
    // The file that picture is read from.
    static QString picturePath(const QString &imageName);
    // The picture the screen on display has read from `path`, if it has:
    // the first screen behind it shows the same file without a second read.
    static QImage heldPicture(const QString &path);

signals:
    // The first paint, before `launch` runs.
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Closing the launch picture closes the app: the start is dropped when
    // it has not run yet, the app's window closed when it has.
    void closeEvent(QCloseEvent *event) override;

private:
    LaunchScreen(const QString &imageName, const QSize &screenSize);
    ~LaunchScreen() override;
    // The picture, read (or taken from the preload) once.
    void readPicture();
    void drawPicture(QPainter &painter, const QRect &area) const;
    void runLaunch();
    void finish();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString m_imageName;
    QImage m_picture;
    bool m_pictureRead = false;
    Launch m_launch;
    bool m_painted = false;
    bool m_closed = false;
    QPointer<QWidget> m_appWindow;
    // Holding the app's window; `m_covered` once it has painted over the picture.
    bool m_holding = false;
    bool m_covered = false;
};

} // namespace ui
