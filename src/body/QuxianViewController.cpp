/*
 * Lists five charts as titled rows between empty ones and pushes the chart whose title is handed
 * to openRowWithTitle. Weight and girth charts come from the body screens, food and sport from the
 * diary ones. A new chart needs a row constant, an entry in createDataList and a branch in
 * openRowWithTitle; with the branch left out, its row would open nothing.
 */
#include "body/QuxianViewController.h"

#include "body/MySanweiViewController.h"
#include "body/MyTuiweiViewController.h"
#include "body/MyWeightGraphViewController.h"

#include "diary/FoodChartViewController.h"
#include "diary/SportChartViewController.h"

QuxianViewController::QuxianViewController(QObject *parent) : BodyMenuViewController(parent) { }

QuxianViewController::~QuxianViewController() = default;

QList<BodyMenuViewController::Row> QuxianViewController::createDataList() const
{
    return {{}, {kWeightRow, QStringLiteral("my_index_icon11")}, {}, {kFoodRow, QStringLiteral("cal_icon_2")},
            {}, {kSportRow, QStringLiteral("cal_icon_5")},       {}, {kSanweiRow, QStringLiteral("my_index_icon8")},
            {}, {kTuiweiRow, QStringLiteral("my_index_icon9")},  {}};
}

void QuxianViewController::openRowWithTitle(const QString &title)
{
    if (title == kWeightRow)
        pushScreen(new MyWeightGraphViewController, MyWeightGraphViewController::kTitle);
    else if (title == kFoodRow)
        pushScreen(new FoodChartViewController, FoodChartViewController::kTitle);
    else if (title == kSportRow)
        pushScreen(new SportChartViewController, SportChartViewController::kTitle);
    else if (title == kSanweiRow)
        pushScreen(new MySanweiViewController, MySanweiViewController::kTitle);
    else if (title == kTuiweiRow) // the chart's own title, not the row's
        pushScreen(new MyTuiweiViewController, MyTuiweiViewController::kTitle);
}
