// Every text entry of the app that has a length limit, pasted into as a user
// does: a paste longer than the limit goes in cut to it, never dropped
// without a word (a 45-character task name used to vanish), and typing stops
// at the limit.
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "body/RecordWeiduViewController.h"
#include "circles/JuBaoInformationViewController.h"
#include "diary/KgToCalViewController.h"
#include "discover/PelmorOrderPhoneViewController.h"
#include "plans/RenwuAddViewController.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// Opens its screen on the stage and answers the entry to paste into.
using OpenEntry = std::function<QWidget *(basescreen::Stage &stage)>;

// Pushes without animation and then asks for the view at once, because each row of the table goes
// on to take a text entry out of the screen's view. Returns the pointer with its own type, so the
// caller can go straight on to accessors such as titleField().
template <class Screen> Screen *push(basescreen::Stage &stage, Screen *screen)
{
    stage.nav->pushViewControllerAnimated(screen, false);
    screen->view();
    return screen;
}

// An own task differs from a plain push in its title, which is set first so that it is already in
// place when push() asks for the view.
RenwuAddViewController *ownTask(basescreen::Stage &stage)
{
    auto *editor = new RenwuAddViewController;
    editor->setTitle(QStringLiteral("自定义任务"));
    return push(stage, editor);
}

// An entry is either a ui::TextField or a ui::TextView. The field is tried first and whatever is
// left is taken as a TextView without a check, so a row that opens some other widget would break
// here; focus() and type() follow the same rule.
QString text(QWidget *entry)
{
    if (auto *field = qobject_cast<ui::TextField *>(entry))
        return field->text();
    return qobject_cast<ui::TextView *>(entry)->text();
}

bool focus(QWidget *entry)
{
    if (auto *field = qobject_cast<ui::TextField *>(entry))
        return field->becomeFirstResponder();
    return qobject_cast<ui::TextView *>(entry)->becomeFirstResponder();
}

// Passes on the answer of insertText(), which the test reads as whether the text went in: false is
// what a full entry must give.
bool type(QWidget *entry, const QString &typed)
{
    if (auto *field = qobject_cast<ui::TextField *>(entry))
        return field->insertText(typed);
    return qobject_cast<ui::TextView *>(entry)->insertText(typed);
}

} // namespace

// Lets the std::function travel as a column of the test table through addColumn and QFETCH. It
// stands outside the unnamed namespace because the macro has to be used at global scope.
Q_DECLARE_METATYPE(OpenEntry)

class TextLimitsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        // A good reply is ready for a screen that reads the user state while it opens.
        m_server->json("GET", "/api/Mobile_ReadUserInfo", basescreen::ok(basescreen::userStateContent()));
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    // Each row holds how to open an entry, its limit, and a text that must be longer than that
    // limit. The entry is opened by a function rather than kept in the row, since its screen needs
    // the stage that the test builds later.
    void aLongPasteGoesInCutToTheLimit_data()
    {
        QTest::addColumn<OpenEntry>("open");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("pasted");
        // 45 characters, the name she pasted.
        const QString name = QStringLiteral(
            "每天早上空腹喝一杯温水然后出门快走三十分钟回来拉伸十分钟再吃早餐记得记录体重和饮食和睡眠时");
        // 30 digits, longer than the limits of 5 and 15 used by the number entries: the weight
        // keeps "12345" and the phone keeps "123456789012345".
        const QString digits = QStringLiteral("1234567890").repeated(3);
        QTest::newRow("own task's name") << OpenEntry([](basescreen::Stage &s) -> QWidget * {
            return ownTask(s)->titleField();
        }) << 21 << name;
        // The name twice is 90 characters against a limit of 51.
        QTest::newRow("own task's summary")
            << OpenEntry([](basescreen::Stage &s) -> QWidget * { return ownTask(s)->summaryBox(); }) << 51
            << name.repeated(2);
        // 25 times 45 gives 1125 characters, which is 124 more than the limit of 1001.
        QTest::newRow("own task's content")
            << OpenEntry([](basescreen::Stage &s) -> QWidget * { return ownTask(s)->contentBox(); }) << 1001
            << name.repeated(25);
        QTest::newRow("report's explanation") << OpenEntry([](basescreen::Stage &s) -> QWidget * {
            auto *form = new JuBaoInformationViewController;
            form->setChannelType(JuBaoInformationViewController::kChannelPost);
            form->setInfoId(31);
            form->setBadUserId(7);
            form->setUsername(QStringLiteral("作者"));
            form->setContent(QStringLiteral("今天跑了五公里"));
            return push(s, form)->textContent();
        }) << 1001 << name.repeated(25);
        QTest::newRow("a girth") << OpenEntry([](basescreen::Stage &s) -> QWidget * {
            return push(s, new RecordWeiduViewController)->field(Weidu::Tunwei);
        }) << 5 << digits;
        QTest::newRow("weight to calories") << OpenEntry([](basescreen::Stage &s) -> QWidget * {
            return push(s, new KgToCalViewController)->weightField();
        }) << 5 << digits;
        QTest::newRow("order phone") << OpenEntry([](basescreen::Stage &s) -> QWidget * {
            return push(s, new PelmorOrderPhoneViewController)->phoneTextField();
        }) << 15 << digits;
    }
    void aLongPasteGoesInCutToTheLimit()
    {
        QFETCH(OpenEntry, open);
        QFETCH(int, limit);
        QFETCH(QString, pasted);
        // Guards the table itself: a text that fits within the limit would pass below without any
        // cut being made.
        QVERIFY(pasted.size() > limit);
        basescreen::Stage stage(new RootViewController);
        QWidget *entry = open(stage);
        QVERIFY(entry);
        QVERIFY(focus(entry));
        QGuiApplication::clipboard()->setText(pasted);
        // The paste goes through the clipboard and the paste shortcut, so the entry's own key
        // handling is tested, and not only insertText(), which type() uses further down.
        QTest::keySequence(entry, QKeySequence::Paste);
        QCOMPARE(text(entry), pasted.left(limit));
        // Each run of characters other than a to z in the row's name becomes one underscore, so
        // "own task's name" is shot as text_limit_own_task_s_name.
        zt::shoot(&stage.window,
                  QStringLiteral("text_limit_%1")
                      .arg(QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "_")));
        // Full: typing stops there.
        QVERIFY(!type(entry, QStringLiteral("8")));
        QCOMPARE(text(entry), pasted.left(limit));
    }
};

ZELVARA_TEST(TextLimitsTest)
#include "tst_TextLimits.moc"
