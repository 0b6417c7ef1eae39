/*
 * Tests the app's outside services (analytics, push, sharing and login, chat, payment, photo
 * picking and the install ping) as they behave on a desktop. Services hands out the current object
 * for the first five; the tests cast it to its Local class to read the calls it recorded. Answers
 * come through callbacks after the call has returned, so the tests first check that nothing has
 * arrived and then wait with the event loop running. Services are shared by the whole process, so
 * they are reset after each test of the first class. The picker and the install ping are used
 * directly, the ping against a fake server.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "FakeServer.h"
#include "FakeServices.h"

#include "services/Analytics.h"
#include "services/ChatService.h"
#include "services/InstallTracking.h"
#include "services/PaymentService.h"
#include "services/PhotoPicker.h"
#include "services/PushService.h"
#include "services/Services.h"
#include "services/SocialService.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/Window.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Takes labels at any depth below the view, in the order findChildren() gives them, so callers
// should ask whether a text is contained and not where it stands.
QStringList labelTexts(QWidget *view)
{
    QStringList texts;
    for (ui::Label *label : view->findChildren<ui::Label *>())
        texts << label->text();
    return texts;
}

// Lists names only. The share test takes this list before and after pressing a button and compares
// the two, so pictures already in the folder do no harm.
QStringList savedPictures()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        .entryList({QStringLiteral("*.png")}, QDir::Files);
}

} // namespace

class ServicesTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Services::resetAll(); }

    void localStandInsUntilAFakeIsInstalled()
    {
        QVERIFY(dynamic_cast<LocalAnalytics *>(Services::analytics()));
        QVERIFY(dynamic_cast<LocalPushService *>(Services::push()));
        QVERIFY(dynamic_cast<LocalSocialService *>(Services::social()));
        QVERIFY(dynamic_cast<LocalChatService *>(Services::chat()));
        QVERIFY(dynamic_cast<LocalPaymentService *>(Services::payment()));

        // The returned handle is kept so that the test can read the fake's events and compare its
        // address with what Services hands out.
        auto analytics = zt::FakeServices::installAnalytics();
        QCOMPARE(Services::analytics(), analytics.get());
        Services::analytics()->event("myFindFriends");
        QCOMPARE(analytics->events, QStringList{"myFindFriends"});

        Services::setAnalytics(nullptr);
        QVERIFY(dynamic_cast<LocalAnalytics *>(Services::analytics()));
        zt::FakeServices::installChat();
        Services::resetAll();
        QVERIFY(dynamic_cast<LocalChatService *>(Services::chat()));
    }

    void localRecordsLeaveSecretsOut()
    {
        auto *analytics = static_cast<LocalAnalytics *>(Services::analytics());
        analytics->setEncryptEnabled(true);
        analytics->start("0123456789abcdef01234567", 1, "App Store");
        analytics->beginLogPageView("PageOne");
        analytics->endLogPageView("PageOne");
        // Compares the whole list, so an extra or reordered record fails it. The key given to
        // start() is missing from the expected line, which keeps only the policy and the channel.
        QCOMPARE(analytics->calls(),
                 (QStringList{"encrypt on", "start policy=1 channel=App Store", "begin PageOne", "end PageOne"}));

        auto *social = static_cast<LocalSocialService *>(Services::social());
        social->setWechat("wx0123456789abcdef", "SECRET-wechat", "http://share.example.test/");
        social->setQQ("100000001", "SECRET-qq", "http://share.example.test/");
        social->setAppKey("SECRET-app");
        // The local service does not handle the address and answers false, yet the call may still
        // be recorded. That is why the code inside the address carries the searched word too.
        QVERIFY(social->handleOpenURL(QUrl("wx0123://oauth?code=SECRET-code")) == false);
        const QString recorded = social->calls().join('\n');
        QVERIFY(!recorded.contains("SECRET"));
        // The app id is expected in the record, which also shows that the check above did not pass
        // on an empty one.
        QVERIFY(recorded.contains("wx0123456789abcdef"));

        auto *push = static_cast<LocalPushService *>(Services::push());
        push->start("SECRET-app", {});
        // The token is made of the bytes a1 b2 c3 d4, so its hex form is what a record would show
        // if it were written out.
        push->registerDeviceToken(QByteArray::fromHex("a1b2c3d4"));
        QVERIFY(!push->calls().join('\n').contains("SECRET"));
        QVERIFY(!push->calls().join('\n').contains("a1b2c3d4"));
    }

    void localLoginAnswersNotAvailable()
    {
        SocialService *social = Services::social();
        // Starts at 0 so that an answer can be told from none: still 0 right after the call, then
        // the "unavailable" code once the event loop has run.
        int code = 0;
        QObject presenter;
        social->login(SocialService::kQQ, &presenter, [&](int c) { code = c; });
        QCOMPARE(code, 0); // never inside the call
        QTRY_COMPARE(code, int(LocalSocialService::kResponseUnavailable));
        QVERIFY(!social->account(SocialService::kQQ));

        // A presenter gone before the answer gets nothing.
        bool called = false;
        // The presenter is deleted after login() returns but before the event loop runs, which is
        // the gap in which a late answer could reach a screen already closed.
        auto *gone = new QObject;
        social->login(SocialService::kSina, gone, [&](int) { called = true; });
        delete gone;
        int later = 0;
        // A second login serves as a marker in time. Once its answer is in, the earlier one has
        // had its turn, so `called` can be checked without a fixed wait. It also shows that a null
        // presenter still gets its answer.
        social->login(SocialService::kWechatSession, nullptr, [&](int c) { later = c; });
        QTRY_VERIFY(later != 0);
        QVERIFY(!called);
    }

    // Without a sharing app the share sheet is one the user can act on: it
    // shows what is shared and copies the text or saves the picture.
    void localShareSheet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QStringList>("actions"); // the sheet's buttons before "取消"
        QTest::addColumn<int>("press");           // -1: cancel
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("tip");
        const QString text = QStringLiteral("我正在使用Zelvara管理体重，快来和我一起吧！");
        const QStringList both{"复制文字", "保存图片"};
        QTest::newRow("copy the text") << text << true << both << 0 << "share text copied" << "文字已复制";
        QTest::newRow("save the picture")
            << text << true << both << 1 << "share picture saved" << "图片已保存到图片文件夹";
        // With no text there is nothing to copy, so the save button is the only action and moves
        // up to index 0. The same press number therefore means another action than in the first
        // row.
        QTest::newRow("a snapshot: picture only")
            << QString() << true << QStringList{"保存图片"} << 0 << "share picture saved" << "图片已保存到图片文件夹";
        QTest::newRow("text only") << text << false << QStringList{"复制文字"} << 0 << "share text copied"
                                   << "文字已复制";
        QTest::newRow("cancelled") << text << true << both << -1 << "share cancelled" << "分享已取消";
    }
    void localShareSheet()
    {
        QFETCH(QString, text);
        QFETCH(bool, picture);
        QFETCH(QStringList, actions);
        QFETCH(int, press);
        QFETCH(QString, outcome);
        QFETCH(QString, tip);
        basescreen::resetStage();
        basescreen::Stage stage(new ui::ViewController);
        // A known text on the clipboard makes "not copied" visible: every outcome but the copy
        // must leave "before" there.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QStringList picturesBefore = savedPictures();
        // Stays a null image in the text-only row, which is how the share sheet is told that there
        // is no picture.
        QImage image;
        if (picture) {
            image = QImage(60, 40, QImage::Format_RGB32);
            image.fill(Qt::darkMagenta);
        }
        auto *social = static_cast<LocalSocialService *>(Services::social());
        social->presentShareSheet(stage.nav, "0123456789abcdef01234567", text, image,
                                  {"sina", "wxtimeline", "wxsession", "qq"});

        QCOMPARE(ui::ActionSheet::visibleActionSheets().size(), 1);
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().first();
        QStringList buttons;
        // Cancel is left out by its index and not by its title, so `buttons` holds just the
        // actions, in the sheet's order, for comparison with the row.
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (i != sheet->cancelButtonIndex())
                buttons << sheet->buttonTitleAtIndex(i);
        QCOMPARE(buttons, actions);
        QCOMPARE(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QString("取消"));
        auto *preview = sheet->findChild<ui::View *>("serviceSheetPreview");
        QVERIFY(preview);
        QVERIFY(labelTexts(preview).contains("分享"));
        // Both sides are yes or no: the text must be shown when there is one and must not appear
        // when it is empty. The picture count below works the same way.
        QCOMPARE(labelTexts(preview).contains(text), !text.isEmpty());
        QCOMPARE(preview->findChildren<ui::ImageView *>().size(), picture ? 1 : 0);
        // The buttons lie below what is shown.
        QVERIFY(sheet->buttonAtIndex(sheet->firstOtherButtonIndex())->mapTo(sheet, QPoint(0, 0)).y()
                >= preview->frame().bottom());

        // The row's number is used directly as the sheet's button index, so the actions have to
        // come before cancel in the sheet. -1 is swapped for the cancel index first.
        sheet->pressButtonAtIndex(press < 0 ? sheet->cancelButtonIndex() : press);
        QTRY_VERIFY(ui::ActionSheet::visibleActionSheets().isEmpty());
        // The outcome is taken from the last record, so nothing else may be recorded between the
        // press and this line.
        QCOMPARE(social->calls().last(), outcome);
        QCOMPARE(QGuiApplication::clipboard()->text(), outcome == "share text copied" ? text : QString("before"));
        const QStringList picturesAfter = savedPictures();
        // One more file after a save, and the same number after a copy or a cancel.
        QCOMPARE(picturesAfter.size(), picturesBefore.size() + (outcome == "share picture saved" ? 1 : 0));
        if (outcome == "share picture saved") {
            // The test does not know the name the picture is given, so it looks for the one that
            // was not there before. Loading it back and comparing sizes shows that a readable 60
            // by 40 picture was written and not just an empty file.
            QString added;
            for (const QString &name : picturesAfter)
                if (!picturesBefore.contains(name))
                    added = name;
            const QImage saved(QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).filePath(added));
            QCOMPARE(saved.size(), image.size());
        }
        ui::ProgressHud *shown = ui::ProgressHud::HUDForView(stage.nav->view());
        QVERIFY(shown);
        QCOMPARE(shown->labelText(), tip);
    }

    void localPayment()
    {
        PaymentService *payment = Services::payment();
        QVariantMap result;
        QObject screen;
        payment->payOrder("partner=\"x\"&sign=\"SIG\"", "cmbkasgqrtxwo", &screen,
                          [&](const QVariantMap &r) { result = r; });
        // Still empty straight after the call: the answer is delivered later, so a screen may
        // finish its own work after payOrder() first.
        QVERIFY(result.isEmpty());
        QTRY_COMPARE(result.value("resultStatus").toString(), QStringLiteral("6001"));
        // The order string carries its signature, and the record of calls must not repeat it.
        QVERIFY(!static_cast<LocalPaymentService *>(payment)->calls().join('\n').contains("SIG"));

        QVariantMap auth;
        // The address must be split into its fields before they are decoded. In "authCode=abc%26d"
        // the %26 stands for "&"; decoding first would cut the code to "abc" and leave a stray
        // "d".
        payment->handleAuthResultUrl(QUrl("cmbkasgqrtxwo://platformapi/?authCode=abc%26d&resultStatus=9000"),
                                     [&](const QVariantMap &r) { auth = r; });
        QCOMPARE(auth.value("authCode").toString(), QStringLiteral("abc&d"));
        QCOMPARE(auth.value("resultStatus").toString(), QStringLiteral("9000"));
    }

    void desktopCameraAnswersNothingPickedOnce()
    {
        DesktopPhotoPicker picker;
        QVERIFY(!picker.isSourceTypeAvailable(PhotoPicker::Source::Camera));
        QObject presenter;
        // A count, where a flag would not do: it would hide a second answer.
        int calls = 0;
        bool empty = false;
        picker.pick(PhotoPicker::Source::Camera, &presenter, 800, [&](const std::optional<QImage> &image) {
            ++calls;
            // An empty optional means that nothing was picked. `empty` starts as false, so it
            // turns true only through a callback that brought no image.
            empty = !image;
        });
        QTRY_COMPARE(calls, 1);
        QVERIFY(empty);
    }

    // The library comes up inside the phone window at its size, in her
    // pictures folder (else her home), and hands back what she chose.
    void desktopLibraryIsASheetOverThePhoneInHerPictures_data()
    {
        QTest::addColumn<bool>("hasPictures");
        QTest::newRow("her pictures folder") << true;
        QTest::newRow("no pictures folder: her home") << false;
    }
    void desktopLibraryIsASheetOverThePhoneInHerPictures()
    {
        QFETCH(bool, hasPictures);
        QTemporaryDir home;
        const QByteArray testHome = qgetenv("HOME");
        // Points the home directory at an empty temporary folder, so that the picker's choice of
        // folder depends only on what this test creates there.
        qputenv("HOME", home.path().toUtf8());
        // QVERIFY and QCOMPARE return from the test when they fail, so the restoring is left to a
        // guard that runs on each way out. It is declared after `home` and thus runs before the
        // temporary folder is removed.
        const auto restore = qScopeGuard([&] { qputenv("HOME", testHome); });
        // Without a Pictures folder the photo lies in the home folder itself, where the picker is
        // expected to open instead.
        const QString folder = hasPictures ? home.path() + "/Pictures" : home.path();
        QVERIFY(QDir().mkpath(folder));
        QImage photo(8, 6, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(folder + "/her.png"));

        ui::Application::sharedApplication()->reset();
        ui::Window window;
        // Red serves as a marker: if the dialog left part of the window uncovered, the pixel read
        // near the left edge would still be red.
        window.setBackgroundColor(Qt::red);
        window.makeKeyAndVisible();
        DesktopPhotoPicker picker;
        QObject presenter;
        // Collects every answer of both picks in order, so the sizes 1 and then 2 show that each
        // pick answered once by then.
        QList<std::optional<QImage>> answers;
        const auto pick = [&] {
            picker.pick(PhotoPicker::Source::PhotoLibrary, &presenter, 800,
                        [&](const std::optional<QImage> &image) { answers << image; });
        };

        pick();
        QFileDialog *dialog = nullptr;
        // The dialog appears some time after pick() returns, so the lookup is part of the waited
        // condition and is repeated until it finds a visible one. The assignment inside it leaves
        // `dialog` set for the lines below.
        QTRY_VERIFY((dialog = window.findChild<QFileDialog *>()) && dialog->isVisible());
        // The dialog must be a child widget inside the phone window and not a window of its own on
        // the desktop. Its geometry is then in the window's coordinates and can be compared with
        // rect().
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->geometry(), window.rect());
        // It hides the screen beneath: none of the window's red shows through its margins.
        const QImage seen = window.grab().toImage();
        QVERIFY(seen.pixelColor(2, window.height() / 2) != QColor(Qt::red));
        // Canonical paths resolve symbolic links, so a temporary folder reached through a link
        // still compares equal.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
        // She types the name in the file name field and opens it.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("her.png"));
        // accept() is protected in QFileDialog but public in QDialog. The cast gets past that, and
        // as the function is virtual, the file dialog's own version still runs and reads the name
        // field.
        static_cast<QDialog *>(dialog)->accept(); // as its open button does
        QTRY_COMPARE(answers.size(), 1);
        QVERIFY(answers.first());
        // The picture comes back at its own 8 by 6: the 800 given to pick() does not enlarge a
        // smaller one.
        QCOMPARE(answers.first()->size(), QSize(8, 6));
        // The closed dialog must be gone before the second pick, or the lookup there could find
        // the old one.
        QTRY_VERIFY(!window.findChild<QFileDialog *>());

        // A cancel answers "nothing picked", once.
        pick();
        QTRY_VERIFY((dialog = window.findChild<QFileDialog *>()) && dialog->isVisible());
        dialog->reject();
        QTRY_COMPARE(answers.size(), 2);
        QVERIFY(!answers.last());
        QTRY_VERIFY(!window.findChild<QFileDialog *>());
    }

    // The library names itself 照片 across its top, and Qt's own labels
    // and buttons in it speak Chinese, as everywhere in the app.
    void desktopLibraryIsTitledAndSpeaksChinese()
    {
        const QString catalogue = ui::QtTranslations::catalogue();
        // The catalogue comes with a system package, so a machine without it skips the test with a
        // hint instead of failing. The translations are installed before the dialog is built, so
        // that its labels are made in Chinese from the start.
        if (!QFileInfo::exists(catalogue))
            QSKIP(qPrintable(QStringLiteral("Qt's Chinese catalogue is missing (%1): scripts/setup installs "
                                            "qt6-translations-l10n")
                                 .arg(catalogue)));
        QVERIFY(ui::QtTranslations::install());
        ui::Application::sharedApplication()->reset();
        ui::Window window;
        window.makeKeyAndVisible();
        DesktopPhotoPicker picker;
        QObject presenter;
        int answers = 0;
        picker.pick(PhotoPicker::Source::PhotoLibrary, &presenter, 800,
                    [&](const std::optional<QImage> &) { ++answers; });
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<QFileDialog *>()) && dialog->isVisible());
        zt::shoot(&window, "photo_library");

        auto *title = dialog->findChild<QLabel *>(QStringLiteral("sheetTitle"));
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("照片"));
        QCOMPARE(title->mapTo(&window, QPoint(0, 0)).y(), 0);
        auto *lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        // Qt's own first row has to start below the title. Both values are in the dialog's
        // coordinates as long as the title is its direct child.
        QVERIFY(lookIn->mapTo(dialog, QPoint(0, 0)).y() >= title->geometry().bottom());

        // Every word Qt shows in it, the open and cancel buttons among them.
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        QStringList english;
        int words = 0;
        // Goes through all widgets of the dialog but takes text from labels and push buttons only.
        // Hidden or empty ones are passed over, and a text counts as translated once it holds at
        // least one Chinese character.
        for (QWidget *w : dialog->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QPushButton *>(w))
                text = button->text();
            if (!w->isVisible() || text.isEmpty())
                continue;
            ++words;
            if (!han.match(text).hasMatch())
                english << text;
        }
        // Without a lower limit the check below would also pass if the loop had found no words at
        // all. The untranslated texts are joined into the message, so a failure names them.
        QVERIFY(words >= 5);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
        auto *box = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(box);
        QCOMPARE(box->buttons().size(), 2);

        dialog->reject();
        QTRY_COMPARE(answers, 1);
    }

    void chatKeepsTheUser()
    {
        ChatService *chat = Services::chat();
        chat->start("key");
        chat->setUserInfo({{"realName", "小美"}, {"appUserName", "小美"}, {"appUserId", "1024"}});
        QCOMPARE(chat->userInfo().value("appUserId").toString(), QStringLiteral("1024"));
        QVERIFY(static_cast<LocalChatService *>(chat)->isStarted());
    }
};
ZELVARA_TEST(ServicesTest)

class ServicesInstallTrackingTest : public QObject
{
    Q_OBJECT
private slots:
    // The first three rows expect an empty address: an endpoint that is missing, blank or not a
    // web address means that no ping is to be sent.
    void addressForm_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("url");
        QTest::newRow("not configured") << ""
                                        << "x"
                                        << "";
        QTest::newRow("blank") << "   "
                               << "x"
                               << "";
        QTest::newRow("not web") << "ftp://t.example.test"
                                 << "x"
                                 << "";
        QTest::newRow("plain") << "http://t.example.test"
                               << "Zelvara Phone"
                               << "http://t.example.test/ping/0123abcd/"
                                  "?devicename=Zelvara%20Phone&mac=00%3A11%3A22%3AAA%3ABB%3ACC&idfa=A-1&idfv=V-2";
        // The slash at the end must not be doubled before "ping". In the name, "&" becomes %26,
        // "=" becomes %3D and a space %20; left as they are, they would start a new field called
        // "co".
        QTest::newRow("trailing slash, name with & and Chinese")
            << "http://t.example.test/"
            << "小美 & co=1"
            << "http://t.example.test/ping/0123abcd/"
               "?devicename=%E5%B0%8F%E7%BE%8E%20%26%20co%3D1&mac=00%3A11%3A22%3AAA%3ABB%3ACC&idfa=A-1&idfv=V-2";
    }

    void addressForm()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, deviceName);
        QFETCH(QString, url);
        const QUrl built
            = InstallTracking::pingUrl(endpoint, "0123abcd", deviceName, "00:11:22:AA:BB:CC", "A-1", "V-2");
        // FullyEncoded keeps the percent signs as they are sent, since the default form would
        // decode some of them and hide a mistake. An empty QUrl gives "", which matches the rows
        // without an address.
        QCOMPARE(built.toString(QUrl::FullyEncoded), url);
    }

    void sentOnlyWhenConfigured()
    {
        zt::FakeServer server;
        // The answer is set up before the ping goes out, so that the server knows the path when
        // the request arrives.
        server.json("GET", "/ping/key/", QJsonObject{});
        QVERIFY(!InstallTracking::ping("", "key", "n", "m", "a", "v"));
        // The result only says that a ping was started. The request itself needs the event loop,
        // hence the wait for the server's count.
        QVERIFY(
            InstallTracking::ping(server.baseUrl().toString(), "key", "Zelvara Phone", "00:00:00:00:00:00", "", "V"));
        QTRY_COMPARE(server.requestCount(), 1);
        const zt::RecordedRequest request = server.lastRequest();
        QCOMPARE(request.path, QStringLiteral("/ping/key/"));
        QCOMPARE(request.queryValue("devicename"), QStringLiteral("Zelvara Phone"));
        QCOMPARE(request.queryValue("mac"), QStringLiteral("00:00:00:00:00:00"));
        // The identifier was passed as an empty string, yet its field must still be in the query,
        // so this asks for its presence and not for a value.
        QVERIFY(request.hasQueryItem("idfa"));
        QCOMPARE(request.queryValue("idfv"), QStringLiteral("V"));
    }
};
ZELVARA_TEST(ServicesInstallTrackingTest)

#include "tst_Services.moc"
