// The province and city list the area picker reads from the app's resources.
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

// The list is loaded once in initTestCase() and only read after that, so these cases do not depend
// on each other's order.
class ProvinceDataTest : public QObject
{
    Q_OBJECT

    QJsonArray provinces;

    // The name must match in full, "北京市" and not "北京". An unknown province gives an empty array,
    // in which hasCity() finds nothing, so a misspelt name fails the test.
    QJsonArray citiesOf(const QString &state) const
    {
        for (const QJsonValue &p : provinces)
            if (p.toObject().value("State").toString() == state)
                return p.toObject().value("Cities").toArray();
        return {};
    }

    static bool hasCity(const QJsonArray &cities, const QString &name)
    {
        for (const QJsonValue &c : cities)
            if (c.toObject().value("city").toString() == name)
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(":/data/provinces.json"));
        QVERIFY2(file.open(QIODevice::ReadOnly), "resource :/data/provinces.json is not compiled in");
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        // A parse error leaves a null document, which is no array either, so this one check covers
        // broken JSON too.
        QVERIFY2(doc.isArray(), qPrintable(error.errorString()));
        provinces = doc.array();
    }

    void everyProvincialDivisionIsThereOnce()
    {
        QCOMPARE(provinces.size(), 34);
        QSet<QString> states;
        for (const QJsonValue &p : provinces)
            states.insert(p.toObject().value("State").toString());
        // With 34 entries and 34 different names no name can occur twice; one repeated province
        // would leave 33 in the set.
        QCOMPARE(states.size(), 34);
        // Samples of each kind of division, by full official name: municipalities, provinces,
        // autonomous regions and special administrative regions.
        for (const char *name :
             {"北京市", "天津市", "上海市", "重庆市", "河北省", "广东省", "内蒙古自治区", "广西壮族自治区",
              "西藏自治区", "宁夏回族自治区", "新疆维吾尔自治区", "香港特别行政区", "澳门特别行政区", "台湾省"})
            QVERIFY2(states.contains(QString::fromUtf8(name)), name);
    }

    // The picker shows "State" and "city" and reads "lat"/"lon" as doubles;
    // every province needs a first city for the city wheel to start on.
    void everyCityHasANameAndAPlaceInChina()
    {
        for (const QJsonValue &p : provinces) {
            const QString state = p.toObject().value("State").toString();
            const QJsonArray cities = p.toObject().value("Cities").toArray();
            QVERIFY2(!cities.isEmpty(), qPrintable(state));
            // Started anew for each province: a name must be unique within its own list, but may
            // appear in another's.
            QSet<QString> seen;
            for (const QJsonValue &c : cities) {
                const QJsonObject city = c.toObject();
                const QString name = city.value("city").toString();
                QVERIFY2(!name.isEmpty(), qPrintable(state));
                QVERIFY2(!seen.contains(name), qPrintable(state + " " + name));
                seen.insert(name);
                QVERIFY2(city.value("lat").isDouble() && city.value("lon").isDouble(), qPrintable(name));
                const double lat = city.value("lat").toDouble();
                const double lon = city.value("lon").toDouble();
                // A rough box around the country, wide enough for its edges. It also catches
                // swapped coordinates: Beijing lies near 39.9, 116.4, and 116.4 as a latitude is
                // far above 54.
                QVERIFY2(lat > 15 && lat < 54 && lon > 73 && lon < 136, qPrintable(name));
            }
        }
    }

    // For these divisions "Cities" holds districts, so the picker's second wheel has something to
    // choose from there as well.
    void municipalitiesListTheirDistricts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("district");
        QTest::newRow("北京") << "北京市"
                              << "海淀区";
        QTest::newRow("天津") << "天津市"
                              << "滨海新区";
        QTest::newRow("上海") << "上海市"
                              << "浦东新区";
        QTest::newRow("重庆") << "重庆市"
                              << "渝中区";
        QTest::newRow("香港") << "香港特别行政区"
                              << "油尖旺区";
    }

    void municipalitiesListTheirDistricts()
    {
        QFETCH(QString, state);
        QFETCH(QString, district);
        QVERIFY(hasCity(citiesOf(state), district));
    }

    // The devserver's sample users live in these areas; the profile editor
    // must find them in the picker.
    void devServerAreasArePickable()
    {
        QVERIFY(hasCity(citiesOf("广东省"), "深圳市"));
        QVERIFY(hasCity(citiesOf("浙江省"), "杭州市"));
        QVERIFY(hasCity(citiesOf("四川省"), "成都市"));
    }
};

ZELVARA_TEST(ProvinceDataTest)

#include "tst_ProvinceData.moc"
