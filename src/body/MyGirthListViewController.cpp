/*
 * Shows dated girth records in a seven-column table and connects it to the form that edits or adds
 * one. BodyHistoryList holds the pages and calls back here to load a page, fill a cell, make the
 * header and open a tapped row. An edited record comes back through writeBack and reloadThePage,
 * which work on the list already held; reloadTheData starts the loading again. Header and cells
 * share columnWidth, which keeps them aligned.
 */
#include "body/MyGirthListViewController.h"

#include "body/RecordWeiduViewController.h"

#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Label.h"

namespace {

// The history's columns after the date, in the order they are shown.
const Weidu::Girth kColumns[]
    = {Weidu::Xiongwei, Weidu::Yaowei, Weidu::Tunwei, Weidu::Datuiwei, Weidu::Xiaotuiwei, Weidu::Shoubiwei};

// The date takes one of the seven equal columns: a screen 350 points wide gives 50 to each.
qreal columnWidth()
{
    return Function::getScreenWidth() / MyGirthListViewController::kColumnCount;
}

ui::View *header()
{
    const qreal m = columnWidth();
    QList<qreal> xs;
    for (int i = 0; i < MyGirthListViewController::kColumnCount; ++i)
        xs << i * m;
    // These titles must follow the order of kColumns after the date, as nothing else links a
    // heading to its values.
    return bodyhistory::headerView({QStringLiteral("日期"), QStringLiteral("胸围"), QStringLiteral("腰围"),
                                    QStringLiteral("臀围"), QStringLiteral("大腿围"), QStringLiteral("小腿围"),
                                    QStringLiteral("手臂围")},
                                   xs, m, 14, false);
}

void setColumn(ui::View *band, int tag, int column, const QString &text, const QColor &color)
{
    const qreal m = columnWidth();
    // The label is looked up by tag within the band, and all its properties are set on every call,
    // so a reused cell keeps nothing from the row it showed before.
    ui::Label *label = Function::labelFindWithView(band, tag);
    label->setFrame(QRectF(column * m, 0, m, bodyhistory::kCellHeight));
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
}

QString girthText(float cm)
{
    char buffer[32];
    // One decimal is always written: 88 becomes "88.0", and a girth of 0 shows as "0.0", not as a
    // blank. snprintf keeps within the buffer and ends the text.
    std::snprintf(buffer, sizeof buffer, "%.1f", double(cm));
    return QString::fromLatin1(buffer);
}

} // namespace

MyGirthListViewController::MyGirthListViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this,
          [this](int page, PagedList<Weidu>::PageBlock block) { Weidu::getListWithPage(page, this, std::move(block)); },
          [this](ui::TableView *table, const Weidu &item, const ui::IndexPath &indexPath) {
              return cellFor(table, item, indexPath);
          },
          header)
{
    // Taps go to openItem with the record itself, so the row number is needed only for the
    // deselection.
    m_list.setSelection([this](const Weidu &item, const ui::IndexPath &indexPath) { openItem(item, indexPath); });
}

MyGirthListViewController::~MyGirthListViewController() = default;

void MyGirthListViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(
        navigationItem(), RecordWeiduViewController::kTitle, Qt::white, 14, CustomBarItem::ItemTypeRight);
    item->setOffset(5);
    item->addTarget(this, [this] { handleRightItemClickEvent(); });

    auto *table = addScreenTable(true);
    // The table is attached before the first load, so the list has somewhere to show the page when
    // it arrives.
    m_list.attach(table);
    m_list.reloadData();
}

bool MyGirthListViewController::reloadThePage(bool flag)
{
    // Only the table is redrawn, from records in memory; m_list.reloadData() in reloadTheData is
    // the call that fetches. The table is null before viewDidLoad.
    if (flag && tableView())
        tableView()->reloadData();
    return true;
}

bool MyGirthListViewController::reloadTheData(bool flag)
{
    if (flag)
        m_list.reloadData();
    return true;
}

void MyGirthListViewController::handleRightItemClickEvent()
{
    // The form gets neither a record nor a write-back: a new day has no row to replace, so it can
    // appear only through a reload.
    auto *form = new RecordWeiduViewController;
    form->setDelegateReload(this);
    pushScreen(form, RecordWeiduViewController::kTitle);
}

void MyGirthListViewController::openItem(const Weidu &item, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *form = new RecordWeiduViewController;
    form->setWeidu(item);
    // The write-back changes the held record, and the delegate set next lets the form ask for a
    // redraw; without the write-back, a redraw would show the old girths.
    form->setWriteBack([this](const Weidu &saved) { writeBack(saved); });
    form->setDelegateReload(this);
    pushScreen(form, item.dateTextWithFormat(QStringLiteral("yyyy-MM-dd")));
}

// The saved record goes back to the row of its day; a list reloaded in the
// meantime may no longer hold that day, and then nothing is changed.
void MyGirthListViewController::writeBack(const Weidu &saved)
{
    // The day's datetime is the key, not the row index, which may point to another record after a
    // reload. Only the first match is replaced.
    m_list.replaceFirst([&saved](const Weidu &held) { return held.datetime() == saved.datetime(); }, saved);
}

ui::TableViewCell *MyGirthListViewController::cellFor(ui::TableView *table, const Weidu &item,
                                                      const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = nullptr;
    // The band holds the row's labels, while the cell itself, which the table needs back, comes
    // through the last argument.
    ui::View *band = bodyhistory::bandOfCell(table, indexPath, TopLineTag, &cell);
    setColumn(band, DateTag, 0, item.dateTextWithFormat(QStringLiteral("MM-dd")), Function::getColorForContent3());
    // Column 0 is the date, hence i + 1. The first girth has tag 12 in column 1, the sixth tag 17
    // in column 6; one more would collide with TopLineTag, 18. kColumns needs an entry for each i.
    for (int i = 0; i < Weidu::kGirthCount; ++i)
        setColumn(band, FirstGirthTag + i, i + 1, girthText(item.girth(kColumns[i])), Function::getColorForTitle1());
    return cell;
}
