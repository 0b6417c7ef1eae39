/*
 * Builds a scrolling product page over a fixed bottom bar and opens the order, chat and inquiry
 * screens from its buttons. viewDidLoad lays out the page as if there were no banner: the banner
 * has no height and the pictures start at the same top edge. When the banner's picture is loaded,
 * bannerArrived gives it height and moves the rest. Four things depend on each other there and
 * have to change together: the banner's frame, the pictures' frame, the content's frame and the
 * scroll view's content size.
 */
#include "discover/PelmorViewController.h"

#include "discover/PelmorBuyViewController.h"
#include "discover/PelmorOrderPhoneViewController.h"

#include "app/records/RedPointNotice.h"
#include "app/records/UserState.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/WebImage.h"

#include "services/Analytics.h"
#include "services/ChatService.h"
#include "services/Services.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

namespace {

// Used twice: on the bar item and as the title of the screen it opens.
const QString kOrderTitle = QStringLiteral("订单查询");
const QString kBuyTitle = QStringLiteral("填写订单");
// The gap above the banner and the pictures; addPictures counts it a second time for the gap below
// the last picture.
constexpr qreal kTop = 10;

ui::Button *barButton(const QString &title, const QRectF &frame, const QColor &color, ui::View *bar)
{
    auto *button = new ui::Button(frame);
    button->setBackgroundColor(color);
    button->setCornerRadius(4);
    button->setTitleFont(ui::Font::systemFontOfSize(16));
    button->setTitleForState(title);
    button->setTitleColorForState(Qt::white);
    bar->addSubview(button);
    return button;
}

} // namespace

PelmorViewController::PelmorViewController(QObject *parent) : RootViewController(parent) { }

PelmorViewController::~PelmorViewController() = default;

void PelmorViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *orders = NavigationItemCustomItem::setItemWithTitle(navigationItem(), kOrderTitle, Qt::white, 14, 2);
    orders->addTarget(this, [this] { handleRightItemClickEvent(); });
    orders->setOffset(5);

    const qreal width = Function::getScreenWidth();
    // The scrolling area ends where the bottom bar begins, so the bar hides none of the content.
    const FormViews::ScrollingContent page
        = FormViews::scrollingContent(width, Function::getScreenHeight(this) - kBarHeight, view());
    m_scrollView = page.scrollView;
    m_contentView = page.content;
    // The height stays 0 until addPictures has summed up the pictures.
    m_contentView->setFrame(QRectF(0, 0, width, 0));
    addBanner();
    addPictures();
    createBottom();
}

void PelmorViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    clearRedPoint();
}

// Once per visit: returning from the order form does not ask again.
void PelmorViewController::clearRedPoint()
{
    if (!m_removeNotice)
        return;
    // Dropped before the request goes out, so appearing again while it is running sends nothing. A
    // failed request is not repeated either, unless setRemoveNotice(true) is called again.
    m_removeNotice = false;
    RedPointNotice::removeNoticeWithParameters({{QStringLiteral("Names"), kNoticeName}}, this,
                                               [this](const net::Error &error) {
                                                   if (error)
                                                       handleError(error);
                                                   else
                                                       updateLatestUserStateWithBlock();
                                               });
}

// The launch text titled "Pelmor" with a picture; only the first is used.
void PelmorViewController::addBanner()
{
    // Without a user state there is no banner, and the pictures simply keep their place at the
    // top.
    if (!userState())
        return;
    for (const DefaultTextAndImage &text : userState()->defaultTextAndImages()) {
        // An entry with the right title but no picture is passed over, so a later one that has a
        // picture can still be used.
        if (text.title() != kNoticeName || text.image().isEmpty())
            continue;
        // The proportions are unknown until the picture is loaded, so the banner takes no room
        // before that and a failed load leaves no gap.
        auto *banner = new ui::ImageView(QRectF(0, kTop, Function::getScreenWidth(), 0));
        banner->setBackgroundColor(Qt::white);
        m_contentView->addSubview(banner);
        m_activityImageView = banner;
        // Loading may outlast the screen or the banner. The weak pointers are null by then and the
        // callback returns without touching either.
        QPointer<PelmorViewController> self(this);
        WebImage::setImageWithURLRequest2(
            banner, QUrl(text.image()), ui::Image(),
            [self, banner = QPointer<ui::ImageView>(banner)](const QUrl &, const ui::Image &image) {
                if (!self || !banner || image.isNull())
                    return;
                banner->setImage(image);
                self->bannerArrived(image.size());
            },
            nullptr);
        return;
    }
}

void PelmorViewController::bannerArrived(const QSizeF &pictureSize)
{
    // The width is a divisor below, so an empty size has to stop here.
    if (!m_activityImageView || pictureSize.width() <= 0 || !m_pelmorView)
        return;
    QRectF frame = m_activityImageView->frame();
    // The difference to the present height, not the height itself, so a further picture is handled
    // too. At 375 wide, a 750 x 300 picture gives 300 * 375 / 750 - 0 = 150; a following one of
    // 750 x 400 wants 200 and gives 50.
    const qreal grow = pictureSize.height() * frame.width() / pictureSize.width() - frame.height();
    frame.setHeight(frame.height() + grow);
    m_activityImageView->setFrame(frame);
    // With a growth of 150 the pictures move from y 10 to y 160, just where the banner now ends.
    m_pelmorView->setFrame(m_pelmorView->frame().translated(0, grow));
    const QRectF content = m_contentView->frame();
    m_contentView->setFrame(QRectF(content.topLeft(), QSizeF(content.width(), content.height() + grow)));
    m_scrollView->setContentSize(m_contentView->frame().size());
}

void PelmorViewController::addPictures()
{
    const qreal width = Function::getScreenWidth();
    auto *pictures = new ui::View(QRectF(0, kTop, width, 0));
    qreal y = 0;
    for (int i = 1; i <= kPictureCount; ++i) {
        // The picture names count from 1, "pelmor_1" up to kPictureCount, and are stacked in that
        // order without gaps.
        const ui::Image image = ui::Image::named(QStringLiteral("pelmor_%1").arg(i));
        const QSizeF size = image.size();
        // Scaled to the full width: 640 x 960 on a 320 wide screen becomes 480 high. An image
        // without a width gets height 0, which avoids the division and lets the next one close up.
        const qreal height = size.width() > 0 ? width * size.height() / size.width() : 0;
        auto *view = new ui::ImageView(QRectF(0, y, width, height));
        view->setImage(image);
        pictures->addSubview(view);
        y += height;
    }
    // The total height is known only after the loop, so the frame made above is replaced here.
    pictures->setFrame(QRectF(0, kTop, width, y));
    m_contentView->addSubview(pictures);
    m_pelmorView = pictures;
    // Sets the height outright, without any banner: pictures of 4000 in all give 4020.
    // bannerArrived later adds to this value.
    m_contentView->setFrame(QRectF(0, 0, width, y + 2 * kTop));
    m_scrollView->setContentSize(m_contentView->frame().size());
}

void PelmorViewController::createBottom()
{
    const qreal width = Function::getScreenWidth();
    // The bar becomes a child of the screen's view, not of the scrolling content, so it stays put
    // while the page moves.
    auto *bar = new ui::View(QRectF(0, Function::getScreenHeight(this) - kBarHeight, width, kBarHeight));
    bar->setBackgroundColor(Function::getColorForBarBg());
    FormViews::hairline(QRectF(0, 0, width, ui::View::hairline()), Function::getColorForLine(), bar);
    // The 30 are three gaps of 10: left, between the buttons and right. At width 375 each button
    // is 172.5 wide, the first from 10 to 182.5 and the second from 192.5 to 365.
    const qreal half = (width - 30) / 2;
    m_talkButton
        = barButton(QStringLiteral("咨询客服"), QRectF(10, 6, half, 38), Function::getColorForChatButton(), bar);
    m_talkButton->onTouchUpInside([this]() { handleTalkButtonClickEvent(); });
    m_buyButton
        = barButton(QStringLiteral("立即购买"), QRectF(half + 20, 6, half, 38), Function::getColorForBuyButton(), bar);
    m_buyButton->onTouchUpInside([this]() { handleBuyButtonClickEvent(); });
    view()->addSubview(bar);
}

void PelmorViewController::handleBuyButtonClickEvent()
{
    // Logged on the tap, before the form is shown, so it counts opened forms and not completed
    // orders.
    Services::analytics()->eventAttributes(QStringLiteral("purchase"),
                                           {{QStringLiteral("type"), QStringLiteral("pelmorOrder")}});
    auto *form = new PelmorBuyViewController;
    form->setStopDragBack(true);
    pushScreen(form, kBuyTitle);
}

void PelmorViewController::handleTalkButtonClickEvent()
{
    ui::ViewController *chat = Services::chat()->chatViewController();
    // With no chat screen to show, the tap does nothing.
    if (!chat)
        return;
    pushScreen(chat, chat->title());
}

void PelmorViewController::handleRightItemClickEvent()
{
    auto *phone = new PelmorOrderPhoneViewController;
    phone->setStopDragBack(true);
    pushScreen(phone, kOrderTitle);
}
