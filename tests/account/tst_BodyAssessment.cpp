// The body assessment: the form's prefill and range checks, the result's
// figures for known bodies, and the share of the whole page as one picture.
#include "TestRegistry.h"
#include "tst_MeHelpers.h"

#include "account/LiaojiezijiResultViewController.h"
#include "account/LiaojiezijiViewController.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

using accounttest::Stage;
using accounttest::topAlert;

// Three stages of one feature are driven here. The checks run through problem() without a screen,
// the form is filled in and submitted on a Stage, and the result is built directly with its
// setters so that its figures and its shared picture can be tested for fixed bodies.
class BodyAssessmentTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { accounttest::resetStage(); }

    // problem() takes the entries as typed and answers with one message, an empty one when all
    // four pass. Sex is checked ahead of the rest; the other failing rows break one field each, so
    // the message can come from no other check.
    void theFirstFailedCheckAlerts_data()
    {
        QTest::addColumn<QStringList>("entries"); // sex, age, height, weight
        QTest::addColumn<QString>("message");
        const QString age = "请输入年龄(0-100岁)", height = "请输入身高(50-230厘米)", weight = "请输入体重(30-250公斤)";
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << "请选择性别";
        QTest::newRow("sex before age") << QStringList{"", "0", "160", "50"} << "请选择性别";
        QTest::newRow("age 0") << QStringList{"女", "0", "160", "50"} << age;
        QTest::newRow("age 101") << QStringList{"女", "101", "160", "50"} << age;
        QTest::newRow("age words") << QStringList{"女", "abc", "160", "50"} << age;
        // The failing rows use boundary values for their other fields, such as age 1 here, age 100
        // in the next row and height 50 or 230 in the weight rows, so they also confirm that both
        // ends of those ranges are allowed.
        QTest::newRow("height 49.9") << QStringList{"女", "1", "49.9", "50"} << height;
        QTest::newRow("height 230.5") << QStringList{"女", "100", "230.5", "50"} << height;
        QTest::newRow("weight 29.9") << QStringList{"女", "30", "50", "29.9"} << weight;
        QTest::newRow("weight 250.1") << QStringList{"女", "30", "230", "250.1"} << weight;
        QTest::newRow("lower bounds pass") << QStringList{"女", "1", "50", "30"} << QString();
        QTest::newRow("upper bounds pass") << QStringList{"男", "100", "230", "250"} << QString();
        QTest::newRow("age 25.7 reads 25") << QStringList{"男", "25.7", "175", "70"} << QString();
    }
    void theFirstFailedCheckAlerts()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QCOMPARE(LiaojiezijiViewController::problem(entries[0], entries[1], entries[2], entries[3]), message);
    }

    void theFormFillsInChoosesTheSexAndOpensTheResult()
    {
        metest::logIn();
        auto *form = new LiaojiezijiViewController;
        form->setTitle("自我评测");
        Stage stage(form);
        QCOMPARE(form->textFieldSex()->text(), QString("女"));
        // The expected age is a difference of years alone, current year minus 1990, with month and
        // day ignored; the clock is read here so that the expectation moves on with the years.
        QCOMPARE(form->textFieldAge()->text(), QString::number(sys::Clock::now().date().year() - 1990));
        QCOMPARE(form->textFieldHeight()->text(), QString("165.0"));

        // The sex never takes the keyboard: a sheet instead; cancelling keeps it.
        QVERIFY(!form->textFieldShouldBeginEditing(form->textFieldSex()));
        ui::ActionSheet *sheet = ui::ActionSheet::visibleActionSheets().last();
        sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
        QCOMPARE(form->textFieldSex()->text(), QString("女"));
        form->textFeildSex();
        ui::ActionSheet::visibleActionSheets().last()->pressButtonAtIndex(0);
        QCOMPARE(form->textFieldSex()->text(), QString("男"));

        form->textFieldWeight()->setText("70");
        // Submitting parses the texts: "165.0" and "70" must arrive in the result as the floats
        // 165 and 70, and the sex as switched from 女 to 男.
        form->handleButtonEvent();
        auto *result = qobject_cast<LiaojiezijiResultViewController *>(stage.top());
        QVERIFY(result);
        QCOMPARE(result->title(), QString("自我评测"));
        QCOMPARE(result->sex(), QString("男"));
        QCOMPARE(result->height(), 165.0f);
        QCOMPARE(result->weight(), 70.0f);
    }

    // Hairlines lie over the rows' bottoms: the rows keep whole-point
    // positions and "完成" sits 15 into its 70-point row.
    void rowsAndTheButtonSitOnWholePoints()
    {
        auto *form = new LiaojiezijiViewController;
        Stage stage(form);
        const QList<ui::TextField *> fields{form->textFieldSex(), form->textFieldAge(), form->textFieldHeight(),
                                            form->textFieldWeight()};
        // Each row is 44 high below a 40-point start, so the fields sit at 40, 84, 128 and 172; an
        // added hairline height would show up as a drift from row to row.
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(fields.at(i)->frame().y(), 40.0 + 44 * i);
        ui::Button *done = nullptr;
        for (ui::Button *button : form->view()->findChildren<ui::Button *>())
            if (button->currentTitle() == QString("完成"))
                done = button;
        QVERIFY(done);
        // Four rows end at 40 + 4 x 44 = 216, and 15 more gives 231. The content then ends at 216
        // + 70 = 286.
        QCOMPARE(done->frame().y(), 231.0);
        auto *scroll = form->view()->findChild<ui::ScrollView *>();
        QVERIFY(scroll);
        QCOMPARE(scroll->contentSize().height(), 40.0 + 4 * 44 + 70);
    }

    void clearingEmptiesEveryEntry()
    {
        metest::logIn();
        auto *form = new LiaojiezijiViewController;
        Stage stage(form);
        zt::shoot(&stage.window, "body_assessment_form");
        // The signed-in user had the form prefilled, so the alert about the sex proves that
        // clearing removed it; the unchanged top screen proves that no result opened.
        form->handleClearButtonClickEvent();
        form->handleButtonEvent();
        QCOMPARE(topAlert()->message(), QString("请选择性别"));
        QCOMPARE(stage.top(), form);
    }

    void editingALowRowOnAShortScreenLiftsTheForm_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<qreal>("lift");
        // The weight row ends (4 + 1) x 44 + 10 = 230 points down.
        QTest::newRow("3.5 inch") << QSizeF(320, 480) << 230 - (480 - 64 - 216.0);
        // Above the keyboard 667 - 64 - 216 = 387 points stay free, more than the 230 needed, so
        // nothing moves. On the 3.5 inch screen only 200 are left, hence a lift of 30.
        QTest::newRow("4.7 inch") << QSizeF(375, 667) << 0.0;
    }
    void editingALowRowOnAShortScreenLiftsTheForm()
    {
        QFETCH(QSizeF, screen);
        QFETCH(qreal, lift);
        sys::DeviceProfile profile;
        profile.screenSize = screen;
        sys::Device::setProfile(profile);
        auto *form = new LiaojiezijiViewController;
        Stage stage(form);
        QVERIFY(form->textFieldWeight()->becomeFirstResponder());
        QCOMPARE(form->textFieldRelativelyHeight(), 230.0);
        QCOMPARE(ui::Keyboard::instance()->frame().height(), 216.0);
        // Moving up means a negative y; giving up the keyboard must bring the form back to exactly
        // 0.
        QTRY_COMPARE(form->rootView()->frame().y(), -lift);
        QVERIFY(form->textFieldWeight()->resignFirstResponder());
        QTRY_COMPARE(form->rootView()->frame().y(), 0.0);
    }

    // The weight range agrees with a BMI of 18.5 to 23.9: at 160 cm that is 18.5 x 2.56 = 47.4 and
    // 23.9 x 2.56 = 61.2. The heart rates agree with 60% and 80% of 200 minus the age, cut to
    // whole beats: at 27, 173 x 0.6 = 103.8 shows as 103.
    void theResultShowsTheFigures_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<int>("age");
        QTest::addColumn<float>("height");
        QTest::addColumn<float>("weight");
        QTest::addColumn<QStringList>("figures"); // bmi, weight, bmr, heart; then girths when given
        QTest::newRow("woman 30, 160 cm, 50 kg")
            << "女" << 30 << 160.0f << 50.0f
            << QStringList{"19.5", "47.4 ~ 61.2 公斤", "1232 千卡", "102 ~ 136 次/分钟", "82cm", "54cm", "87cm"};
        QTest::newRow("man 25, 175 cm, 70 kg")
            << "男" << 25 << 175.0f << 70.0f
            << QStringList{"22.9", "56.7 ~ 73.2 公斤", "1629 千卡", "105 ~ 140 次/分钟"};
        QTest::newRow("heart rate truncates at 27")
            << "女" << 27 << 160.0f << 50.0f << QStringList{"19.5", "47.4 ~ 61.2 公斤", QString(), "103 ~ 138 次/分钟"};
    }
    void theResultShowsTheFigures()
    {
        QFETCH(QString, sex);
        QFETCH(int, age);
        QFETCH(float, height);
        QFETCH(float, weight);
        QFETCH(QStringList, figures);
        auto *result = new LiaojiezijiResultViewController;
        result->setSex(sex);
        result->setAge(age);
        result->setHeight(height);
        result->setWeight(weight);
        Stage stage(result);
        const QStringList names = {"bmi", "weight", "bmr", "heart", "bust", "waist", "hip"};
        // The list's length decides how far the check goes: figures[i] belongs to names[i], four
        // entries leave the girths out, and an empty entry skips its figure, as the bmr entry does
        // in the row for age 27.
        for (int i = 0; i < figures.size(); ++i) {
            if (!figures[i].isEmpty())
                QCOMPARE(result->figure(names[i]), figures[i]);
        }
        if (QTest::currentDataTag() == QByteArray("woman 30, 160 cm, 50 kg"))
            zt::shoot(&stage.window, "body_assessment_result");
    }

    void theShareIsOnePictureOfTheWholePage()
    {
        auto social = zt::FakeServices::installSocial();
        auto *result = new LiaojiezijiResultViewController;
        result->setSex("女");
        result->setAge(30);
        result->setHeight(160);
        result->setWeight(50);
        Stage stage(result);
        const qreal contentHeight = result->rootView()->frame().height();
        // Taller than the screen: part of it is scrolled out of sight.
        QVERIFY(contentHeight > Function::getScreenHeight(result));
        QCOMPARE(contentHeight, 10.0 + 180 + 90 + 165 + 135 + 205 + 10);
        result->handleRightItemClickEvent();
        QCOMPARE(social->shares.size(), 1);
        const QImage picture = social->shares[0].image;
        // The image counts pixels, so its height is divided by the pixel ratio before it is
        // compared with the page's height in points.
        QCOMPARE(picture.height() / picture.devicePixelRatio(), contentHeight);
        QCOMPARE(social->shares[0].channels, QStringList({"sina", "wxtimeline", "wxsession", "qq"}));
        QCOMPARE(social->shares[0].text, QString());
        QCOMPARE(social->wechatMessageType, 2);
        QCOMPARE(social->qqMessageType, 1);
        zt::shoot(picture, "body_assessment_share");
    }
};

ZELVARA_TEST(BodyAssessmentTest)
#include "tst_BodyAssessment.moc"
