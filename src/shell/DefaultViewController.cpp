#include "shell/DefaultViewController.h"

#include "launch/LaunchPicture.h"

#include "app/records/DefaultTextAndImage.h"
#include "app/util/Function.h"
#include "app/store/CurrentUser.h"
#include "shell/RootTabBarController.h"
#include "app/store/SaveData.h"
#include "app/widgets/WebImage.h"

#include "account/DaoshiViewController.h"
#include "platform/net/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QChildEvent>
#include <QTimer>


DefaultViewController::DefaultViewController(QObject *parent) : RootViewController(parent)
{
    setHidesNavigationBar(true);
}

DefaultViewController::~DefaultViewController() = default;

ui::ImageView *DefaultViewController::rootImageView() const
{
    return m_rootImageView.data();
}

void DefaultViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);

    const QString name = LaunchPicture::nameForHeight(ui::Screen::mainScreen()->bounds().height());
    auto *imageView = new ui::ImageView(QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight() + 20));
    imageView->setImage(ui::Image::named(name));
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    view()->addSubview(imageView);
    m_rootImageView = imageView;
}

void DefaultViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    loadAdPic();
}

void DefaultViewController::loadAdPic()
{
    // Not through request(): the splash shows no HUD, and a failure must
    // leave a way on (see advertisementFailedWithError).
    DefaultTextAndImage::getListWithParameters(
        {}, this, [this](const std::optional<QList<DefaultTextAndImage>> &items, const net::Error &error) {
            if (error) {
                advertisementFailedWithError(error);
                return;
            }
            m_adFailed = false;
            // The advertisement's two seconds run from its first frame on
            // screen; without one, from the answer.
            if (!showAdvertisement(items.value_or(QList<DefaultTextAndImage>())))
                scheduleChoice();
        });
}

bool DefaultViewController::showAdvertisement(const QList<DefaultTextAndImage> &items)
{
    // Several advertisements: the last one wins, even one without a picture.
    const DefaultTextAndImage *advertisement = nullptr;
    for (const DefaultTextAndImage &item : items)
        if (item.title() == DefaultTextAndImage::kAdvertisementTitle)
            advertisement = &item;
    if (!advertisement || !m_rootImageView)
        return false;
    const QUrl url(advertisement->image());
    if (!url.isValid() || url.isEmpty())
        return false;
    const int generation = ++m_adGeneration;
    m_awaitingAdFrame = false;
    QPointer<DefaultViewController> self(this);
    // The splash stays until the advertisement's picture replaces it: never
    // a plain screen between them.
    WebImage::setImageWithURLRequest2(
        m_rootImageView.data(), url, m_rootImageView->image(),
        [self, generation](const QUrl &, const ui::Image &image) {
            if (self && generation == self->m_adGeneration)
                self->advertisementArrived(image);
        },
        [self, generation](const QUrl &, const net::Error &) {
            if (self && generation == self->m_adGeneration)
                self->advertisementSettled();
        });
    // A picture that trickles in for ever, or a window never drawn, must not
    // hold the user on the splash. A network bound, so not on the
    // animations' clock.
    QTimer::singleShot(kAdPictureWaitMs, this, [this, generation] {
        if (generation == m_adGeneration)
            advertisementSettled();
    });
    return true;
}

void DefaultViewController::advertisementArrived(const ui::Image &image)
{
    if (m_rootImageView)
        m_rootImageView->setImage(image);
    if (!m_rootImageView || !m_rootImageView->isVisible()) {
        advertisementSettled();
        return;
    }
    // Its two seconds count from its first frame: a busy phone may take a
    // while to draw it.
    m_awaitingAdFrame = true;
    m_rootImageView->removeEventFilter(this);
    m_rootImageView->installEventFilter(this);
    m_rootImageView->update();
}

void DefaultViewController::advertisementSettled()
{
    ++m_adGeneration;
    m_awaitingAdFrame = false;
    if (m_rootImageView)
        m_rootImageView->removeEventFilter(this);
    scheduleChoice();
}

void DefaultViewController::scheduleChoice()
{
    // One choice per answer in flight: a second appearance meanwhile must not
    // push the pager twice or build two tab screens.
    if (m_choicePending)
        return;
    m_choicePending = true;
    ui::Animation::after(kChoiceDelayMs, this, [this] {
        m_choicePending = false;
        // Gone under the pager or replaced by the tabs meanwhile: the choice
        // was made already.
        if (isOnScreen())
            loadUserState();
    });
}

void DefaultViewController::loadUserState()
{
    if (CurrentUser::hasTicket()) {
        QPointer<DefaultViewController> self(this);
        updateLatestUserStateWithBlock([self](bool success) {
            if (success && self)
                self->enterMainTabs();
        });
        return;
    }
    if (SaveData::hasValue(SaveData::kVisitor)) {
        SaveData::setAllTabbarNeedRefresh();
        enterMainTabs();
        return;
    }
    auto *pager = new DaoshiViewController;
    pager->setStopBack(true);
    pushScreen(pager, QStringLiteral("导视"));
}

void DefaultViewController::enterMainTabs()
{
    RootTabBarController::enter(true, this);
}

void DefaultViewController::advertisementFailedWithError(const net::Error &error)
{
    // The splash stays with the error as every screen shows it (the alert
    // may come only after the notice server answered); its dismissal asks
    // again.
    m_adFailed = true;
    if (ui::Window *window = this->window()) {
        window->removeEventFilter(this);
        window->installEventFilter(this);
    }
    handleError(error);
}

bool DefaultViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type first: the view still sends events while it is being
    // destroyed, when it is no longer an image view to compare with.
    if (event->type() == QEvent::Paint && m_awaitingAdFrame && watched == m_rootImageView.data())
        advertisementSettled();
    if (m_adFailed && event->type() == QEvent::ChildAdded) {
        auto *alert = qobject_cast<ui::AlertView *>(static_cast<QChildEvent *>(event)->child());
        if (alert) {
            const int generation = ++m_alertGeneration;
            connect(alert, &QObject::destroyed, this, [this, generation] {
                // After the turn: the alert goes while its window may be going too.
                QTimer::singleShot(0, this, [this, generation] { askAgainAfterDismissal(generation); });
            });
        }
    }
    return RootViewController::eventFilter(watched, event);
}

void DefaultViewController::askAgainAfterDismissal(int alertGeneration)
{
    if (!m_adFailed || alertGeneration != m_alertGeneration || !isOnScreen())
        return;
    loadAdPic();
}

void DefaultViewController::appWillEnterForegroundNotification()
{
    if (m_adFailed && isOnScreen()) {
        loadAdPic();
        return;
    }
    RootViewController::appWillEnterForegroundNotification();
}

bool DefaultViewController::appWillEnterForegroundNotificationMethod()
{
    viewWillAppear(true);
    return true;
}

bool DefaultViewController::handleLeftItemClickEvent(QObject *sender)
{
    return RootViewController::handleLeftItemClickEvent(sender);
}
