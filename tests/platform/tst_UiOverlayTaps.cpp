// Taps around an overlay's coming and going. A tip that fades away never
// holds a tap: the next one reaches what it uncovers at once. An alert, a
// sheet, an alert controller or a modal holds every tap while it comes in or
// goes out, as on the phone: the second tap of the double tap that brought or
// answered it lands nowhere (not on its buttons, its backdrop nor the screen
// beneath), and the first tap once it has settled lands.
#include "TestRegistry.h"
#include "Waits.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/InteractionPause.h"
#include "platform/ui/ProgressHud.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

enum class Overlay { Tip, Alert, Sheet, AlertController, Modal, ClearCover };

// The tap a user makes on the window, at a point of it.
void tapAt(ui::Window *window, const QPoint &point)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}
} // namespace

Q_DECLARE_METATYPE(Overlay)

class TestUiOverlayTaps : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ui::Window> m_window;
    ui::ViewController *m_root = nullptr;
    bool m_animations = false;

    // Opens the overlay (at once) and starts closing it the animated way a
    // user's tap closes it; true while it is still on its way out.
    bool openThenClose(Overlay overlay, QPointer<QObject> &closing)
    {
        switch (overlay) {
        case Overlay::Tip: {
            ui::ProgressHud *hud = ui::ProgressHud::showHUDAddedToAnimated(m_root->view(), false);
            hud->setMode(ui::ProgressHud::Mode::Text);
            hud->setLabelText(QStringLiteral("保存成功"));
            closing = hud;
            hud->hide(true);
            return true;
        }
        case Overlay::Alert: {
            auto *alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("网络不给力"), nullptr,
                                            QStringLiteral("确定"), {});
            alert->show();
            closing = alert;
            alert->dismissWithClickedButtonIndexAnimated(0, true);
            return true;
        }
        case Overlay::Sheet: {
            auto *sheet = new ui::ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(),
                                              {QStringLiteral("男"), QStringLiteral("女")});
            sheet->show();
            closing = sheet;
            sheet->dismissWithClickedButtonIndexAnimated(2, true);
            return true;
        }
        case Overlay::AlertController: {
            auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("确定要删除此计划吗？"),
                                                  ui::AlertController::Style::Alert);
            auto *ok = new ui::AlertAction(QStringLiteral("确定"), ui::AlertAction::Style::Default, nullptr);
            alert->addAction(ok);
            m_root->presentViewControllerAnimatedCompletion(alert, false);
            closing = alert;
            tapAt(m_window.get(),
                  alert->buttonForAction(ok)->mapTo(m_window.get(), alert->buttonForAction(ok)->rect().center()));
            return true;
        }
        case Overlay::Modal:
        case Overlay::ClearCover: {
            auto *modal = new ui::ViewController;
            if (overlay == Overlay::ClearCover) {
                modal->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
                modal->view()->setBackgroundColor(Qt::transparent);
            } else {
                modal->view()->setBackgroundColor(Qt::white);
            }
            m_root->presentViewControllerAnimatedCompletion(modal, false);
            closing = modal;
            modal->dismissViewControllerAnimatedCompletion(true);
            return true;
        }
        }
        return false;
    }

private slots:
    void init()
    {
        Q_UNUSED(kResetHook);
        sys::Device::setProfile(sys::DeviceProfile());
        // The fades and slides must really take their time here.
        m_animations = ui::Animation::isEnabled();
        ui::Animation::setEnabled(true);
        m_window.reset(new ui::Window);
        m_root = new ui::ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
    }
    void cleanup()
    {
        (void)zt::waitFor([] { return !ui::InteractionPause::isActive(); });
        ui::Animation::setEnabled(m_animations);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theNextTapLandsOnceAClosingOverlayAllowsIt_data()
    {
        QTest::addColumn<Overlay>("overlay");
        QTest::addColumn<bool>("held"); // no tap lands until it is gone
        QTest::newRow("text tip") << Overlay::Tip << false;
        QTest::newRow("alert view") << Overlay::Alert << true;
        QTest::newRow("action sheet") << Overlay::Sheet << true;
        QTest::newRow("alert controller") << Overlay::AlertController << true;
        QTest::newRow("full-screen modal") << Overlay::Modal << true;
        QTest::newRow("clear modal cover") << Overlay::ClearCover << true;
    }

    void theNextTapLandsOnceAClosingOverlayAllowsIt()
    {
        QFETCH(Overlay, overlay);
        QFETCH(bool, held);
        auto *button = new QPushButton(QStringLiteral("保存"), m_root->view());
        button->setGeometry(120, 300, 120, 44);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);

        QPointer<QObject> closing;
        QVERIFY(openThenClose(overlay, closing));
        QVERIFY(closing); // still fading or sliding away
        tapAt(m_window.get(), button->mapTo(m_window.get(), button->rect().center()));
        QCOMPARE(clicked.count(), held ? 0 : 1);

        // Once gone it is gone for good; a later tap lands as well.
        QTRY_VERIFY(closing.isNull());
        QTRY_VERIFY(!ui::InteractionPause::isActive());
        tapAt(m_window.get(), button->mapTo(m_window.get(), button->rect().center()));
        QCOMPARE(clicked.count(), held ? 1 : 2);
    }

    // A layer coming in takes no tap, neither on its buttons and backdrop
    // nor on the screen beneath; once it stands, its buttons and backdrop
    // answer the next tap at once.
    void noTapLandsWhileAnOverlayComesIn_data()
    {
        QTest::addColumn<Overlay>("overlay");
        QTest::newRow("alert view") << Overlay::Alert;
        QTest::newRow("action sheet") << Overlay::Sheet;
        QTest::newRow("alert controller") << Overlay::AlertController;
    }

    void noTapLandsWhileAnOverlayComesIn()
    {
        QFETCH(Overlay, overlay);
        auto *below = new QPushButton(QStringLiteral("保存"), m_root->view());
        below->setGeometry(0, 0, 320, 568);
        below->show();
        QSignalSpy belowClicked(below, &QPushButton::clicked);

        // Where the finger goes: the layer's first button, then its backdrop.
        std::function<QWidget *()> button;
        QPoint beside(160, 60);
        int answers = 0;
        switch (overlay) {
        case Overlay::Alert: {
            auto *alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("您确定要删除此信息吗？"), nullptr,
                                            QStringLiteral("取消"), {QStringLiteral("确定")});
            alert->setClickedHandler([&answers](ui::AlertView *, int) { ++answers; });
            alert->show();
            button = [alert] { return alert->buttonAtIndex(1); };
            break;
        }
        case Overlay::Sheet: {
            auto *sheet
                = new ui::ActionSheet(QString(), nullptr, QStringLiteral("取消"), QString(), {QStringLiteral("支付")});
            sheet->setClickedHandler([&answers](ui::ActionSheet *, int) { ++answers; });
            sheet->show();
            button = [sheet] { return sheet->buttonAtIndex(0); };
            break;
        }
        case Overlay::AlertController: {
            auto *alert
                = new ui::AlertController(QStringLiteral("提示"), QString(), ui::AlertController::Style::ActionSheet);
            auto *pay = new ui::AlertAction(QStringLiteral("支付"), ui::AlertAction::Style::Default,
                                            [&answers](ui::AlertAction *) { ++answers; });
            alert->addAction(pay);
            alert->addAction(new ui::AlertAction(QStringLiteral("取消"), ui::AlertAction::Style::Cancel,
                                                 [&answers](ui::AlertAction *) { ++answers; }));
            m_root->presentViewControllerAnimatedCompletion(alert, true);
            button = [alert, pay] { return alert->buttonForAction(pay); };
            break;
        }
        default:
            QFAIL("not a layer that comes in");
        }
        QVERIFY(ui::InteractionPause::isActive());
        // Its button where it shows (a sheet's is still below the window),
        // the backdrop, and the bottom a sheet rises to.
        const QPoint onButton = button()->mapTo(m_window.get(), button()->rect().center());
        if (m_window->rect().contains(onButton))
            tapAt(m_window.get(), onButton);
        tapAt(m_window.get(), beside);
        tapAt(m_window.get(), QPoint(160, 520));
        QCOMPARE(answers, 0);
        QCOMPARE(belowClicked.count(), 0);

        QTRY_VERIFY(!ui::InteractionPause::isActive());
        // Standing, the backdrop beside a sheet answers as its cancel button;
        // an alert's dimmed window takes the tap and does nothing.
        tapAt(m_window.get(), beside);
        QTRY_COMPARE(answers, overlay == Overlay::Alert ? 0 : 1);
        QCOMPARE(belowClicked.count(), 0);
        if (overlay == Overlay::Alert) {
            tapAt(m_window.get(), button()->mapTo(m_window.get(), button()->rect().center()));
            QCOMPARE(answers, 1);
            QCOMPARE(belowClicked.count(), 0);
        }
        QTRY_VERIFY(!ui::InteractionPause::isActive());
    }
};

ZELVARA_TEST(TestUiOverlayTaps)
#include "tst_UiOverlayTaps.moc"
