// The phone's window: a top-level view of the screen's size holding the root
// view controller's view, what is presented modally over it, the 20-point
// status bar, and the overlays (alerts, sheets) above everything.
#pragma once

#include "Orientation.h"
#include "View.h"

#include <QPointer>

class QPixmap;

namespace ui {

class ViewController;

class Window : public View
{
    Q_OBJECT
public:
    // A window of the screen's size (sys::Device::screenSize()).
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    ViewController *rootViewController() const;
    // The old root's whole tree is discarded: it disappears, and (when the
    // window adopted it) is deleted once no reply is pending in it. On a
    // shown window the new root dissolves in over the old one's picture,
    // and no tap lands until it has.
    void setRootViewController(ViewController *controller);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    static Window *keyWindow();
    // The phone window a widget is in (itself, for a window), or null. Not
    // QWidget::window(): the app's window may be held inside the launch
    // screen's top-level.
    static Window *of(const QWidget *widget);

    // Portrait until turned; landscape swaps width and height.
    Orientation interfaceOrientation() const { return m_orientation; }
    // Turns to the device's orientation when the top controller allows it.
    void attemptRotationToDeviceOrientation();
    // Turns regardless of what the controllers allow.
    void setInterfaceOrientation(Orientation orientation);

    // The status bar's view (drawn in the application's style).
    View *statusBarView() const { return m_statusBar; }

    // Laid over everything (alerts, action sheets), filling the window.
    void addOverlay(QWidget *overlay);
    // Presented controllers' widgets: above the root, below the overlays.
    void addPresentedWidget(QWidget *widget);

    void layoutSubviews() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void restack();
    void fixSize(const QSize &size);
    void appearRoot();
    void dissolveFrom(const QPixmap &seen);

    QPointer<ViewController> m_root;
    Orientation m_orientation = Orientation::Portrait;
    View *m_statusBar = nullptr;
};

} // namespace ui
