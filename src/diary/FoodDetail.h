// The food detail reply, held whole as the server sent it, with typed reads
// of what the detail page and the food editors show: the food's header, its
// nutrients per 100 g, its text sections, its serving units and whether it
// is a favourite.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class FoodDetail
{
public:
    struct Unit
    {
        QString title;  // "Title"
        int weight = 0; // "Weight", grams in one serving
    };
    struct Section
    {
        QString key;   // the key under "Food"
        QString title; // the heading shown
    };

    // The seven text sections, in the order the page shows them.
    static const QList<Section> &sections();

    static FoodDetail initWithAttributes(const QJsonObject &content);

    const QJsonObject &data() const { return m_data; }

    QString title() const;       // "Food"."Title"
    QString bigImage() const;    // "Food"."BigImage"
    int heat() const;            // "Food"."Heat", fraction dropped
    int shoushengzhishu() const; // "Food"."瘦身指数"
    // "Food"."Nutrients".<key> ("DBZ", "ZF", "TSHHW", "QWS") in grams.
    float nutrient(const QString &key) const;
    // Whether a section is shown: all but a value of the empty text.
    bool showsSection(const QString &key) const;
    QString sectionText(const QString &key) const;
    QList<Unit> foodUnits() const; // "FoodUnits"
    bool isFav() const;            // "IsFav"

    // Kilojoules of the energy, at 4.184 kJ per kcal.
    static double kilojoulesForHeat(int kcal);

private:
    QJsonObject food() const;

    QJsonObject m_data;
};
