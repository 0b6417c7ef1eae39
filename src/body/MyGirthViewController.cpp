/*
 * Builds the girth menu from three titled rows set between empty ones, then pushes the screen that
 * belongs to the title handed back. That title is the only link between the two steps, so both
 * must use the same row constants. The bar item goes its own way and opens the girth form.
 */
#include "body/MyGirthViewController.h"

#include "body/MyGirthListViewController.h"
#include "body/MySanweiViewController.h"
#include "body/MyTuiweiViewController.h"
#include "body/RecordWeiduViewController.h"

MyGirthViewController::MyGirthViewController(QObject *parent) : BodyMenuViewController(parent) { }

MyGirthViewController::~MyGirthViewController() = default;

void MyGirthViewController::viewDidLoad()
{
    BodyMenuViewController::viewDidLoad();
    installRightItem(RecordWeiduViewController::kTitle, [this] { handleRightItemClickEvent(); });
}

QList<BodyMenuViewController::Row> MyGirthViewController::createDataList() const
{
    return {{}, {kListRow, QStringLiteral("my_index_icon3")},   {}, {kSanweiRow, QStringLiteral("my_index_icon8")},
            {}, {kTuiweiRow, QStringLiteral("my_index_icon9")}, {}};
}

void MyGirthViewController::handleRightItemClickEvent()
{
    // With no record set, the form starts with empty fields and saves under today's date.
    pushScreen(new RecordWeiduViewController, RecordWeiduViewController::kTitle);
}

void MyGirthViewController::openRowWithTitle(const QString &title)
{
    if (title == kListRow)
        pushScreen(new MyGirthListViewController, MyGirthListViewController::kTitle);
    else if (title == kSanweiRow)
        pushScreen(new MySanweiViewController, MySanweiViewController::kTitle);
    else if (title == kTuiweiRow)
        pushScreen(new MyTuiweiViewController, MyTuiweiViewController::kTitle);
}
