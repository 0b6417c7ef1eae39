// Taps right after an overlay closes: a tip, an alert or a sheet that is
// fading away no longer covers the screen for the finger, so the next tap
// reaches what it uncovers at once. A presented screen (an alert controller,
// a modal) is dismissed: as on the phone, no tap reaches the screens until
// the dismissal has run, and the first tap after it lands.
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ProgressHud.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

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
            tapAt(m_window.get(), alert->buttonForAction(ok)->mapTo(m_window.get(),
                                                                    alert->buttonForAction(ok)->rect().center()));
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
        ui::Animation::setEnabled(m_animations);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theNextTapReachesTheScreenAsSoonAsAnOverlayCloses_data()
    {
        QTest::addColumn<Overlay>("overlay");
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("text tip") << Overlay::Tip << false;
        QTest::newRow("alert view") << Overlay::Alert << false;
        QTest::newRow("action sheet") << Overlay::Sheet << false;
        QTest::newRow("alert controller") << Overlay::AlertController << true;
        QTest::newRow("full-screen modal") << Overlay::Modal << true;
        QTest::newRow("clear modal cover") << Overlay::ClearCover << true;
    }

    void theNextTapReachesTheScreenAsSoonAsAnOverlayCloses()
    {
        QFETCH(Overlay, overlay);
        QFETCH(bool, dismissed);
        auto *button = new QPushButton(QStringLiteral("保存"), m_root->view());
        button->setGeometry(120, 300, 120, 44);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);

        QPointer<QObject> closing;
        QVERIFY(openThenClose(overlay, closing));
        QVERIFY(closing); // still fading or sliding away
        tapAt(m_window.get(), button->mapTo(m_window.get(), button->rect().center()));
        QCOMPARE(clicked.count(), dismissed ? 0 : 1);

        // Once gone it is gone for good; a later tap lands as well.
        QTRY_VERIFY(closing.isNull());
        tapAt(m_window.get(), button->mapTo(m_window.get(), button->rect().center()));
        QCOMPARE(clicked.count(), dismissed ? 1 : 2);
    }
};

ZELVARA_TEST(TestUiOverlayTaps)
#include "tst_UiOverlayTaps.moc"
