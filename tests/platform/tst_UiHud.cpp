/*
 * Checks the progress HUD on a real window: that it blocks touches, follows the size of its view,
 * reports when it has hidden and fits its box around the content. Each test puts a HUD on the root
 * view, the window or a navigation stack that init() or the test has set up. Hiding without
 * animation is checked directly, while animated or delayed hiding is polled with the QTRY macros,
 * because the HUD finishes it from the event loop. Several tests also pin down who keeps the HUD:
 * one that a screen made stays on its view after hiding, one made by the static helper is deleted.
 */
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/ProgressHud.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using uitest::RecordingController;

namespace {
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// A delegate with two optional effects: it notes the call in `log`, and it can take the HUD off
// its parent from inside the callback, which the HUD has to survive.
class HiddenLog : public QObject,
                  public ui::ProgressHudDelegate
{
public:
    QStringList *log = nullptr;
    bool removeOnHidden = false;
    void hudWasHidden(ui::ProgressHud *hud) override
    {
        // Null in the test that just removes the HUD and records nothing.
        if (log)
            *log << "delegate";
        // As the success tip does: the screen takes the HUD out itself.
        if (removeOnHidden)
            hud->removeFromSuperview();
    }
};
} // namespace

class TestUiHud : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Q_UNUSED(kResetHook);
        // resetKit leaves the device profile alone, and another test class may have left a
        // different screen size, so the default is set here before the window is built.
        sys::Device::setProfile(sys::DeviceProfile());
        m_window.reset(new ui::Window);
        m_root = new ui::ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
    }
    void cleanup()
    {
        m_window.reset();
        // Objects given to deleteLater() wait for an event loop that may not turn between two
        // tests. Sending these events now, for all receivers, keeps leftovers of one test out of
        // the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aShownHudSwallowsTouchesOfTheViewItCovers()
    {
        ui::View *view = m_root->view();
        auto *button = new QPushButton("保存", view);
        button->setGeometry(100, 300, 100, 40);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        auto *hud = new ui::ProgressHud(view);
        view->addSubview(hud); // as screens add it: it stays hidden until shown
        QVERIFY(!hud->isVisible());
        QCOMPARE(hud->frame(), view->bounds());

        hud->show(true);
        QVERIFY(hud->isVisible());
        // (150, 320) is the centre of the button: 100 + 100/2 and 300 + 40/2. The click goes to
        // the window's handle so that Qt picks the topmost widget; sent straight to the button it
        // would pass the HUD by.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 320));
        QCOMPARE(clicked.count(), 0);

        hud->hide(false);
        QVERIFY(!hud->isVisible());
        // The same click now arrives, which also proves that the point above was over the button
        // and the HUD alone held it back.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 320));
        QCOMPARE(clicked.count(), 1);
        // Kept on the view for the next request.
        QCOMPARE(hud->parentWidget(), view);
        hud->show(false);
        QVERIFY(hud->isVisible());
    }

    void theHudFollowsItsViewsSize()
    {
        ui::View *view = m_root->view();
        auto *hud = new ui::ProgressHud(view);
        view->setFrame(QRectF(0, 0, 375, 500));
        QCOMPARE(hud->frame(), QRectF(0, 0, 375, 500));
        hud->show(false);
        // Half of the new height of 500, with one point of slack for rounding.
        QVERIFY(std::abs(hud->boxFrame().center().y() - 250) <= 1);
    }

    void hidingTellsTheCompletionThenTheDelegate()
    {
        QStringList log;
        HiddenLog delegate;
        delegate.log = &log;
        auto *hud = new ui::ProgressHud(m_root->view());
        hud->setDelegate(&delegate);
        hud->setCompletionBlock([&log] { log << "completion"; });
        hud->hide(false); // not shown: nothing to tell
        QVERIFY(log.isEmpty());
        hud->show(false);
        hud->hide(true);
        // The state changes as soon as hide() is called, whereas the callbacks and the
        // invisibility come after the animation and have to be waited for.
        QVERIFY(!hud->isShowing());
        QTRY_COMPARE(log, QStringList({"completion", "delegate"}));
        QVERIFY(!hud->isVisible());
    }

    void hideAfterDelayUnlessShownAgain()
    {
        auto *hud = new ui::ProgressHud(m_root->view());
        hud->show(false);
        hud->hideAfterDelay(true, 0.5);
        QTRY_VERIFY(!hud->isVisible());

        hud->show(false);
        hud->hideAfterDelay(false, 0);
        hud->show(false); // a new request: the old delayed hide must not take it away
        // Two turns of the event loop give the outdated hide, whose delay was 0, its chance to run
        // before the checks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(hud->isShowing());
        QVERIFY(hud->isVisible());
    }

    void theStaticHelpersAddAndRemove()
    {
        ui::View *view = m_root->view();
        auto *own = new ui::ProgressHud(view); // a screen's own HUD, hidden
        // A QPointer, as the HUD deletes itself after hiding and a plain pointer could not show
        // that.
        QPointer<ui::ProgressHud> made(ui::ProgressHud::showHUDAddedTo(view, true));
        QVERIFY(made);
        QVERIFY(made->isVisible());
        QCOMPARE(ui::ProgressHud::HUDForView(view), made.data());
        QVERIFY(ui::ProgressHud::hideHUDForView(view, true));
        QTRY_VERIFY(made.isNull()); // removed from the view and deleted
        // `own` is still on the view but hidden, so there is nothing to hide and the answer is
        // false.
        QVERIFY(!ui::ProgressHud::hideHUDForView(view, false));

        // Hiding the screen's own HUD this way keeps it for later.
        own->show(false);
        QVERIFY(ui::ProgressHud::hideHUDForView(view, false));
        QCOMPARE(own->parentWidget(), view);
        own->show(false);
        QVERIFY(own->isVisible());
        // Counts the HUDs it has hidden: `own` is the one still showing.
        QCOMPARE(ui::ProgressHud::hideAllHUDsForViewAnimated(view, false), 1);
    }

    void aHudTakenOutWhenHiddenIsDeleted()
    {
        HiddenLog delegate;
        delegate.removeOnHidden = true;
        auto *hud = new ui::ProgressHud(m_window.get());
        hud->setMode(ui::ProgressHud::Mode::CustomView);
        auto *mark = new ui::View(QRectF(0, 0, 37, 37));
        mark->setBackgroundColor(Qt::white);
        hud->setCustomView(mark);
        hud->setColor(Qt::transparent);
        hud->setDelegate(&delegate);
        QPointer<ui::ProgressHud> guard(hud);
        hud->show(true);
        hud->hideAfterDelay(true, 0.5);
        // The chain under test: the delay runs out, the HUD hides, the delegate removes it, and
        // the removal deletes it. Waiting here also keeps `delegate`, a local, alive until the HUD
        // is done with it.
        QTRY_VERIFY(guard.isNull());
    }

    void theSquareFitsItsContent_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QSizeF>("indicator");
        QTest::newRow("spinner") << int(ui::ProgressHud::Mode::Indeterminate) << QString() << QSizeF(37, 37);
        QTest::newRow("spinner and label")
            << int(ui::ProgressHud::Mode::Indeterminate) << QString("努力加载中") << QSizeF(37, 37);
        // Has to match the 60 by 100 view that the test body creates.
        QTest::newRow("custom view") << int(ui::ProgressHud::Mode::CustomView) << QString("努力加载中")
                                     << QSizeF(60, 100);
        // QSizeF() is -1 by -1, so for this row the lower limit for the width is 39 and the
        // label's own width is the check that counts.
        QTest::newRow("text") << int(ui::ProgressHud::Mode::Text) << QString("请输入要搜索的食物名称") << QSizeF();
    }

    void theSquareFitsItsContent()
    {
        QFETCH(int, mode);
        QFETCH(QString, label);
        QFETCH(QSizeF, indicator);
        auto *hud = new ui::ProgressHud(m_root->view());
        hud->setMode(ui::ProgressHud::Mode(mode));
        auto *custom = new ui::View(QRectF(0, 0, 60, 100));
        // Set in all modes, so that the test can check that it shows in CustomView mode and stays
        // hidden in the others.
        hud->setCustomView(custom);
        hud->setLabelText(label);
        hud->setLabelColor(QColor("#b78655"));
        hud->setLabelFont(ui::Font::systemFontOfSize(14));
        hud->show(false);
        const QRectF box = hud->boxFrame();
        const QRectF view = m_root->view()->bounds();
        QVERIFY(std::abs(box.center().x() - view.center().x()) <= 1);
        QVERIFY(box.width() >= indicator.width() + 40);
        // 40 is the margin of both sides together and 14 the font size, the least a line of label
        // adds. The custom view row thus needs at least 100 by 154.
        QVERIFY(box.height() >= indicator.height() + 40 + (label.isEmpty() ? 0 : 14));
        if (!label.isEmpty())
            QVERIFY(box.width() >= QFontMetricsF(ui::Font::systemFontOfSize(14).qfont()).horizontalAdvance(label));
        QCOMPARE(custom->isVisible(), mode == int(ui::ProgressHud::Mode::CustomView));
        if (mode == int(ui::ProgressHud::Mode::CustomView))
            QCOMPARE(custom->frame().center().x(), box.center().x());
        delete hud;
    }

    void aHudOverAStackStopsTheDragBack()
    {
        QStringList log;
        auto *a = new RecordingController("A", &log);
        auto *nav = new ui::NavigationController(a);
        m_window->setRootViewController(nav);
        nav->pushViewController(new RecordingController("B", &log), false);
        // Placed on the stack's own view, so it also covers the left edge where a drag back
        // begins.
        auto *hud = new ui::ProgressHud(nav->view());
        hud->show(false);
        QWindow *handle = m_window->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(5, 300));
        // Far enough to pop the screen if the HUD were not there: the navigation tests pop with a
        // drag of 200 from the same point.
        for (int x = 50; x <= 250; x += 50)
            QTest::mouseMove(handle, QPoint(x, 300));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(250, 300));
        QCoreApplication::processEvents();
        QCOMPARE(nav->viewControllers().size(), 2);
        hud->hide(false);
    }

private:
    std::unique_ptr<ui::Window> m_window;
    // A plain pointer that init() sets afresh for each test; nothing in this class deletes it.
    ui::ViewController *m_root = nullptr;
};

ZELVARA_TEST(TestUiHud)
#include "tst_UiHud.moc"
