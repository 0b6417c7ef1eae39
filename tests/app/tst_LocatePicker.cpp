// The province and city picker over the app's list: the first choice, the
// city wheel following the province wheel, the choice read back, taps on
// the wheels, and lists with text coordinates or missing parts.
#include "TestRegistry.h"
#include "Shots.h"

#include "app/widgets/TSLocateView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The resource read independently of the picker, to compare with.
QJsonArray resourceList()
{
    QFile file(TSLocateView::kProvincesPath);
    // A list that cannot be opened or parsed comes back empty, and the checks on its size or on a
    // province's row then fail.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Gives -1 for a name that is not in the list; the caller's check on the row catches it.
int provinceRow(const QJsonArray &list, const QString &state)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i)[QLatin1String("State")].toString() == state)
            return i;
    return -1;
}

// Asks the picker for its titles through the same call the wheel uses, so what is compared is what
// would be shown.
QStringList cityTitles(TSLocateView &picker)
{
    QStringList titles;
    for (int row = 0; row < picker.numberOfRowsInComponent(1); ++row)
        titles << picker.pickerViewTitleForRowForComponent(&picker, row, 1);
    return titles;
}

} // namespace

// Most tests take their expected values from the app's own list, so a changed city or coordinate
// does not break them. The last one writes a small list with gaps that the real one need not have.
class TestLocatePicker : public QObject
{
    Q_OBJECT
private slots:
    // Switched off once for all tests here, so a turned wheel need not be waited for through an
    // animation.
    void initTestCase() { ui::Animation::setEnabled(false); }

    void startsWithTheFirstProvinceAndCity()
    {
        const QJsonArray list = resourceList();
        // The number of provinces is the one fixed value; a list of another length needs it
        // changed here and below.
        QCOMPARE(list.size(), 34);
        TSLocateView picker;
        QCOMPARE(picker.numberOfComponents(), 2);
        QCOMPARE(picker.numberOfRowsInComponent(0), 34);
        QCOMPARE(picker.provinces().size(), 34);

        const QJsonObject first = list.first().toObject();
        const QJsonObject firstCity = first["Cities"].toArray().first().toObject();
        QCOMPARE(picker.numberOfRowsInComponent(1), first["Cities"].toArray().size());
        const TSLocation *locate = picker.locate();
        QCOMPARE(locate->state(), first["State"].toString());
        QCOMPARE(locate->city(), firstCity["city"].toString());
        QCOMPARE(locate->latitude(), firstCity["lat"].toDouble());
        QCOMPARE(locate->longitude(), firstCity["lon"].toDouble());
        // The list supplies only state, city and coordinates, so the rest of the record stays
        // empty.
        QVERIFY(locate->country().isEmpty() && locate->district().isEmpty() && locate->street().isEmpty());
        QCOMPARE(picker.selectedRowInComponent(0), 0);
        QCOMPARE(picker.selectedRowInComponent(1), 0);

        // Titles: province names on wheel 0, cities on wheel 1, none elsewhere.
        QCOMPARE(picker.pickerViewTitleForRowForComponent(&picker, 0, 0), first["State"].toString());
        QCOMPARE(picker.pickerViewTitleForRowForComponent(&picker, 0, 1), firstCity["city"].toString());
        // The picker has wheels 0 and 1. A wheel or row beyond them gives an empty title or no
        // rows instead of reading past the list.
        QCOMPARE(picker.pickerViewTitleForRowForComponent(&picker, 0, 2), QString());
        QCOMPARE(picker.pickerViewTitleForRowForComponent(&picker, 99, 0), QString());
        QCOMPARE(picker.pickerViewNumberOfRowsInComponent(&picker, 2), 0);
    }

    void cityWheelFollowsTheProvince_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("cityRow");
        QTest::newRow("a municipality") << QStringLiteral("天津市") << 3;
        QTest::newRow("a province") << QStringLiteral("河北省") << 1;
        // An empty name stands for the last row, whatever it is called. Its city row is 0, as
        // nothing here says how many cities it has.
        QTest::newRow("the last entry") << QString() << 0;
    }
    void cityWheelFollowsTheProvince()
    {
        QFETCH(QString, state);
        QFETCH(int, cityRow);
        const QJsonArray list = resourceList();
        // With 34 provinces the last row is 33.
        const int row = state.isEmpty() ? int(list.size()) - 1 : provinceRow(list, state);
        // Row 0 is already chosen in a new picker, so choosing it would not show that the city
        // wheel follows; -1 means the name was not found.
        QVERIFY(row > 0);
        const QJsonObject province = list.at(row).toObject();
        const QJsonArray cities = province["Cities"].toArray();

        TSLocateView picker;
        // Kept from before any choice, so that the later checks also show that this very record is
        // filled in.
        TSLocation *locate = picker.locate();
        // The city wheel was turned first; a new province puts it back.
        picker.selectRowInComponentAnimated(2, 1, false);
        // Selecting a row by code and telling the picker about it are two calls. The test makes
        // both, the wheel first, as it would stand when a user lets go.
        picker.pickerViewDidSelectRowInComponent(&picker, 2, 1);

        picker.selectRowInComponentAnimated(row, 0, false);
        picker.pickerViewDidSelectRowInComponent(&picker, row, 0);
        QCOMPARE(picker.numberOfRowsInComponent(1), cities.size());
        // Without going back to 0, the wheel would stay on row 2 of the old province's cities
        // while the record holds the first city of the new one.
        QCOMPARE(picker.selectedRowInComponent(1), 0);
        QStringList expected;
        for (const QJsonValue &city : cities)
            expected << city["city"].toString();
        QCOMPARE(cityTitles(picker), expected);
        QCOMPARE(locate->state(), province["State"].toString());
        QCOMPARE(locate->city(), expected.first());
        QCOMPARE(locate->latitude(), cities.first()["lat"].toDouble());

        // Then a city: the same record is updated in place.
        picker.selectRowInComponentAnimated(cityRow, 1, false);
        picker.pickerViewDidSelectRowInComponent(&picker, cityRow, 1);
        // Compares pointers: a screen that holds the record sees the new city without asking
        // again.
        QCOMPARE(picker.locate(), locate);
        QCOMPARE(locate->state(), province["State"].toString());
        QCOMPARE(locate->city(), expected.at(cityRow));
        QCOMPARE(locate->latitude(), cities.at(cityRow)["lat"].toDouble());
        QCOMPARE(locate->longitude(), cities.at(cityRow)["lon"].toDouble());

        // A row off the list or another wheel changes nothing.
        picker.pickerViewDidSelectRowInComponent(&picker, 999, 1);
        picker.pickerViewDidSelectRowInComponent(&picker, 0, 2);
        QCOMPARE(locate->city(), expected.at(cityRow));
    }

    void tapsOnTheWheelsChooseAndTheCityWheelFollows()
    {
        const QJsonArray list = resourceList();
        ui::View sheet(QRectF(0, 0, 320, 216));
        sheet.setBackgroundColor(Qt::white);
        auto *picker = new TSLocateView;
        picker->setBackgroundColor(Qt::transparent);
        sheet.addSubview(picker);
        // The clicks below go to the native window, which exists only once the sheet is shown.
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet, zt::waitMs()));

        // A tap one row below the centre of the province wheel picks the next one.
        const QRectF provinceColumn = picker->rectForComponent(0);
        const qreal rowHeight = picker->rowHeightForComponent(0);
        // The sheet is 216 high, so its middle, where the chosen row lies, is at 108. One row
        // height further down is the next row.
        const QPoint below(int(provinceColumn.center().x()), int(108 + rowHeight));
        QTest::mouseClick(sheet.windowHandle(), Qt::LeftButton, Qt::NoModifier, below);
        // The choice may come some time after the click, so the wheel and then the record are
        // waited for.
        QTRY_COMPARE(picker->selectedRowInComponent(0), 1);
        QTRY_COMPARE(picker->locate()->state(), list.at(1)["State"].toString());
        QCOMPARE(picker->numberOfRowsInComponent(1), list.at(1)["Cities"].toArray().size());
        QCOMPARE(picker->locate()->city(), list.at(1)["Cities"][0]["city"].toString());

        // Two rows below on the city wheel.
        const QRectF cityColumn = picker->rectForComponent(1);
        // The city wheel has just gone back to row 0, so two rows below the middle is row 2. The
        // row height of the province wheel is used for both.
        QTest::mouseClick(sheet.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(cityColumn.center().x()), int(108 + 2 * rowHeight)));
        QTRY_COMPARE(picker->selectedRowInComponent(1), 2);
        QCOMPARE(picker->locate()->city(), list.at(1)["Cities"][2]["city"].toString());
        // What a sign-up screen writes when the user confirms.
        QCOMPARE(QStringLiteral("%1-%2").arg(picker->locate()->state(), picker->locate()->city()),
                 list.at(1)["State"].toString() + "-" + list.at(1)["Cities"][2]["city"].toString());
        zt::shoot(&sheet, QStringLiteral("locate_picker"));
    }

    void readsTextCoordinatesAndSurvivesGapsInTheList()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("areas.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"([
            {"State": "甲省", "Cities": [{"city": "一市", "lat": "30.25", "lon": "120.5度"},
                                         {"city": "二市", "lat": 31, "lon": 121}]},
            {"State": "空省", "Cities": []},
            {"State": "乙省"}
        ])");
        // Closed before the picker opens the same path, so that all the text is in the file and
        // none still in the buffer.
        file.close();

        TSLocateView picker(path);
        // Provinces with an empty or absent city list still count as rows.
        QCOMPARE(picker.provinces().size(), 3);
        QCOMPARE(picker.locate()->latitude(), 30.25);
        QCOMPARE(picker.locate()->longitude(), 120.5); // read from the front, as a phone reads it

        // A province without cities leaves the city empty instead of failing.
        picker.pickerViewDidSelectRowInComponent(&picker, 1, 0);
        QCOMPARE(picker.locate()->state(), QStringLiteral("空省"));
        QCOMPARE(picker.locate()->city(), QString());
        // The coordinates go back to 0 with the city; keeping 30.25 would give 空省 the place of a
        // city in another province.
        QCOMPARE(picker.locate()->latitude(), 0.0);
        QCOMPARE(picker.numberOfRowsInComponent(1), 0);
        // Row 0 is off the list when the wheel has no rows, so even the first row must be checked
        // against the length.
        picker.pickerViewDidSelectRowInComponent(&picker, 0, 1);
        QCOMPARE(picker.locate()->city(), QString());

        // An absent Cities key behaves like the empty list before it.
        picker.pickerViewDidSelectRowInComponent(&picker, 2, 0);
        QCOMPARE(picker.locate()->state(), QStringLiteral("乙省"));
        QCOMPARE(picker.numberOfRowsInComponent(1), 0);

        // No list at all: empty wheels and an empty choice.
        TSLocateView missing(dir.filePath("none.json"));
        // The file was never written. The picker is still built, and a choice on its empty wheel
        // changes nothing.
        QCOMPARE(missing.numberOfRowsInComponent(0), 0);
        QCOMPARE(missing.locate()->state(), QString());
        missing.pickerViewDidSelectRowInComponent(&missing, 0, 0);
        QCOMPARE(missing.locate()->city(), QString());
    }
};
ZELVARA_TEST(TestLocatePicker)

#include "tst_LocatePicker.moc"
