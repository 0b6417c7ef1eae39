/*
 * Offers two rows, the weight list and the weight curve, and pushes the screen whose row title
 * comes back through openRowWithTitle. The rows carry no other key, so a constant changed in only
 * one of the two methods would leave a row that opens nothing.
 */
#include "body/MyWeightViewController.h"

#include "body/MyWeightGraphViewController.h"
#include "body/MyWeightListViewController.h"
#include "body/RenwuRecordWeightViewController.h"

MyWeightViewController::MyWeightViewController(QObject *parent) : BodyMenuViewController(parent) { }

MyWeightViewController::~MyWeightViewController() = default;

void MyWeightViewController::viewDidLoad()
{
    BodyMenuViewController::viewDidLoad();
    installRightItem(RenwuRecordWeightViewController::kTitle, [this] { handleRightItemClickEvent(); });
}

QList<BodyMenuViewController::Row> MyWeightViewController::createDataList() const
{
    return {{}, {kListRow, QStringLiteral("my_index_icon10")}, {}, {kGraphRow, QStringLiteral("my_index_icon11")}, {}};
}

void MyWeightViewController::handleRightItemClickEvent()
{
    // With no default day set, the form starts on today and on the weight held in the user state.
    pushScreen(new RenwuRecordWeightViewController, RenwuRecordWeightViewController::kTitle);
}

void MyWeightViewController::openRowWithTitle(const QString &title)
{
    if (title == kListRow)
        pushScreen(new MyWeightListViewController, MyWeightListViewController::kTitle);
    else if (title == kGraphRow)
        pushScreen(new MyWeightGraphViewController, MyWeightGraphViewController::kTitle);
}
