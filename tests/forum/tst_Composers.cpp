// The forum composers as a writer meets them: the @friend name at the cursor,
// photos from the picker, the multipart floor, one request per send, the
// opener reloading and the dismissal; the review's quote and mention; the new
// subject's length rules; no follow box for oneself.
#include "ForumFixtures.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "forum/BBSPostAndReviewViewController.h"
#include "forum/BBSPubViewController.h"
#include "forum/BBSReplyViewController.h"

#include "app/records/UserState.h"
#include "app/util/Function.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"

#include <QImage>
#include <QTest>

namespace {

// Plays the screen that opened the composer and records the flag of each reload call. Comparing
// the list with {true} therefore proves one call, not merely at least one.
struct Opener : ReloadTheDataDelegate
{
    QList<bool> reloads;
    bool reloadTheData(bool flag) override
    {
        reloads << flag;
        return true;
    }
};

// Null while no alert is up, so QTRY_VERIFY can poll it; otherwise the last alert of the list.
ui::AlertView *topAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// A composer presented over a plain screen, as the thread page does it.
struct ComposerStage
{
    // Members are built in the order they are declared, so `root` must stay above `stage`, which
    // is constructed from it.
    explicit ComposerStage(BBSComposerViewController *composer) : root(new RootViewController), stage(root)
    {
        // The composer is given the address of this object's own opener, so the stage has to stay
        // in place, uncopied, while the composer may still call back.
        composer->setDelegateReload(&opener);
        auto *nav = new ui::NavigationController(composer);
        RootViewController::applyNavigationStyle(nav); // as the app's openers present it
        root->presentViewController(nav, false);
        // Asks for the view straight away, because the tests use the text fields on the very next
        // lines.
        composer->view();
    }
    RootViewController *root;
    basescreen::Stage stage;
    Opener opener;
};

const QString kReadUserInfo = QStringLiteral("/api/Mobile_ReadUserInfo");

// The follow box's width beyond its title: 24 with the check box, 2 without.
qreal followBoxSlack(ui::Button *box)
{
    // Measured with the 14 point system font. The result is the padding alone only as long as the
    // box writes its title in that same font.
    return box->frame().width() - ui::TextMetrics::sizeOfText(box->currentTitle(), ui::Font::systemFontOfSize(14)).width();
}

// The kinds come from the data table of composersOpenAboveTheKeyboard. A kind other than "reply"
// or "review" falls through to the new subject composer.
BBSComposerViewController *makeComposer(const QString &kind)
{
    if (kind == QLatin1String("reply"))
        return new BBSReplyViewController;
    if (kind == QLatin1String("review"))
        return new BBSPostAndReviewViewController;
    return new BBSPubViewController;
}

} // namespace

class ComposersTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;
    // The test keeps its own handle to the installed picker so that it can choose the picture a
    // pick returns.
    std::shared_ptr<zt::FakePhotoPicker> m_picker;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn(); // the user is 1024
        m_server = zt::FakeServices::serve();
        // The default answer is a user not yet followed, whatever id was asked for, so the follow
        // box appears unless a composer does not ask at all.
        m_server->json(
            "GET", kReadUserInfo,
            basescreen::ok(QJsonObject{{"UserBase", forumfx::user(20417, "小鹿")}, {"FansAndFollowState", 0}}));
        m_picker = zt::FakeServices::installPhotoPicker();
        // Twice as wide as the 800 pixels the upload check allows, so a photo sent at its original
        // size would fail it.
        m_picker->picture = QImage(1600, 1200, QImage::Format_RGB32);
        // A QImage made from a size alone has undefined pixels, so it is filled to give the same
        // picture on each run.
        m_picker->picture.fill(Qt::darkGreen);
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_picker.reset();
        m_server.reset();
        zt::FakeServices::reset();
    }

    void replyInsertsFriendAddsPhotosAndPostsOnce()
    {
        auto *composer = new BBSReplyViewController;
        composer->setTitle("回复楼主");
        composer->setBbsSubjectId(500);
        composer->setFollowUserId(20417);
        ComposerStage s(composer);
        // The box exists only after the user info has arrived, hence the wait before its title is
        // read.
        QTRY_VERIFY(composer->followButton());
        QCOMPARE(composer->followButton()->currentTitle(), QString("关注小鹿"));

        // A friend chosen in the picker goes in at the cursor, once.
        composer->contentView()->setText("Hi there");
        // Position 3 is just after "Hi ", so inserting "@amy " there gives "Hi @amy there".
        composer->contentView()->setSelectedRange({3, 0});
        composer->setUserList({"amy"});
        // The appearance is called by hand, standing for the return from the friend picker, which
        // is when the chosen names go into the text.
        composer->viewWillAppear(false);
        QCOMPARE(composer->contentView()->text(), QString("Hi @amy there"));
        // Going away and coming back must not insert the name again: a chosen name is used up by
        // its first insertion.
        composer->viewWillDisappear(false);
        composer->viewWillAppear(false);
        QCOMPARE(composer->contentView()->text(), QString("Hi @amy there"));

        // Two photos from the library; the grid keeps its plus tile.
        for (int i = 0; i < 2; ++i) {
            composer->handlePlusButtonClickEvent();
            ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().last();
            QCOMPARE(sheet->tag(), 1000);
            sheet->pressButtonAtIndex(1);
            // The picture is added some time after the button press, so each round waits for its
            // own photo before the next sheet is opened.
            QTRY_COMPARE(composer->picArray().size(), i + 1);
        }
        QCOMPARE(composer->picView()->frame().height(), 55.0);
        zt::shoot(&s.stage.window, "forum_reply_composer");

        // The delay keeps the first request unanswered while the second tap arrives, which is the
        // moment the guard against double sending has to work.
        m_server->route("POST", "/api/Mobile_BBSPost",
                        zt::Reply::json(basescreen::ok(QJsonValue::Null)).withDelay(100));
        composer->handleRightItemClickEvent();
        composer->handleRightItemClickEvent(); // a second tap while sending does nothing
        QTRY_COMPARE(s.opener.reloads, QList<bool>{true});
        // Counted after the opener has been told, so a second request made by the second tap would
        // already be in the count.
        QCOMPARE(m_server->requestCount("/api/Mobile_BBSPost"), 1);
        const zt::RecordedRequest post = m_server->lastRequest();
        QCOMPARE(post.part("BBSSubjectId")->data, QByteArray("500"));
        QCOMPARE(QString::fromUtf8(post.part("Content")->data), QString("Hi @amy there"));
        QCOMPARE(post.part("From")->data, QByteArray("1"));
        QStringList files;
        for (const zt::RecordedPart &part : post.parts)
            if (part.name == "file") {
                // The names are collected in the order the parts were sent, so the comparison
                // below checks both the numbering from 0 and that there are just two files.
                files << part.fileName;
                QVERIFY(QImage::fromData(part.data).width() <= 800);
            }
        QCOMPARE(files, (QStringList{"image0.jpg", "image1.jpg"}));
        QTRY_VERIFY(!s.root->presentedViewController());
    }

    void shortTextAndFailedSendKeepTheComposer()
    {
        auto *composer = new BBSReplyViewController;
        composer->setBbsSubjectId(500);
        ComposerStage s(composer);
        // One character, one short of the minimum of two, so the composer refuses by itself and
        // the request count stays 0.
        composer->contentView()->setText("好");
        composer->handleRightItemClickEvent();
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("回复内容不能少于2个字符。"));
        topAlert()->pressButtonAtIndex(0);
        QCOMPARE(m_server->requestCount("/api/Mobile_BBSPost"), 0);

        m_server->json("POST", "/api/Mobile_BBSPost", basescreen::refused({{"ErrorMessage", "发帖太快"}}));
        // Two blanks satisfy the length rule, since it counts characters without trimming. The
        // request does go out, and the alert shows the server's own message.
        composer->contentView()->setText("  ");
        composer->handleRightItemClickEvent();
        QTRY_VERIFY(topAlert());
        QCOMPARE(topAlert()->message(), QString("发帖太快"));
        // After a refusal the composer must be ready for another try: no longer submitting, its
        // text kept, still presented, and the opener not told to reload.
        QVERIFY(!composer->isSubmitting());
        QCOMPARE(composer->contentView()->text(), QString("  "));
        QVERIFY(s.root->presentedViewController());
        QVERIFY(s.opener.reloads.isEmpty());
    }

    void reviewQuotesAndMentionsTheReviewAuthor_data()
    {
        QTest::addColumn<int>("quote");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("startText");
        // Answering the floor itself: quote id 0, nobody mentioned, and an empty text that leaves
        // the placeholder showing.
        QTest::newRow("floor") << 0 << QStringList() << QString();
        // Answering a review: its id is quoted and its author is mentioned from the start, with a
        // blank after the name so that she can type on.
        QTest::newRow("review") << 77 << QStringList{"amy"} << QString("@amy ");
    }
    void reviewQuotesAndMentionsTheReviewAuthor()
    {
        QFETCH(int, quote);
        QFETCH(QStringList, names);
        QFETCH(QString, startText);
        auto *composer = new BBSPostAndReviewViewController;
        composer->setBbsPostId(31);
        composer->setQuoteReviewId(quote);
        composer->setFollowUserId(20417);
        // The names are set before the composer is presented, so its first appearance already puts
        // the mention in.
        composer->setUserList(names);
        ComposerStage s(composer);
        QCOMPARE(composer->contentView()->text(), startText);
        QCOMPARE(composer->placeholder()->text(), startText.isEmpty() ? QString("写评论...") : QString());
        m_server->json("POST", "/api/Mobile_BBSReview", basescreen::ok(QJsonValue::Null));
        // setText replaces the whole text, so the mention is written back in front. The line break
        // at the end must reach the server too, which the last check compares.
        composer->contentView()->setText(startText + "好\n");
        composer->handleRightItemClickEvent();
        QTRY_COMPARE(s.opener.reloads, QList<bool>{true});
        const zt::RecordedRequest sent = m_server->lastRequest();
        // The quote id is sent in both cases, as "0" when no review is quoted.
        QCOMPARE(sent.formValue("QuoteReviewId"), QString::number(quote));
        QCOMPARE(sent.formValue("BBSPostId"), QString("31"));
        QCOMPARE(sent.formValue("Content"), startText + "好\n");
    }

    // Each composer opens with the keyboard up and its tool bar (and the
    // review's text) already above it.
    void composersOpenAboveTheKeyboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("floor reply") << "reply";
        QTest::newRow("review") << "review";
        QTest::newRow("new subject") << "subject";
    }
    void composersOpenAboveTheKeyboard()
    {
        QFETCH(QString, kind);
        BBSComposerViewController *composer = makeComposer(kind);
        composer->setFollowUserId(20417);
        ComposerStage s(composer);
        QVERIFY(ui::Keyboard::instance()->isVisible());
        // Non-null only for the new subject composer, whose title field takes the keyboard first;
        // in the other two it is the text itself.
        auto *pub = qobject_cast<BBSPubViewController *>(composer);
        ui::View *editor = pub ? static_cast<ui::View *>(pub->titleField()) : composer->contentView();
        QCOMPARE(ui::Keyboard::instance()->firstResponder(), editor);
        // Where the 44 high tool bar starts when it rests on the keyboard. The review's text is
        // expected to be exactly this high, so that it ends where the bar begins.
        const qreal menuTop = Function::getScreenHeight(composer) - 44 - ui::Keyboard::kPhoneHeight;
        QTRY_COMPARE(composer->menuView()->frame().y(), menuTop);
        if (kind == QLatin1String("review"))
            QTRY_COMPARE(composer->contentView()->frame().height(), menuTop);

        // The follow box: the title + 24 with its check box, + 2 once followed.
        if (kind == QLatin1String("subject"))
            return;
        QTRY_VERIFY(composer->followButton());
        ui::Button *box = composer->followButton();
        QCOMPARE(followBoxSlack(box), 24.0);
        // The right edge stays 10 from the screen's side. When the title grows from 关注小鹿 to 已关注小鹿
        // the box must widen to the left, so the edge is checked again after the tap.
        QCOMPARE(box->frame().right(), Function::getScreenWidth() - 10);
        m_server->json("POST", "/api/Mobile_Fans", basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}));
        box->sendActionsForTouchUpInside();
        QTRY_COMPARE(box->currentTitle(), QString("已关注小鹿"));
        QCOMPARE(followBoxSlack(box), 2.0);
        QCOMPARE(box->frame().right(), Function::getScreenWidth() - 10);
    }

    void noFollowBoxForOneself()
    {
        auto *composer = new BBSPostAndReviewViewController;
        // This is the id of the user logged in by init.
        composer->setFollowUserId(1024);
        ComposerStage s(composer);
        // A later ask of the same kind marks when the composer's own would have arrived.
        bool answered = false;
        // A request that is never made cannot be waited for, so the test sends one of its own and
        // waits for that. Had the composer asked as well, the count below would be 2 and not 1.
        UserState::getJsonWithParameters({{"userId", 20417}}, composer, [&answered](auto &&...) { answered = true; });
        QTRY_VERIFY(answered);
        QCOMPARE(m_server->requestCount(kReadUserInfo), 1);
        QCOMPARE(m_server->lastRequest().queryValue("userId"), QString("20417"));
        QVERIFY(!composer->followButton());
    }

    void newSubjectLengthRules_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("alert");
        // Four characters against a minimum of five, with a text of exactly ten, so only the title
        // can be the cause.
        QTest::newRow("short title") << "1234"
                                     << "1234567890"
                                     << "标题不能少于5个字符。";
        // The title is exactly at its minimum and passes; the text has nine characters and is one
        // short.
        QTest::newRow("short text") << "12345"
                                    << "123456789"
                                    << "内容不能少于10个字符。";
        // Five and ten blanks meet both minimums exactly, which shows that blanks count as
        // characters. An empty alert column means the send has to succeed.
        QTest::newRow("blanks pass") << "     "
                                     << "          "
                                     << "";
        QTest::newRow("words pass") << "一周瘦两斤的早餐"
                                    << "燕麦、鸡蛋和一杯豆浆，坚持了七天。"
                                    << "";
    }
    void newSubjectLengthRules()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, alert);
        auto *composer = new BBSPubViewController;
        composer->setBbsCategoryId(3);
        ComposerStage s(composer);
        m_server->json("POST", "/api/Mobile_BBSSubject", basescreen::ok(QJsonValue::Null));
        composer->titleField()->setText(title);
        composer->contentView()->setText(text);
        // Comparing with a QLatin1String compares the characters of the tag, where two plain char
        // pointers would compare addresses.
        if (QTest::currentDataTag() == QLatin1String("words pass")) {
            composer->textViewDidChange(composer->contentView()); // as typing tells it
            zt::shoot(&s.stage.window, "forum_subject_composer");
        }
        composer->handleRightItemClickEvent();
        // Rows that expect a refusal end here, once it is certain that nothing was sent.
        if (!alert.isEmpty()) {
            QTRY_VERIFY(topAlert());
            QCOMPARE(topAlert()->message(), alert);
            QCOMPARE(m_server->requestCount("/api/Mobile_BBSSubject"), 0);
            return;
        }
        QTRY_COMPARE(s.opener.reloads, QList<bool>{true});
        const zt::RecordedRequest sent = m_server->lastRequest();
        // The title has to arrive as typed; for the blanks row that is five spaces, not an empty
        // field.
        QCOMPARE(QString::fromUtf8(sent.part("Title")->data), title);
        QCOMPARE(sent.part("BBSCategoryId")->data, QByteArray("3"));
    }
};

// The class is declared in this source file and uses Q_OBJECT, so the moc output is included below
// it; without that the class would not link.
ZELVARA_TEST(ComposersTest)

#include "tst_Composers.moc"
