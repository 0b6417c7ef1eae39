/*
 * Builds a horizontally paged scroll view over one wide patterned strip of welcome pictures, with
 * a login button and page dots that stay in place while the pages move. viewDidLoad creates the
 * views, and the scroll view reports back through the delegate method, which turns the scroll
 * offset into the current dot. Two handlers lead away from the screen: one pushes the login
 * screen, the other records a guest and has the shell enter the main tabs.
 */
#include "DaoshiViewController.h"

#include "LoginViewController.h"

#include "app/screens/AppShell.h"
#include "app/util/Function.h"
#include "app/store/SaveData.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"

#include <QPainter>

namespace {

const QString kVisitorText = QStringLiteral("游客访问");

// A strip whose background is a picture repeated in both directions.
class PatternView : public ui::View
{
public:
    PatternView(const QRectF &frame, const ui::Image &pattern) : ui::View(frame), m_pattern(pattern) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_pattern.isNull())
            return;
        QPixmap tile = QPixmap::fromImage(m_pattern.qimage());
        // Sets how many picture pixels make one logical unit, so the tile keeps its intended size:
        // 200 pixels at scale 2 repeat every 100 units.
        tile.setDevicePixelRatio(m_pattern.scale());
        painter.drawTiledPixmap(rect(), tile);
    }

private:
    ui::Image m_pattern;
};

} // namespace

DaoshiViewController::DaoshiViewController(QObject *parent) : RootViewController(parent)
{
    setHidesNavigationBar(true);
}

DaoshiViewController::~DaoshiViewController() = default;

void DaoshiViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // Pale pages with no bar under the status bar: dark status text.
    setPreferredStatusBarStyle(ui::StatusBarStyle::Default);

    // The pager is shown without a navigation bar, so its view fills the
    // whole screen; at load it may still be laid out under the bar of the
    // screen that pushed it (the me tab's), so that height would be short.
    const qreal width = Function::getScreenWidth();
    const qreal height = ui::Screen::mainScreen()->bounds().height();

    // One view spans all the pages, so the pattern runs on across page borders; at a width of 320
    // it is 1600 wide.
    auto *strip
        = new PatternView(QRectF(0, 0, kPageCount * width, height), ui::Image::named(QStringLiteral("daoshi_bg")));
    for (int i = 0; i < kPageCount; ++i) {
        // The picture names count from 1, so index 0 loads "daoshi1".
        const ui::Image picture = ui::Image::named(QStringLiteral("daoshi%1").arg(i + 1));
        const QSizeF size = picture.size();
        // Fits the picture to the screen width and keeps its proportions: 640 x 960 on a 320-wide
        // screen becomes 480 high. A picture without a width gets height 0 instead of a division
        // by zero.
        const qreal pictureHeight = size.width() > 0 ? width * (size.height() / size.width()) : 0;
        auto *imageView = new ui::ImageView(picture);
        // Centred in the height less 60 units, which puts it 30 above the true centre. With a
        // height of 568 and a picture 448 high, the top is (568 - 60 - 448) / 2 = 30.
        imageView->setFrame(QRectF(i * width, (height - 60 - pictureHeight) / 2, width, pictureHeight));
        strip->addSubview(imageView);
    }

    auto *scroll = new ui::ScrollView(QRectF(0, 0, width, height));
    scroll->setScrollEnabled(true);
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    scroll->setAlwaysBounceHorizontal(true);
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setContentSize(QSizeF(kPageCount * width, height));
    scroll->setDelegate(this);
    scroll->addSubview(strip);
    view()->addSubview(scroll);
    m_scrollView = scroll;

    auto *login = ui::Button::buttonWithType(ui::ButtonType::Custom);
    login->setFrame(QRectF(10, height - 45, width - 20, 40));
    login->setTag(kLoginButtonTag);
    login->setTitleForState(QStringLiteral("登录 / 注册"));
    login->setTitleColorForState(Qt::white);
    login->setTitleFont(ui::Font::systemFontOfSize(16));
    login->setBackgroundColor(Function::getColorForWelcomeButton());
    login->setCornerRadius(4);
    login->setClipsToBounds(true);
    login->onTouchUpInside([this] { handleLoginButtonClickEvent(); });
    view()->addSubview(login);

    // The dots end at height - 50 and the button starts at height - 45, so the two do not overlap.
    auto *pageControl = new ui::PageControl(QRectF(0, height - 70, width, 20));
    pageControl->setNumberOfPages(kPageCount);
    pageControl->setCurrentPage(0);
    // The welcome pictures are light: dots in the theme's pinks show on them.
    pageControl->setPageIndicatorTintColor(Function::getColorForWelcomeDot());
    pageControl->setCurrentPageIndicatorTintColor(Function::getColorForNavBg());
    view()->addSubview(pageControl);
    m_pageControl = pageControl;
}

void DaoshiViewController::scrollViewDidEndDecelerating(ui::ScrollView *scrollView)
{
    const qreal width = Function::getScreenWidth();
    // The width is a divisor below, so zero must not get past this check.
    if (!scrollView || width <= 0)
        return;
    // The page is the number of whole screen widths scrolled: an offset of 640 at a width of 320
    // gives page 2, the third dot.
    if (m_pageControl)
        m_pageControl->setCurrentPage(int(int(scrollView->contentOffset().x()) / width));
}

void DaoshiViewController::handleLoginButtonClickEvent()
{
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *login = new LoginViewController;
    login->setTitle(QStringLiteral("登录"));
    login->setHidesBottomBarWhenPushed(true);
    navigation->pushViewControllerAnimated(login, true);
}

void DaoshiViewController::handleRegisterButtonClickEvent()
{
    // The guest mark and the refresh flags are set before the tabs are entered, so that whatever
    // loads there finds them. Without a current shell they stay set and the screen does not
    // change.
    SaveData::setValueToSettingWithNameValue(SaveData::kVisitor, kVisitorText);
    SaveData::setAllTabbarNeedRefresh();
    if (AppShell *shell = AppShell::current())
        shell->enterMainTabs(true, this);
}
