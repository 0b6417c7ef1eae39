// A view faded out (alpha below 0.01) or hidden is gone for the user, as on
// the phone: taps, touches and the wheel reach what lies below it, it keeps
// no keyboard focus, and the window goes on painting what changes beneath.
#include "Pixels.h"
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// How the cover over the screen is put out of the user's way.
enum class Gone { Alpha0, AlphaBelowOnePercent, Hidden, FadedParent, FadedByAnimation, StillFaint };

// A widget that counts the wheel turns it takes.
class WheelCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int turns = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++turns;
        event->accept();
    }
};
} // namespace

Q_DECLARE_METATYPE(Gone)

class TestUiFadedViews : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ui::Window> m_window;
    ui::ViewController *m_root = nullptr;

    QWindow *handle() const { return m_window->windowHandle(); }

    // What the window really shows (its last flushed picture), not a fresh
    // rendering of its widgets.
    QImage shown() const { return handle()->screen()->grabWindow(m_window->winId()).toImage(); }

private slots:
    void init()
    {
        Q_UNUSED(kResetHook);
        sys::Device::setProfile(sys::DeviceProfile());
        m_window.reset(new ui::Window);
        m_root = new ui::ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        sys::Clock::reset();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aViewOutOfSightTakesNoInput_data()
    {
        QTest::addColumn<Gone>("gone");
        QTest::addColumn<bool>("passesThrough");
        QTest::newRow("alpha 0") << Gone::Alpha0 << true;
        QTest::newRow("alpha below 0.01") << Gone::AlphaBelowOnePercent << true;
        QTest::newRow("hidden") << Gone::Hidden << true;
        QTest::newRow("its superview at alpha 0") << Gone::FadedParent << true;
        QTest::newRow("faded out by an animation") << Gone::FadedByAnimation << true;
        QTest::newRow("faint but there (alpha 0.02)") << Gone::StillFaint << false;
    }

    void aViewOutOfSightTakesNoInput()
    {
        QFETCH(Gone, gone);
        QFETCH(bool, passesThrough);
        ui::View *screen = m_root->view();
        screen->setBackgroundColor(Qt::white);

        // The screen beneath: a button, a wheel-turned list and a label.
        auto *below = new QPushButton(QStringLiteral("下一页"), screen);
        below->setGeometry(100, 300, 150, 44);
        below->show();
        QSignalSpy clicked(below, &QPushButton::clicked);
        auto *list = new WheelCounter(screen);
        list->setGeometry(0, 400, 320, 60);
        list->show();
        auto *label = new ui::Label(QRectF(20, 100, 280, 40));
        label->setTextColor(Qt::black);
        screen->addSubview(label);

        // The cover: a full-window panel whose content takes taps and keys
        // (in a panel of its own when that one fades).
        ui::View *holder = screen;
        if (gone == Gone::FadedParent) {
            holder = new ui::View(screen->bounds());
            screen->addSubview(holder);
        }
        auto *cover = new ui::View(holder->bounds());
        cover->setBackgroundColor(Qt::black);
        holder->addSubview(cover);
        auto *closer = new ui::Button(cover->bounds());
        cover->addSubview(closer);
        int coverTaps = 0;
        closer->onTouchUpInside([&coverTaps] { ++coverTaps; });
        auto *editor = new QLineEdit(cover);
        editor->setGeometry(20, 40, 200, 30);
        editor->show();
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());

        const bool animations = ui::Animation::isEnabled();
        switch (gone) {
        case Gone::Alpha0:
            cover->setAlpha(0);
            break;
        case Gone::AlphaBelowOnePercent:
            cover->setAlpha(0.005);
            break;
        case Gone::Hidden:
            cover->setHidden(true);
            break;
        case Gone::FadedParent:
            holder->setAlpha(0);
            break;
        case Gone::FadedByAnimation:
            ui::Animation::setEnabled(true);
            ui::Animation::animate(cover, "alpha", 0.0, 60);
            QTRY_COMPARE(cover->alpha(), 0.0);
            ui::Animation::setEnabled(animations);
            break;
        case Gone::StillFaint:
            cover->setAlpha(0.02);
            break;
        }
        const QPoint buttonPoint = below->geometry().center();

        // A tap.
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, buttonPoint);
        QCOMPARE(clicked.count(), passesThrough ? 1 : 0);
        QCOMPARE(coverTaps, passesThrough ? 0 : 1);

        // A finger.
        QPointingDevice *finger = QTest::createTouchDevice();
        QTest::touchEvent(handle(), finger).press(0, buttonPoint);
        QTest::touchEvent(handle(), finger).release(0, buttonPoint);
        QTRY_COMPARE(clicked.count(), passesThrough ? 2 : 0);

        // The wheel, turned over the list.
        const QPoint listPoint = list->geometry().center();
        // Given to the window, which offers it to the widget under the pointer.
        QWheelEvent wheel(listPoint, handle()->mapToGlobal(listPoint), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(handle(), &wheel);
        QTRY_COMPARE(list->turns, passesThrough ? 1 : 0);
        if (!passesThrough)
            return;

        // Keys: the editor out of sight lost the focus and takes no typing.
        QVERIFY(!editor->hasFocus());
        QVERIFY(!cover->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(m_window.get(), QStringLiteral("abc"));
        QCOMPARE(editor->text(), QString());

        // The window still paints what changes beneath.
        zt::shoot(m_window.get(), "faded_cover_screen_below");
        label->setText(QStringLiteral("已读"));
        label->setBackgroundColor(Qt::darkBlue);
        const QRect labelArea = label->geometry();
        const int pixels = labelArea.width() * labelArea.height();
        QTRY_VERIFY(pixels - zt::pixelsApartFrom(shown(), labelArea, Qt::darkBlue, 60) > pixels / 2);

        // Shown again, it takes taps again.
        if (gone == Gone::Hidden)
            cover->setHidden(false);
        else
            (gone == Gone::FadedParent ? holder : cover)->setAlpha(1);
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, buttonPoint);
        QCOMPARE(coverTaps, 1);
        QCOMPARE(clicked.count(), 2);
    }

    // The status bar shows the time as the clock moves, with nothing else
    // on the screen repainting.
    void theStatusBarClockKeepsTime()
    {
        const QRect bar(0, 0, m_window->width(), 20);
        QCoreApplication::processEvents();
        const QImage before = shown().copy(bar);
        // Two hours on from now: never the minute the bar shows already
        // (a fixed time failed the run made in that very minute).
        sys::Clock::setNow(sys::Clock::now().addSecs(2 * 60 * 60));
        QTRY_VERIFY(shown().copy(bar) != before);
    }

    // A view switched off for the finger stays so whatever its alpha does.
    void interactionSwitchedOffOutlivesAFade()
    {
        auto *below = new QPushButton(QStringLiteral("下一页"), m_root->view());
        below->setGeometry(100, 300, 150, 44);
        below->show();
        QSignalSpy clicked(below, &QPushButton::clicked);
        auto *cover = new ui::Button(m_root->view()->bounds());
        m_root->view()->addSubview(cover);
        int coverTaps = 0;
        cover->onTouchUpInside([&coverTaps] { ++coverTaps; });
        cover->setUserInteractionEnabled(false);
        cover->setAlpha(0);
        cover->setAlpha(1);
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, below->geometry().center());
        QCOMPARE(clicked.count(), 1);
        cover->setUserInteractionEnabled(true);
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, below->geometry().center());
        QCOMPARE(coverTaps, 1);
        QCOMPARE(clicked.count(), 1);
    }
};

ZELVARA_TEST(TestUiFadedViews)
#include "tst_UiFadedViews.moc"
