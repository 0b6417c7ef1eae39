// The personal info page (avatar upload and cache swap), the profile editor,
// the account security page with its bindings, and the e-mail and password
// forms, as the user meets them against a fake server.
#include "TestRegistry.h"
#include "tst_MeHelpers.h"

#include "account/MyAccountViewController.h"
#include "account/MyEditPasswordViewController.h"
#include "account/MyEmailViewController.h"
#include "account/MyInfoEditViewController.h"
#include "account/MyInfoViewController.h"
#include "account/ProfileChange.h"
#include "app/store/AFLocalImageCache.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Badge.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>

using accounttest::ok;
using accounttest::refused;
using accounttest::Stage;
using accounttest::topAlert;

namespace {

// Requests are counted by path alone, not by method. The user info path takes both GET and PUT,
// and the social login path GET, POST and DELETE, so the counts and indexes asserted below run
// over all of them in order of arrival.
const QString kUserInfo = QStringLiteral("/api/Mobile_ReadUserInfo");
const QString kUploadFace = QStringLiteral("/api/Mobile_UploadFace");
const QString kSocialLogin = QStringLiteral("/api/Mobile_SocialLogin");
const QString kModifyPassword = QStringLiteral("/api/Mobile_ModifyPassword");

// One flat colour lets a test tell pictures apart by looking at pixel (0, 0) alone.
QImage picture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Takes the last entry of the visible sheets as the top one and gives null when none is shown, so
// call it only after the step that opens a sheet.
ui::ActionSheet *topSheet()
{
    const QList<ui::ActionSheet *> sheets = ui::ActionSheet::visibleActionSheets();
    return sheets.isEmpty() ? nullptr : sheets.last();
}

// Builds the path from the cache's own directory and name functions, so the tests look exactly
// where AFLocalImageCache keeps the picture of that address.
QString cacheFile(const QString &address)
{
    AFLocalImageCache cache;
    return cache.pathInCacheDirectory(AFLocalImageCache::cacheDirectoryName()) + "/"
           + AFLocalImageCache::imageNameForURL(QUrl(address));
}

// Puts a placeholder where the cached picture of the address would be. The content is no image,
// because the test only asks whether the file still exists. The helper has to return void, since a
// failing QVERIFY leaves it with a plain return.
void writeCacheFile(const QString &address)
{
    AFLocalImageCache cache;
    cache.createDirInCache(AFLocalImageCache::cacheDirectoryName());
    QFile file(cacheFile(address));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
}

// toObject() hands back copies, so changing the innermost object alone would leave the state as it
// was. Each level is written back into its parent, from UserBase to UserInfo to the content.
QJsonObject stateWithFace(const QString &face, const QString &sFace)
{
    QJsonObject content = metest::stateContent();
    QJsonObject info = content["UserInfo"].toObject();
    QJsonObject base = info["UserBase"].toObject();
    base["Face"] = face;
    base["SFace"] = sFace;
    info["UserBase"] = base;
    content["UserInfo"] = info;
    return content;
}

// The account as the social login GET answers it. IsEmail follows from the address: without one it
// is false and Email is empty, so the two cannot disagree.
QJsonObject account(bool password, const QJsonArray &socials, const QString &email = QString())
{
    return QJsonObject{{"IsPassword", password},
                       {"IsEmail", !email.isEmpty()},
                       {"Email", email},
                       {"Username", "小鹿"},
                       {"Socials", socials}};
}

// One bound platform for the Socials array. UserId is the same 10086 that metest::logIn stores;
// the tests vary only UsId and the platform name.
QJsonObject social(const QString &usId, const QString &platform)
{
    return QJsonObject{{"UsId", usId}, {"PlatformName", platform}, {"Id", 3}, {"UserId", 10086}};
}

// Every message logged while it lives, with all categories turned on.
class LogCapture
{
public:
    // The list is static and outlives each capture, so it is emptied first. It has to be static
    // because Qt takes a plain function pointer as handler, which rules out a lambda that captures
    // the object. While the capture lives, messages go into the list and are not passed on to the
    // earlier handler.
    LogCapture()
    {
        messages().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages() << text; });
    }
    // Puts the earlier handler back and drops the rule that turned on every debug category.
    // Declare the capture as the first local of a test: locals are destroyed in reverse order, so
    // the pages' last messages are still caught.
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    // Whether any message holds the text.
    static bool mentions(const QString &text)
    {
        // A case-sensitive search for a part of a message. With nothing logged it gives false, so
        // a test proving that a secret stays out of the log should also check that something was
        // logged.
        return std::any_of(messages().begin(), messages().end(), [&](const QString &m) { return m.contains(text); });
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// The me tab's stand-in: records what it is told on the way back.
class ReloadRecorder : public accounttest::PlainScreen,
                       public ReloadTheDataDelegate
{
public:
    // Keeps every call's flag in order, so a test can check the number of calls as well as their
    // values.
    bool reloadTheData(bool flag) override
    {
        told << flag;
        return true;
    }
    QList<bool> told;
};

} // namespace

// Each test sets the fake server's answers, puts a page on a Stage, calls the page's handlers as a
// tap would, and then checks both the recorded requests and what the page shows. The functions
// ending in _data supply the rows for the test of the same name.
class MeProfileTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before every test function and again before every data row, so no answer,
    // recorded request or pick carries over. The WebImage cache is shared by the whole process and
    // is emptied too; otherwise a picture cached by one test could satisfy the next.
    void init()
    {
        accounttest::resetStage();
        m_server = zt::FakeServices::serve();
        m_picker = zt::FakeServices::installPhotoPicker();
        m_social = zt::FakeServices::installSocial();
        WebImage::clearCache();
    }
    void cleanup()
    {
        m_server.reset();
        m_picker.reset();
        m_social.reset();
    }

    // ---- Avatar ------------------------------------------------------------

    void theUploadedPartIsOneSmallJpeg_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sentWidth");
        QTest::addColumn<int>("sentHeight");
        // The photo is 640 by 480, so narrowing it to 200 gives a height of 480 * 200 / 640 = 150.
        QTest::newRow("wide photo is narrowed") << 640 << 200 << 150;
        // A photo below 200 wide is not enlarged. Its height is 150 * 3 / 4 = 112 in whole
        // numbers, and it has to come out unchanged.
        QTest::newRow("narrow photo keeps its size") << 150 << 150 << 112;
    }
    void theUploadedPartIsOneSmallJpeg()
    {
        QFETCH(int, width);
        QFETCH(int, sentWidth);
        QFETCH(int, sentHeight);
        const net::FormPart part = ProfileChange::facePart(picture(width, width * 3 / 4, Qt::red));
        QCOMPARE(part.name, QString("file"));
        QCOMPARE(part.fileName, QString("image.jpg"));
        QCOMPARE(part.mimeType, QString("image/jpg"));
        // QBuffer wants a pointer to a byte array it may change, and the part is const, so the
        // reader works on a copy. The format and size are then read from the bytes themselves,
        // independent of the declared file name and type.
        QByteArray data = part.data;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(sentWidth, sentHeight));
    }

    // Follows a successful change from end to end: choose the library, upload, read the user info
    // again, remove the old files and show the new picture under its new address.
    void aPickedPhotoIsUploadedAndSwappedIntoTheCaches()
    {
        const QString oldFace = m_server->url("/faces/old.jpg").toString();
        const QString oldSmall = m_server->url("/faces/old_s.jpg").toString();
        const QString newFace = m_server->url("/faces/new.jpg").toString();
        // Both the large and the small old address are in the signed-in state and have a file on
        // disk, so the removal of each can be checked separately.
        metest::logIn(stateWithFace(oldFace, oldSmall));
        writeCacheFile(oldFace);
        writeCacheFile(oldSmall);
        m_server->json("POST", kUploadFace, ok(QJsonObject{{"Face", newFace}}));
        m_server->json("GET", kUserInfo, ok(stateWithFace(newFace, newFace)));
        m_picker->picture = picture(640, 480, Qt::blue);

        auto *info = new MyInfoViewController;
        Stage stage(info);
        QVERIFY(info->badgeView());
        zt::shoot(&stage.window, "me_info");
        info->handleFaceButtonClickEvent();
        QCOMPARE(topSheet()->buttonTitleAtIndex(0), QString("相机"));
        QCOMPARE(topSheet()->buttonTitleAtIndex(1), QString("照片"));
        topSheet()->pressButtonAtIndex(1);

        // The user info is read again only after an upload has succeeded, as the failing case
        // below shows with its count of 0. Once this GET has arrived, the upload is therefore on
        // record and can be inspected.
        QTRY_COMPARE(m_server->requestCount(kUserInfo), 1);
        const zt::RecordedRequest upload = m_server->requests(kUploadFace).value(0);
        QCOMPARE(upload.parts.size(), 1);
        QCOMPARE(upload.parts[0].name, QString("file"));
        QCOMPARE(upload.parts[0].fileName, QString("image.jpg"));
        QCOMPARE(upload.parts[0].contentType, QByteArray("image/jpg"));
        QCOMPARE(QImage::fromData(upload.parts[0].data).width(), 200);
        QCOMPARE(m_picker->picks, QList<PhotoPicker::Source>{PhotoPicker::Source::PhotoLibrary});

        QVERIFY(!QFile::exists(cacheFile(oldFace)));
        QVERIFY(!QFile::exists(cacheFile(oldSmall)));
        // The test gives the server no answer for the new picture's address. The blue picture
        // found there has to be the picked one, stored under the address that the upload returned.
        QTRY_VERIFY(!WebImage::cachedImageForURL(QUrl(newFace)).isNull());
        QCOMPARE(WebImage::cachedImageForURL(QUrl(newFace)).qimage().pixelColor(0, 0), QColor(Qt::blue));
        QTRY_VERIFY(!info->badgeView());
        QVERIFY(info->backRefresh());
    }

    void aFailedUploadPutsTheOldPictureBack_data()
    {
        QTest::addColumn<bool>("refusedByServer");
        QTest::newRow("refused") << true;
        QTest::newRow("connection lost") << false;
    }
    // Both kinds of failure must leave the page as it was: old picture back, badge still there,
    // nothing to refresh on the way back and no new read of the user info.
    void aFailedUploadPutsTheOldPictureBack()
    {
        QFETCH(bool, refusedByServer);
        metest::logIn();
        if (refusedByServer)
            m_server->json("POST", kUploadFace, refused(QJsonObject{{"ErrorMessage", "头像太大"}, {"ErrorType", 0}}));
        else
            m_server->route("POST", kUploadFace, zt::Reply::dropped());
        m_picker->picture = picture(300, 300, Qt::blue);
        auto *info = new MyInfoViewController;
        Stage stage(info);
        const QImage old = picture(46, 46, Qt::green);
        // The old picture is set by hand, in a colour other than the picked one, so that the exact
        // image can be compared after the failure.
        info->face()->setImage(ui::Image(old));

        // The upload's answer waits until the picked picture has been seen.
        m_server->hold();
        info->handleFaceButtonClickEvent();
        topSheet()->pressButtonAtIndex(1);
        // The picked picture appears while the answer is still held back, so the page shows it
        // before knowing whether the upload worked. That is why a failure has something to undo.
        QTRY_COMPARE(info->face()->image().qimage().pixelColor(0, 0), QColor(Qt::blue));
        m_server->release();
        QTRY_VERIFY(topAlert());
        QCOMPARE(info->face()->image().qimage(), old);
        if (refusedByServer)
            QCOMPARE(topAlert()->message(), QString("头像太大"));
        QVERIFY(info->badgeView());
        QVERIFY(!info->backRefresh());
        QCOMPARE(m_server->requestCount(kUserInfo), 0);
    }

    void aMissingSourceSaysSoAndACancelSendsNothing()
    {
        metest::logIn();
        m_picker->cameraAvailable = false;
        auto *info = new MyInfoViewController;
        Stage stage(info);
        info->handleFaceButtonClickEvent();
        topSheet()->pressButtonAtIndex(0);
        QVERIFY(topAlert());
        QCOMPARE(topAlert()->title(), QString("访问相机失败"));
        QVERIFY(m_picker->picks.isEmpty());
        // Closes the alert before the second half, so the sheet opened next is not covered by it.
        topAlert()->pressButtonAtIndex(0);

        // The library, cancelled in the picker (no picture handed back).
        info->handleFaceButtonClickEvent();
        topSheet()->pressButtonAtIndex(1);
        QTRY_COMPARE(m_picker->picks.size(), 1);
        // A count of zero would pass at once, even if a request were just about to leave. Settling
        // first gives a wrongly started upload the time to show up.
        accounttest::settle();
        QCOMPARE(m_server->requestCount(), 0);
    }

    // ---- Profile editor ------------------------------------------------------

    void theEditorSendsItsFieldsInOnePut()
    {
        metest::logIn();
        m_server->json("PUT", kUserInfo, ok());
        m_server->json("GET", kUserInfo, ok(metest::stateContent()));
        auto *edit = new MyInfoEditViewController;
        Stage stage(edit);
        QCOMPARE(edit->birthdayLabel()->text(), QString("1990-03-05"));
        QCOMPARE(edit->heightLabel()->text(), QString("165cm"));
        QCOMPARE(edit->addressLabel()->text(), QString("浙江-杭州"));
        zt::shoot(&stage.window, "me_info_edit");

        // The fixture's user is a woman, so choosing the first entry is a real change. The second
        // opening is cancelled and has to keep that choice rather than the stored value.
        edit->selectSex();
        topSheet()->pressButtonAtIndex(0);
        QCOMPARE(edit->sexLabel()->text(), QString("男"));
        edit->selectSex();
        topSheet()->pressButtonAtIndex(topSheet()->cancelButtonIndex());
        QCOMPARE(edit->sexLabel()->text(), QString("男"));

        edit->handleSaveButtonClickEvent();
        // Two requests on one path: the PUT with the fields, then a GET that reads the saved
        // state, so index 0 is the PUT. The sent values differ from the labels: "165cm" goes out
        // as "165", and "浙江-杭州" is split into Area1 and Area2.
        QTRY_COMPARE(m_server->requestCount(kUserInfo), 2);
        const zt::RecordedRequest put = m_server->requests(kUserInfo).value(0);
        QCOMPARE(put.method, QByteArray("PUT"));
        // Every field, in the server's order.
        QCOMPARE(
            put.formItems,
            (QList<QPair<QString, QString>>{
                {"Sex", "男"}, {"Area1", "浙江"}, {"Area2", "杭州"}, {"Birthday", "1990-03-05"}, {"Height", "165"}}));
        QVERIFY(edit->backRefresh());
    }

    void aSaveIsPassedBackThroughTheInfoPage_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("left unchanged") << false;
    }
    // The refresh flag travels back one page at a time. The editor sets it on a successful save,
    // the info page takes it over when the editor is left, and the tab is told when the info page
    // is left. Without a save the tab is still told once, with false.
    void aSaveIsPassedBackThroughTheInfoPage()
    {
        QFETCH(bool, save);
        metest::logIn();
        m_server->json("PUT", kUserInfo, ok());
        m_server->json("GET", kUserInfo, ok(metest::stateContent()));
        auto *tab = new ReloadRecorder;
        Stage stage(tab);
        auto *info = new MyInfoViewController;
        info->setDelegateReload(tab);
        stage.nav->pushViewControllerAnimated(info, false);
        info->handleEditInfoButtonClickEvent();
        auto *edit = qobject_cast<MyInfoEditViewController *>(stage.top());
        QVERIFY(edit);
        QCOMPARE(edit->title(), QString("修改资料"));
        if (save) {
            edit->handleSaveButtonClickEvent();
            // The save is finished only when its answer has arrived. Leaving the editor earlier
            // would carry back false.
            QTRY_VERIFY(edit->backRefresh());
        }
        edit->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.top(), info);
        QCOMPARE(info->backRefresh(), save);
        info->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.top(), tab);
        QCOMPARE(tab->told, QList<bool>{save});
    }

    void theHeightRulerReadsWholeCentimetres_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("snapped");
        // Ten units of offset make one centimetre. The height drops the remainder, while the
        // snapped offset goes to the nearest mark: 1234.7 reads as 123 and snaps to 1230.
        QTest::newRow("inside") << 1234.7 << 123 << 1230.0;
        // The two results may differ by one: 1236 still reads as 123, but the ruler moves on to
        // 1240. An offset exactly halfway, such as 1235, snaps down.
        QTest::newRow("rounds up") << 1236.0 << 123 << 1240.0;
        QTest::newRow("five goes down") << 1235.0 << 123 << 1230.0;
        // Only the height is held between 50 and 200. The snapped offset is not limited, so 2300
        // stays 2300 although the height stops at 200, and -40 stays -40 with a height of 50.
        QTest::newRow("past the end") << 2300.0 << 200 << 2300.0;
        QTest::newRow("below fifty") << -40.0 << 50 << -40.0;
    }
    void theHeightRulerReadsWholeCentimetres()
    {
        QFETCH(double, offset);
        QFETCH(int, height);
        QFETCH(double, snapped);
        QCOMPARE(MyInfoEditViewController::heightForOffset(offset), height);
        QCOMPARE(MyInfoEditViewController::snappedOffset(offset), snapped);
    }

    void movingTheRulerChangesTheSentHeight()
    {
        metest::logIn();
        sys::DeviceProfile profile;
        profile.systemVersion = QStringLiteral("7.1");
        sys::Device::setProfile(profile);
        auto *edit = new MyInfoEditViewController;
        Stage stage(edit);
        edit->selectHeight();
        QVERIFY(edit->ruler());
        // The ruler opens at the stored height: 165 cm times ten units is 1650. Moving it to 1712
        // then reads as 171, the rest being dropped.
        QCOMPARE(edit->ruler()->contentOffset().x(), 1650.0);
        edit->ruler()->setContentOffset(QPointF(1712, 0));
        QCOMPARE(edit->heightLabel()->text(), QString("171cm"));
        // Height is the last of the save parameters and is kept as a number without the unit,
        // while the label shows "171cm".
        QCOMPARE(edit->saveParameters().last(), (QPair<QString, QVariant>("Height", 171.0)));
        // "确定" only closes: the value was applied while the ruler moved.
        topSheet()->pressButtonAtIndex(topSheet()->cancelButtonIndex());
        QCOMPARE(edit->heightLabel()->text(), QString("171cm"));
    }

    // ---- Account security ------------------------------------------------------

    void bindingPostsAndUnbindingDeletes()
    {
        metest::logIn();
        // A platform gets a switch when its app is installed or when it is already bound. Only
        // QQ's scheme is installed here, so WeChat appears through its binding and Weibo not at
        // all.
        ui::Application::sharedApplication()->setInstalledSchemes({"mqq://"});
        // The GET answer stays the same for the whole test. After QQ's POST the reload still
        // reports WeChat as bound, which the unbinding half relies on.
        m_server->json("GET", kSocialLogin, ok(account(true, {social("wx-1", "wxsession")})));
        m_server->json("POST", kSocialLogin, ok());
        m_server->json("DELETE", kSocialLogin, ok());
        m_social->accounts.insert("qq", SocialAccount{"qq-7", "qq", "小鹿", QString()});

        auto *page = new MyAccountViewController;
        Stage stage(page);
        QTRY_VERIFY(page->switchFor("wxsession"));
        // WeChat is bound though its app is gone; QQ's app is present; no Weibo.
        QVERIFY(page->switchFor("wxsession")->isOn());
        QVERIFY(!page->switchFor("qq")->isOn());
        QVERIFY(!page->switchFor("sina"));
        zt::shoot(&stage.window, "me_account");

        page->switchFor("qq")->setOn(true);
        QTRY_COMPARE(m_server->requestCount(kSocialLogin), 3); // GET, POST, GET again
        const zt::RecordedRequest bind = m_server->requests(kSocialLogin).value(1);
        QCOMPARE(bind.method, QByteArray("POST"));
        QCOMPARE(bind.formValue("UsId"), QString("qq-7"));
        QCOMPARE(bind.formValue("PlatformName"), QString("qq"));

        // Unbinding asks first; "取消" puts the switch back on.
        page->switchFor("wxsession")->setOn(false);
        QCOMPARE(topAlert()->message(), QString("你要放弃用微信进行快捷登录吗？"));
        topAlert()->pressButtonAtIndex(0);
        QVERIFY(page->switchFor("wxsession")->isOn());
        page->switchFor("wxsession")->setOn(false);
        topAlert()->pressButtonAtIndex(1);
        // The order is GET, POST, GET, DELETE and one more after it. With the DELETE at index 3,
        // the cancelled question before it cannot have sent anything.
        QTRY_COMPARE(m_server->requestCount(kSocialLogin), 5);
        const zt::RecordedRequest unbind = m_server->requests(kSocialLogin).value(3);
        QCOMPARE(unbind.method, QByteArray("DELETE"));
        // Unbinding sends its values in the query under lower-case names, unlike the POST, which
        // sends UsId and PlatformName as form fields.
        QCOMPARE(unbind.queryValue("usid"), QString("wx-1"));
        QCOMPARE(unbind.queryValue("platformname"), QString("wxsession"));
    }

    void aBindingThatCannotHappenTurnsTheSwitchBack_data()
    {
        QTest::addColumn<int>("loginAnswer");
        QTest::addColumn<bool>("serverRefuses");
        // 400 is simply an answer other than success. The server's refusal is set up for this row
        // as well but is never reached, because a failed login posts nothing.
        QTest::newRow("login cancelled") << 400 << false;
        QTest::newRow("server refuses") << int(SocialService::kResponseSuccess) << true;
    }
    void aBindingThatCannotHappenTurnsTheSwitchBack()
    {
        QFETCH(int, loginAnswer);
        QFETCH(bool, serverRefuses);
        metest::logIn();
        ui::Application::sharedApplication()->setInstalledSchemes({"mqq://"});
        m_server->json("GET", kSocialLogin, ok(account(false, {})));
        m_server->json("POST", kSocialLogin, refused(QJsonObject{{"ErrorMessage", "已被绑定"}, {"ErrorType", 0}}));
        m_social->loginResponseCode = loginAnswer;
        m_social->accounts.insert("qq", SocialAccount{"qq-7", "qq", "小鹿", QString()});
        auto *page = new MyAccountViewController;
        Stage stage(page);
        QTRY_VERIFY(page->switchFor("qq"));
        page->switchFor("qq")->setOn(true);
        QTRY_VERIFY(!page->switchFor("qq")->isOn());
        // A cancelled login leaves only the first GET. A refused binding adds its POST, and in
        // neither case is the account loaded again.
        QCOMPARE(m_server->requestCount(kSocialLogin), serverRefuses ? 2 : 1);
        if (serverRefuses)
            QTRY_COMPARE(topAlert()->message(), QString("已被绑定"));
    }

    void aSwitchWithoutItsAppGoesBackAtOnce()
    {
        metest::logIn();
        ui::Application::sharedApplication()->setInstalledSchemes({});
        // A bound Weibo whose app is gone, unbound and turned on again.
        m_server->json("GET", kSocialLogin, ok(account(true, {social("wb-1", "sina")})));
        auto *page = new MyAccountViewController;
        Stage stage(page);
        QTRY_VERIFY(page->switchFor("sina"));
        // QQ is neither bound nor installed here, so the page has no switch for it.
        QCOMPARE(page->switchFor("qq"), nullptr);
        // Removes the binding from the page's own account and not from the server. The Weibo
        // switch stays on the page, which gives a switch whose platform is neither bound nor
        // installed.
        page->userAccount()->setSocials({});
        page->switchFor("sina")->setOn(false); // no longer bound: nothing to ask
        QVERIFY(!topAlert());
        page->switchFor("sina")->setOn(true);
        // Checked without waiting: the switch has to be off again by the time setOn returns, and
        // no login may have been started.
        QVERIFY(!page->switchFor("sina")->isOn());
        QVERIFY(m_social->logins.isEmpty());
    }

    // ---- E-mail and password ---------------------------------------------------

    void anEmailSaveShowsOnTheAccountPageWithoutARequest()
    {
        // Starts before the login so that everything logged during the whole flow is searched at
        // the end.
        LogCapture log;
        metest::logIn();
        m_server->json("GET", kSocialLogin, ok(account(false, {})));
        m_server->json("PUT", kUserInfo, ok());
        auto *page = new MyAccountViewController;
        Stage stage(page);
        QTRY_VERIFY(page->userAccount());
        page->handleEmailButtonClickEvent();
        auto *form = qobject_cast<MyEmailViewController *>(stage.top());
        QVERIFY(form);
        QCOMPARE(form->title(), QString("绑定邮箱"));
        form->handleSaveButtonClickEvent();
        QCOMPARE(topAlert()->message(), QString("邮箱不能为空。"));
        topAlert()->pressButtonAtIndex(0);
        QCOMPARE(m_server->requestCount(kUserInfo), 0);

        accounttest::type(form->email(), "lu@example.com");
        form->handleSaveButtonClickEvent();
        QTRY_COMPARE(stage.top(), page);
        QCOMPARE(m_server->requests(kUserInfo).value(0).formValue("Email"), QString("lu@example.com"));
        QVERIFY(page->userAccount()->isEmail());
        QCOMPARE(page->userAccount()->email(), QString("lu@example.com"));
        // Still only the GET from opening the page. The form's success changes the account object
        // already held by the page, so the new address shows without another load.
        QCOMPARE(m_server->requestCount(kSocialLogin), 1);
        QVERIFY(!LogCapture::mentions("lu@example.com"));
    }

    // Each row stops at the first check that fails: old password, new password, repetition, then
    // whether the two match. With everything empty, only the old one is reported, or the new one
    // when no old password is asked for.
    void passwordChecksComeInOrder_data()
    {
        QTest::addColumn<bool>("isNewAdd");
        QTest::addColumn<QStringList>("entries"); // old (when asked), new, again
        QTest::addColumn<QString>("message");
        QTest::newRow("change, all empty") << false << QStringList{"", "", ""} << "旧密码不能为空。";
        QTest::newRow("first, all empty") << true << QStringList{"", ""} << "新密码不能为空。";
        QTest::newRow("no repetition") << true << QStringList{"abcdef", ""} << "新确认密码不能为空。";
        // The two entries differ only in the case of the last letter, so the comparison has to be
        // case-sensitive.
        QTest::newRow("mismatch") << false << QStringList{"old", "abcdef", "abcdeF"} << "新密码和确认密码不一致。";
    }
    void passwordChecksComeInOrder()
    {
        QFETCH(bool, isNewAdd);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        auto *form = new MyEditPasswordViewController;
        form->setIsNewAdd(isNewAdd);
        Stage stage(form);
        QCOMPARE(form->oldPassword() != nullptr, !isNewAdd);
        QList<ui::TextField *> fields;
        if (!isNewAdd)
            fields << form->oldPassword();
        // The fields are in the same order as a row's entries. The loop indexes the entries by
        // field, so a row needs three of them for a change and two for a first password.
        fields << form->newPassword1() << form->newPassword2();
        for (int i = 0; i < fields.size(); ++i)
            accounttest::type(fields[i], entries[i]);
        form->handleSaveButtonClickEvent();
        QCOMPARE(topAlert()->message(), message);
        QCOMPARE(m_server->requestCount(), 0);
    }

    // The account has no password yet, so the form opens in its first-password mode, without the
    // old password field. The answer carries a new ticket, which has to replace the one stored by
    // logIn and be used from then on.
    void aNewPasswordsTicketGoesWithTheNextRequest()
    {
        LogCapture log;
        metest::logIn();
        m_server->json("GET", kSocialLogin, ok(account(false, {})));
        m_server->json("PUT", kModifyPassword, ok(QJsonObject{{"Ticket", "ticket-new"}, {"UserId", 10086}}));
        auto *page = new MyAccountViewController;
        Stage stage(page);
        QTRY_VERIFY(page->userAccount());
        page->handleEditPasswordButtonClickEvent();
        auto *form = qobject_cast<MyEditPasswordViewController *>(stage.top());
        QVERIFY(form);
        QCOMPARE(form->title(), QString("设置密码"));
        QVERIFY(!form->oldPassword());
        accounttest::type(form->newPassword1(), "secret1");
        accounttest::type(form->newPassword2(), "secret1");
        form->handleSaveButtonClickEvent();
        QTRY_COMPARE(stage.top(), page);
        const zt::RecordedRequest change = m_server->requests(kModifyPassword).value(0);
        // The old password is sent even when there is none, as an empty field. The value alone
        // could not tell an empty field from a missing one, so its presence is checked first.
        QVERIFY(change.hasFormField("OldPassword"));
        QCOMPARE(change.formValue("OldPassword"), QString());
        QCOMPARE(change.formValue("NewPassword"), QString("secret1"));
        QCOMPARE(CurrentUser::ticket(), QString("ticket-new"));
        QVERIFY(page->userAccount()->isPassword());

        // Loading the account again provides the next request, whose Authorization header shows
        // which ticket is in use.
        page->loadData();
        QTRY_COMPARE(m_server->requestCount(kSocialLogin), 2);
        QCOMPARE(m_server->requests(kSocialLogin).value(1).header("Authorization"), QByteArray("ticket-new"));
        // Guards the three checks below, which would pass with an empty log and prove nothing.
        QVERIFY(!log.messages().isEmpty());
        QVERIFY(!LogCapture::mentions("secret1"));
        QVERIFY(!LogCapture::mentions("ticket-new"));
        QVERIFY(!LogCapture::mentions("ticket-me"));
    }

    void theInputLimitsHold()
    {
        auto *email = new MyEmailViewController;
        Stage stage(email);
        accounttest::checkTypingStopsAt(email->email(), MyEmailViewController::kInputLimit);
        auto *password = new MyEditPasswordViewController;
        stage.nav->pushViewControllerAnimated(password, false);
        // The new password field exists in both modes of the form, so the mode need not be set
        // here.
        accounttest::checkTypingStopsAt(password->newPassword1(), MyEditPasswordViewController::kInputLimit);
    }

private:
    // Created in init() and let go in cleanup(), so the fakes are there only while a test function
    // runs.
    std::unique_ptr<zt::FakeServer> m_server;
    std::shared_ptr<zt::FakePhotoPicker> m_picker;
    std::shared_ptr<zt::FakeSocialService> m_social;
};

// Registers the class with the test runner. Because a Q_OBJECT class is declared in this .cpp and
// not in a header, the .moc include that follows is needed to define its meta-object.
ZELVARA_TEST(MeProfileTest)
#include "tst_MeProfile.moc"
