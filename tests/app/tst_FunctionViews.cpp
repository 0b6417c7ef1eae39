#include "TestRegistry.h"

#include "app/Function.h"
#include "platform/sys/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include <QTest>

#include <memory>

class FunctionScreenHeightTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { sys::Device::resetProfile(); }

    void barsAreSubtracted_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::newRow("375 x 667") << QSizeF(375, 667);
        QTest::newRow("320 x 568") << QSizeF(320, 568);
    }
    void barsAreSubtracted()
    {
        QFETCH(QSizeF, screen);
        sys::DeviceProfile profile;
        profile.screenSize = screen;
        sys::Device::setProfile(profile);
        const float frame = float(screen.height() - 20);

        auto *root = new ui::ViewController;
        auto *navigation = new ui::NavigationController(root);
        auto tabs = std::make_unique<ui::TabBarController>();
        tabs->setViewControllers({navigation});

        // A tab's root screen: both bars.
        QCOMPARE(Function::getScreenHeight(root), frame - 44 - 49);
        // Pushed with the bottom bar hidden: the navigation bar only.
        auto *pushed = new ui::ViewController;
        pushed->setHidesBottomBarWhenPushed(true);
        navigation->pushViewControllerAnimated(pushed, false);
        QCOMPARE(Function::getScreenHeight(pushed), frame - 44);

        // A screen in no container keeps the whole application frame.
        ui::ViewController alone;
        QCOMPARE(Function::getScreenHeight(&alone), frame);
        QCOMPARE(Function::getScreenHeight(nullptr), frame);
        // In a navigation stack of its own (presented): no tab bar to subtract.
        auto *presentedRoot = new ui::ViewController;
        ui::NavigationController presented(presentedRoot);
        QCOMPARE(Function::getScreenHeight(presentedRoot), frame - 44);
    }
};

ZELVARA_TEST(FunctionScreenHeightTest)
#include "tst_FunctionViews.moc"
