/*
 * Loads provinces and their cities from a JSON list and serves them to a two-wheel picker, acting
 * as the picker's own data source and delegate. Construction runs init(), which fills the lists
 * and settles on a first choice before it connects the wheels to them. Turning the first wheel
 * swaps m_cities and with it the rows of the second; a turn of either wheel writes its outcome
 * into m_locate.
 */
#include "app/widgets/TSLocateView.h"

#include "app/util/Function.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

const QString TSLocateView::kProvincesPath = QStringLiteral(":/data/provinces.json");

namespace {

// A coordinate given as a number or as a text that reads as one.
double coordinate(const QJsonValue &value)
{
    if (value.isString())
        return Function::doubleValue(value.toString());
    return value.toDouble();
}

} // namespace

TSLocateView::TSLocateView(QWidget *parent) : ui::PickerView(parent)
{
    init(kProvincesPath);
}

TSLocateView::TSLocateView(const QString &listPath, QWidget *parent) : ui::PickerView(parent)
{
    init(listPath);
}

TSLocateView::~TSLocateView() = default;

QList<TSProvince> TSLocateView::loadProvinces(const QString &path)
{
    QList<TSProvince> provinces;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("province list %s cannot be read", qPrintable(path));
        return provinces;
    }
    // Text that is not JSON, or has no array at its top, gives an empty list here without the
    // warning above. An entry that is not an object still adds a province, with an empty name and
    // no cities.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &entry : list) {
        const QJsonObject object = entry.toObject();
        TSProvince province;
        province.state = object.value(QLatin1String("State")).toString();
        const QJsonArray cities = object.value(QLatin1String("Cities")).toArray();
        for (const QJsonValue &item : cities) {
            const QJsonObject cityObject = item.toObject();
            TSCity city;
            city.city = cityObject.value(QLatin1String("city")).toString();
            city.lat = coordinate(cityObject.value(QLatin1String("lat")));
            city.lon = coordinate(cityObject.value(QLatin1String("lon")));
            province.cities.append(city);
        }
        provinces.append(province);
    }
    return provinces;
}

void TSLocateView::init(const QString &listPath)
{
    setFrame(QRectF(0, 0, 320, 216));
    m_provinces = loadProvinces(listPath);
    if (!m_provinces.isEmpty()) {
        m_cities = m_provinces.first().cities;
        m_locate.setState(m_provinces.first().state);
    }
    chooseCity(m_cities.isEmpty() ? nullptr : &m_cities.first());
    setDataSource(this);
    setDelegate(this);
}

void TSLocateView::chooseCity(const TSCity *city)
{
    // A province without cities leaves the city empty rather than failing.
    m_locate.setCity(city ? city->city : QString());
    // Without a city both coordinates go back to 0, so those of the city chosen before do not
    // linger.
    m_locate.setLatitude(city ? city->lat : 0);
    m_locate.setLongitude(city ? city->lon : 0);
}

int TSLocateView::numberOfComponentsInPickerView(ui::PickerView *)
{
    return 2;
}

int TSLocateView::pickerViewNumberOfRowsInComponent(ui::PickerView *, int component)
{
    switch (component) {
    case 0:
        return int(m_provinces.size());
    case 1:
        return int(m_cities.size());
    default:
        return 0;
    }
}

QString TSLocateView::pickerViewTitleForRowForComponent(ui::PickerView *, int row, int component)
{
    if (component == 0 && row >= 0 && row < m_provinces.size())
        return m_provinces.at(row).state;
    if (component == 1 && row >= 0 && row < m_cities.size())
        return m_cities.at(row).city;
    return QString();
}

void TSLocateView::pickerViewDidSelectRowInComponent(ui::PickerView *, int row, int component)
{
    if (component == 0) {
        if (row < 0 || row >= m_provinces.size())
            return;
        const TSProvince &province = m_provinces.at(row);
        // Wheel 1 gets its row count and titles from m_cities, so the new cities must be in place
        // before it reloads. It returns to row 0 to match the first city, chosen below.
        m_cities = province.cities;
        selectRowInComponentAnimated(0, 1, false);
        reloadComponent(1);
        m_locate.setState(province.state);
        chooseCity(m_cities.isEmpty() ? nullptr : &m_cities.first());
    } else if (component == 1) {
        if (row < 0 || row >= m_cities.size())
            return;
        chooseCity(&m_cities.at(row));
    }
}
