/*
 * Checks the helpers of Function that deal with screens and views: the height left between the
 * bars, tagged subviews that are found or created, the one-button alert and the navigation title.
 * The three test classes are independent of one another, but the device profile and the visible
 * alerts are static state that outlasts a test, so the classes that touch them restore them in
 * cleanup(). Tests that depend on the screen size set the profile before they build the objects to
 * be measured.
 */
#include "TestRegistry.h"
#include "Shots.h"

#include "app/util/Function.h"
#include "app/widgets/RotationImageView.h"
#include "app/widgets/TapImageView.h"
#include "platform/sys/Device.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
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
        // The application frame is 20 lower than the screen. For a height of 667 that is 647, less
        // 44 for the navigation bar 603, less a further 49 for the tab bar 554.
        const float frame = float(screen.height() - 20);

        // The test deletes neither root nor navigation: they are handed up the chain, and it holds
        // just the tab bar controller at the top.
        auto *root = new ui::ViewController;
        auto *navigation = new ui::NavigationController(root);
        auto tabs = std::make_unique<ui::TabBarController>();
        tabs->setViewControllers({navigation});

        // A tab's root screen: both bars.
        QCOMPARE(Function::getScreenHeight(root), frame - 44 - 49);
        // Pushed with the bottom bar hidden: the navigation bar only.
        auto *pushed = new ui::ViewController;
        // Has to be set before the push, as it is the push that hides the bar.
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

// The rule under test: a helper searches the parent and everything below it for the tag, returns a
// hit of the right kind, and otherwise adds a new view with that tag directly to the parent. The
// switch helper differs in that it replaces what it finds.
class FunctionFindOrCreateTest : public QObject
{
    Q_OBJECT
private slots:
    void secondCallReturnsTheFirstView()
    {
        ui::View parent(QRectF(0, 0, 320, 80));
        ui::Label *label = Function::labelFindWithView(&parent, 1);
        QVERIFY(label);
        QCOMPARE(label->tag(), 1);
        // A new label starts with an empty frame, so the caller has to lay it out.
        QCOMPARE(label->frame(), QRectF());
        QCOMPARE(label->superview(), &parent);
        QCOMPARE(Function::labelFindWithView(&parent, 1), label);

        ui::ImageView *image = Function::imageViewFindWithView(&parent, 2);
        QCOMPARE(Function::imageViewFindWithView(&parent, 2), image);
        ui::View *plain = Function::viewFindWithView(&parent, 3);
        QCOMPARE(Function::viewFindWithView(&parent, 3), plain);
        ui::Button *button = Function::buttonFindWithView(&parent, 4);
        QCOMPARE(button->buttonType(), ui::ButtonType::Custom);
        // The button type matters only on creation. Tag 4 already belongs to a Custom button,
        // which comes back unchanged although System is asked for.
        QCOMPARE(Function::buttonFindWithView(&parent, 4, ui::ButtonType::System), button);
        ui::Button *system = Function::buttonFindWithView(&parent, 5, ui::ButtonType::System);
        QCOMPARE(system->buttonType(), ui::ButtonType::System);
        TapImageView *tap = Function::tapImageViewFindWithView(&parent, 6);
        QCOMPARE(Function::tapImageViewFindWithView(&parent, 6), tap);
        RotationImageView *rotation = Function::rotationImageViewFindWithView(&parent, 7, QRectF(10, 10, 30, 30));
        QCOMPARE(rotation->frame(), QRectF(10, 10, 30, 30));
        QCOMPARE(Function::rotationImageViewFindWithView(&parent, 7, QRectF(0, 0, 1, 1)), rotation);
        QCOMPARE(rotation->frame(), QRectF(10, 10, 30, 30)); // found ones are left as they are

        ui::ProgressView *progress = Function::progressViewFindWithView(&parent, 8);
        QCOMPARE(Function::progressViewFindWithView(&parent, 8), progress);

        // Added last, in the order asked for, and nothing more.
        QCOMPARE(parent.subviews(), (QList<QWidget *>{label, image, plain, button, system, tap, rotation, progress}));
    }

    void switchIsMadeAfreshEveryTime()
    {
        ui::View parent;
        ui::View *box = Function::viewFindWithView(&parent, 1);
        ui::Switch *first = Function::zjswitchFindWithView(box, 30);
        first->setOn(true);
        // A QPointer turns null when its object is deleted, so it can be tested after the switch
        // is gone, where the plain pointer could not be used.
        QPointer<ui::Switch> old(first);
        ui::Switch *second = Function::zjswitchFindWithView(box, 30);
        QVERIFY(second != first);
        // The first switch was turned on; the new one starts off, so callers have to set the state
        // again after each call.
        QVERIFY(!second->isOn());
        // The replaced switch has to be out of the subviews as soon as the call returns. Its
        // deletion may come later, from the event loop, which is why that check below waits.
        QCOMPARE(box->subviews(), QList<QWidget *>{second});
        QCOMPARE(parent.viewWithTag(30), second);
        QTRY_VERIFY(old.isNull()); // the replaced one is deleted
        // A view of another kind under the tag goes too.
        auto *label = Function::labelFindWithView(box, 31);
        QPointer<ui::Label> gone(label);
        ui::Switch *third = Function::zjswitchFindWithView(box, 31);
        QCOMPARE(box->subviews(), (QList<QWidget *>{second, third}));
        QTRY_VERIFY(gone.isNull());
        // The parent is never taken out of its own parent.
        box->setTag(32);
        // The box now carries the wanted tag itself, so the search hits the parent that was passed
        // in. Removing that hit as usual would tear the box out of the view tree.
        Function::zjswitchFindWithView(box, 32);
        QCOMPARE(box->superview(), &parent);
    }

    void findsDescendantsAndTheParentItself()
    {
        ui::View parent;
        ui::View *box = Function::viewFindWithView(&parent, 10);
        auto *deep = new ui::Label(QRectF(1, 2, 3, 4));
        deep->setTag(11);
        box->addSubview(deep);
        QCOMPARE(Function::labelFindWithView(&parent, 11), deep);
        parent.setTag(12);
        // The parent carries the tag, so it is returned itself and no child is added: the box
        // stays its single subview.
        QCOMPARE(Function::viewFindWithView(&parent, 12), &parent);
        QCOMPARE(parent.subviews().size(), 1);
    }

    void viewOfAnotherKindIsNotHandedBack()
    {
        ui::View parent;
        ui::View *plain = Function::viewFindWithView(&parent, 20);
        // The view under tag 20 is no label, so a label is created beside it and two views share
        // the tag. The next label search has to pass over the plain view and go on to the label,
        // not stop at the first hit and create a third view.
        ui::Label *label = Function::labelFindWithView(&parent, 20);
        QVERIFY(label);
        QVERIFY(label != qobject_cast<ui::Label *>(plain));
        QCOMPARE(Function::labelFindWithView(&parent, 20), label);
        QCOMPARE(Function::viewFindWithView(&parent, 20), plain); // any view will do
        QCOMPARE(Function::labelFindWithView(nullptr, 20), nullptr);
    }
};

class FunctionAlertAndTitleTest : public QObject
{
    Q_OBJECT
private slots:
    // A test that fails halfway leaves its alert on screen, which would spoil the count of visible
    // alerts in the next one.
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        sys::Device::resetProfile();
    }

    void alertShowsTheTextWithOneButton()
    {
        Function::alert(QStringLiteral("保存成功"));
        const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        // Only the message comes from the caller; the title and the button text are set by the
        // helper.
        QCOMPARE(alerts.at(0)->title(), QStringLiteral("提示"));
        QCOMPARE(alerts.at(0)->message(), QStringLiteral("保存成功"));
        QCOMPARE(alerts.at(0)->numberOfButtons(), 1);
        QCOMPARE(alerts.at(0)->buttonTitleAtIndex(0), QStringLiteral("确定"));
        alerts.at(0)->pressButtonAtIndex(0);
        QTRY_VERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    void navTitleIsCentredOnAnyScreen_data()
    {
        QTest::addColumn<qreal>("screenWidth");
        QTest::newRow("320") << qreal(320);
        QTest::newRow("375") << qreal(375);
    }
    void navTitleIsCentredOnAnyScreen()
    {
        QFETCH(qreal, screenWidth);
        sys::DeviceProfile profile;
        profile.screenSize = QSizeF(screenWidth, screenWidth == 320 ? 568 : 667);
        sys::Device::setProfile(profile);
        // The caller owns the returned label, which has no parent yet.
        std::unique_ptr<ui::Label> title(Function::createCopyNavTitle(QStringLiteral("通知")));
        const QRectF frame = title->frame();
        QCOMPARE(frame.y(), 0.0);
        QCOMPARE(frame.height(), 44.0);
        QVERIFY(frame.width() > 0);
        // Centred means x = (screen - width) / 2, so twice x plus the width gives the screen
        // width: a label 44 wide on 320 starts at 138, and 276 + 44 = 320. The tolerance absorbs
        // rounding in the text width.
        QVERIFY(qAbs(frame.x() * 2 + frame.width() - screenWidth) < 0.01);
        QCOMPARE(title->text(), QStringLiteral("通知"));
        QCOMPARE(title->textColor(), QColor(255, 255, 255));
        QCOMPARE(title->font(), ui::Font::systemFontOfSize(22));
        QCOMPARE(title->textAlignment(), ui::TextAlignment::Center);

        if (zt::shotsWanted()) {
            ui::View bar(QRectF(0, 0, screenWidth, 44));
            bar.setBackgroundColor(Function::getColorForNavBg());
            // release() hands the label over to bar; left in title as well, it would have two
            // owners. title is empty from here on, so all its checks have to come before.
            bar.addSubview(title.release());
            zt::shoot(&bar, QStringLiteral("nav_title_%1").arg(int(screenWidth)));
        }
    }
};

ZELVARA_TEST(FunctionScreenHeightTest)
ZELVARA_TEST(FunctionFindOrCreateTest)
ZELVARA_TEST(FunctionAlertAndTitleTest)
#include "tst_FunctionViews.moc"
