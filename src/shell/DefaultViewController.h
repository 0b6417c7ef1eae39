// The launch screen: the root of the window's first navigation controller.
// It shows the splash picture for the screen's height, asks the main API for
// the launch advertisement and shows its picture in the splash's place (the
// splash stays until the picture is there), and two seconds after the
// picture's first frame on screen (after the answer when there is no
// picture) chooses where the user goes: the main tabs (after
// a user-state refresh with a stored ticket, at once for a guest) or the
// welcome pager. A failed advertisement request leaves the splash up with
// the error alert; dismissing that alert, or the app returning to the
// foreground, asks again, so the splash is never a dead end.
#pragma once

#include "app/screens/RootViewController.h"
#include "app/screens/RootViewDelegate.h"

#include <QPointer>

class DefaultTextAndImage;

namespace net {
struct Error;
}

namespace ui {
class Image;
class ImageView;
} // namespace ui

class RootTabBarController;

class DefaultViewController : public RootViewController,
                              public RootViewDelegate
{
    Q_OBJECT
public:
    // From the advertisement's first frame (or the answer, without a
    // picture) to the choice.
    static constexpr int kChoiceDelayMs = 2000;
    // How long the advertisement's picture may take to arrive before the
    // choice goes on without it.
    static constexpr int kAdPictureWaitMs = 8000;

    explicit DefaultViewController(QObject *parent = nullptr);
    ~DefaultViewController() override;


    ui::ImageView *rootImageView() const;
    // Between an advertisement answer and the choice it leads to.
    bool isChoicePending() const { return m_choicePending; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadAdPic();
    void loadUserState();

    // After a successful foreground refresh: ask again and choose again.
    bool appWillEnterForegroundNotificationMethod() override;
    // After a failed advertisement the foreground asks for it again at once,
    // for every user; otherwise the base's refresh.
    void appWillEnterForegroundNotification() override;
    // Whether the last advertisement request failed (nothing leads on yet).
    bool advertisementFailed() const { return m_adFailed; }
    // Both bases name the back-item action; the base screen's pop applies.
    bool handleLeftItemClickEvent(QObject *sender) override;

protected:
    // Notices the error alert of a failed advertisement as it is shown, and
    // the advertisement's first frame.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Starts loading the last advertisement's picture; false when there is
    // none.
    bool showAdvertisement(const QList<DefaultTextAndImage> &items);
    // Shows the picture and waits for its first frame.
    void advertisementArrived(const ui::Image &image);
    // The picture has been drawn, failed or taken too long: the choice's
    // two seconds start.
    void advertisementSettled();
    void scheduleChoice();
    void enterMainTabs();
    void advertisementFailedWithError(const net::Error &error);
    void askAgainAfterDismissal(int alertGeneration);

    QPointer<ui::ImageView> m_rootImageView;
    bool m_choicePending = false;
    bool m_adFailed = false;
    // Counts the error alerts seen since the failure: only the newest one's
    // dismissal asks again.
    int m_alertGeneration = 0;
    // The newest advertisement picture asked for: an older one's arrival
    // is ignored.
    int m_adGeneration = 0;
    bool m_awaitingAdFrame = false;
};
