// The province and city picker: two wheels filled from the list that ships
// with the app, the city wheel following the chosen province. Registration,
// the social sign-up and the profile editor lay it on a sheet of their own
// and read the choice from locate() when the user confirms.
#pragma once

#include "platform/ui/PickerView.h"

#include <QList>
#include <QString>

// A place: the picker fills state (the province), city and the city's
// coordinates; the other fields stay empty.
class TSLocation
{
public:
    QString country() const { return m_country; }
    void setCountry(const QString &country) { m_country = country; }
    QString state() const { return m_state; }
    void setState(const QString &state) { m_state = state; }
    QString city() const { return m_city; }
    void setCity(const QString &city) { m_city = city; }
    QString district() const { return m_district; }
    void setDistrict(const QString &district) { m_district = district; }
    QString street() const { return m_street; }
    void setStreet(const QString &street) { m_street = street; }
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude) { m_latitude = latitude; }
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude) { m_longitude = longitude; }

private:
    QString m_country;
    QString m_state;
    QString m_city;
    QString m_district;
    QString m_street;
    double m_latitude = 0;
    double m_longitude = 0;
};

// One entry of the list of provinces and cities.
struct TSCity
{
    QString city;
    double lat = 0;
    double lon = 0;
};

struct TSProvince
{
    QString state;
    QList<TSCity> cities;
};

class TSLocateView : public ui::PickerView,
                     public ui::PickerViewDataSource,
                     public ui::PickerViewDelegate
{
    Q_OBJECT
public:
    // The list of the app's resources, first province and city chosen.
    explicit TSLocateView(QWidget *parent = nullptr);
    // The same over another list (a file of the same form).
    explicit TSLocateView(const QString &listPath, QWidget *parent = nullptr);
    ~TSLocateView() override;

    // The resource the picker reads.
    static const QString kProvincesPath;
    // Reads a list of provinces: [{"State", "Cities": [{"city", "lat",
    // "lon"}]}], coordinates as numbers or numeric texts. An unreadable
    // file gives an empty list.
    static QList<TSProvince> loadProvinces(const QString &path = kProvincesPath);

    const QList<TSProvince> &provinces() const { return m_provinces; }
    // The cities of the province chosen.
    const QList<TSCity> &cities() const { return m_cities; }
    // The choice, updated in place on every selection.
    TSLocation *locate() { return &m_locate; }
    const TSLocation *locate() const { return &m_locate; }

    // Wheel 0 the provinces, wheel 1 the cities of the one chosen.
    int numberOfComponentsInPickerView(ui::PickerView *pickerView) override;
    int pickerViewNumberOfRowsInComponent(ui::PickerView *pickerView, int component) override;
    QString pickerViewTitleForRowForComponent(ui::PickerView *pickerView, int row, int component) override;
    void pickerViewDidSelectRowInComponent(ui::PickerView *pickerView, int row, int component) override;

private:
    void init(const QString &listPath);
    void chooseCity(const TSCity *city);

    QList<TSProvince> m_provinces;
    QList<TSCity> m_cities;
    TSLocation m_locate;
};
