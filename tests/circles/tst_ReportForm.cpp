// The report form as a user meets it: the header names who is reported,
// the chosen reason goes as "ContentType", a double tap sends one report,
// the button then stays disabled, and the explanation's limit holds for a
// paste too.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/JuBaoInformationViewController.h"
#include "circles/SpaceViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

#include <QTest>

namespace {

// Each test pushes a real report screen onto a fresh stage and drives it by calling its handlers
// directly, with a fake server answering the report endpoint. init() registers a reply that
// accepts the report; a test that needs a refusal registers its own on the same path before it
// submits. Results are read from two sides, the widgets and the requests the server recorded.
// Widgets and replies may arrive late, so they are waited for with the QTRY macros.
const QString kReportPath = QStringLiteral("/api/Mobile_Report");

} // namespace

class ReportFormTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // The fields are set before the push, so they are in place when the screen loads. The numbers
    // come back in the assertions: 31 as InfoId and 7 as BadUserId.
    JuBaoInformationViewController *open(basescreen::Stage &stage)
    {
        auto *form = new JuBaoInformationViewController;
        form->setChannelType(JuBaoInformationViewController::kChannelPost);
        form->setInfoId(31);
        form->setBadUserId(7);
        form->setUsername(QStringLiteral("作者"));
        form->setContent(QStringLiteral("今天跑了五公里，感觉很好，明天继续 #运动日记#"));
        stage.nav->pushViewControllerAnimated(form, false);
        return form;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json("POST", kReportPath, basescreen::ok(QJsonObject{}));
    }
    void cleanup()
    {
        // An alert left open by a failed check would still be counted by the next test that looks
        // at visibleAlerts().
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void theChosenReasonIsSentOnceAndTheButtonStaysDisabled()
    {
        basescreen::Stage stage(new RootViewController);
        JuBaoInformationViewController *form = open(stage);
        QTRY_VERIFY(form->submitButton());
        QCOMPARE(form->headerLabel()->text(), QString("举报@作者 的微博"));
        form->handleReasonButtonClickEvent(5);
        QCOMPARE(form->contentType(), 5);
        form->textContent()->setText(QStringLiteral("广告太多"));
        zt::shoot(&stage.window, "report_form");

        // No event loop turn lies between the two calls here, so the second tap comes before a
        // reply is handled. The form has to block it by its own state.
        form->handleSubmitButtonClickEvent();
        form->handleSubmitButtonClickEvent();
        QTRY_COMPARE(form->submitButton()->currentTitle(), JuBaoInformationViewController::kReportedTitle);
        QVERIFY(!form->submitButton()->isEnabled());
        QCOMPARE(m_server->requestCount(kReportPath), 1);
        // The whole list is compared, so an extra, missing or reordered field fails. Content is
        // the typed explanation, not the post's text given to setContent(), and ChannelType 3
        // comes from kChannelPost.
        QCOMPARE(m_server->lastRequest().formItems, (QList<QPair<QString, QString>>{{"BadUserId", "7"},
                                                                                    {"ChannelType", "3"},
                                                                                    {"Content", "广告太多"},
                                                                                    {"ContentType", "5"},
                                                                                    {"InfoId", "31"}}));
        // The handler is called directly, past the disabled button, so it must itself refuse to
        // send after a success.
        form->handleSubmitButtonClickEvent();
        QCOMPARE(m_server->requestCount(kReportPath), 1);
    }

    void aRefusedReportKeepsTheFormUsable()
    {
        // Registered before the submit, this refusal answers in place of the acceptance from
        // init().
        m_server->json("POST", kReportPath, basescreen::refused({{"ErrorMessage", "稍后再试"}}));
        basescreen::Stage stage(new RootViewController);
        JuBaoInformationViewController *form = open(stage);
        QTRY_VERIFY(form->submitButton());
        form->handleSubmitButtonClickEvent();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("稍后再试"));
        QVERIFY(form->submitButton()->isEnabled());
        // No reason was chosen in this test, and the field is still sent, as 0.
        QCOMPARE(m_server->lastRequest().formValue("ContentType"), QString("0"));
    }

    void theExplanationLimitHoldsForTheResultingLength()
    {
        basescreen::Stage stage(new RootViewController);
        JuBaoInformationViewController *form = open(stage);
        QTRY_VERIFY(form->textContent());
        ui::TextView *field = form->textContent();
        field->setText(QString(999, QLatin1Char('a')));
        // An insertion is judged by the length it leads to: 999 + 2 = 1001 is still allowed.
        QVERIFY(form->textViewShouldChangeTextInRangeReplacementText(field, {999, 0}, "bc"));
        // The replaced range counts as removed: 999 - 2 + 3 = 1000.
        QVERIFY(form->textViewShouldChangeTextInRangeReplacementText(field, {0, 2}, "xyz"));
        // At position 1000 one more character goes in; a longer paste is cut to it.
        field->setText(QString(1000, QLatin1Char('a')));
        QVERIFY(form->textViewShouldChangeTextInRangeReplacementText(field, {1000, 0}, "b"));
        // This would give 1002, so the answer is false, but the form has by then put the fitting
        // "b" into the field itself, as the next check shows.
        QVERIFY(!form->textViewShouldChangeTextInRangeReplacementText(field, {1000, 0}, "bc"));
        QCOMPARE(field->text(), QString(1000, QLatin1Char('a')) + "b");
        QVERIFY(!form->textViewShouldChangeTextInRangeReplacementText(field, {1001, 0}, "c"));
        // A deletion passes even with the field full at 1001 characters, otherwise the user could
        // not shorten the text.
        QVERIFY(form->textViewShouldChangeTextInRangeReplacementText(field, {999, 1}, ""));
    }

    void tappingTheNameOpensTheSpace()
    {
        basescreen::Stage stage(new RootViewController);
        JuBaoInformationViewController *form = open(stage);
        QTRY_VERIFY(form->headerLabel());
        form->emojiLabelDidSelectLinkWithType(form->headerLabel(), QStringLiteral("@作者"), EmojiLinkType::At);
        // The root, the form and the space make three.
        QTRY_COMPARE(stage.nav->viewControllers().size(), 3);
        auto *space = qobject_cast<SpaceViewController *>(stage.nav->topViewController());
        QVERIFY(space);
        // The link text carries a leading "@", which must be gone from the name the space is
        // opened with.
        QCOMPARE(space->username(), QString("作者"));
        QCOMPARE(space->title(), QString("作者"));
    }
};

ZELVARA_TEST(ReportFormTest)
#include "tst_ReportForm.moc"
