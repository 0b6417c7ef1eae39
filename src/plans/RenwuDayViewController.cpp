/*
 * Lists the tasks of one day in a table, grouped under coloured headers, with up to three stars
 * for each result. viewDidLoad() connects the table and starts a request for m_datetime, which
 * must be set by then. The answer fills m_titleList and m_dataList side by side, one entry per
 * section, and then reloads the table. The data source methods read those two lists, so their
 * indexes have to stay in step. Before the answer both are empty and the table has no sections.
 */
#include "plans/RenwuDayViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");

// The group's enum value is the index into both lists, so their order has to follow
// TaskState::Group. The cell colours travel with the header so that a row can take them from its
// section's map.
QVariantMap groupHeader(TaskState::Group group)
{
    static const QStringList titles{QStringLiteral("重要任务"), QStringLiteral("日常任务"),
                                    QStringLiteral("自定义任务")};
    const QList<QColor> colors{Function::getColorForImportantTasks(), Function::getColorForDailyTasks(),
                               Function::getColorForCustomTasks()};
    return {{QStringLiteral("title"), titles.at(group)},
            {QStringLiteral("color"), colors.at(group)},
            {QStringLiteral("cellTitleColor"), Function::getColorForTitle1()},
            {QStringLiteral("cellOtherColor"), Function::getColorForContent1()},
            {QStringLiteral("cellWanchengColor"), Function::getColorForTaskDone()}};
}

void hairline(ui::View *parent, qreal y, qreal width)
{
    auto *line = new ui::View(QRectF(0, y, width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    parent->addSubview(line);
}

} // namespace

RenwuDayViewController::RenwuDayViewController(QObject *parent) : RootViewController(parent) { }

RenwuDayViewController::~RenwuDayViewController() = default;

void RenwuDayViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    createDataList();
}

void RenwuDayViewController::createDataList()
{
    showHud();
    TaskState::getDayWithDatetime(m_datetime, this, [this](const auto &day, const net::Error &error) {
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        // Cleared only after the error check, so a failed request leaves the lists as they were.
        m_titleList.clear();
        m_dataList.clear();
        for (int g = 0; g < TaskState::GroupCount; ++g) {
            // Empty groups get no section, so a section number is not a group number: with no
            // important tasks, section 0 holds the daily ones.
            if (day->at(g).isEmpty())
                continue;
            m_titleList << groupHeader(TaskState::Group(g));
            m_dataList << day->at(g);
        }
        m_tableView->reloadData();
    });
}

int RenwuDayViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(m_titleList.size());
}

int RenwuDayViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    // value() gives an empty list for a section out of range, which counts as 0 rows.
    return int(m_dataList.value(section).size());
}

qreal RenwuDayViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

qreal RenwuDayViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

QWidget *RenwuDayViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const QVariantMap header = m_titleList.value(section);
    const QColor color = header.value(QStringLiteral("color")).value<QColor>();
    const qreal width = Function::getScreenWidth();
    auto *view = new ui::View(QRectF(0, 0, width, kHeaderHeight));
    view->setBackgroundColor(Function::getColorForRootBg());
    // A 14 point square with radius 7 is a circle; (36 - 14) / 2 = 11 centres it in the header. It
    // ends at x 23, 5 points before the title.
    auto *dot = new ui::View(QRectF(9, (kHeaderHeight - 14) / 2, 14, 14));
    dot->setBackgroundColor(Qt::white);
    dot->setCornerRadius(7);
    dot->setBorderWidth(2);
    dot->setBorderColor(color);
    view->addSubview(dot);
    auto *title = new ui::Label(QRectF(28, 0, 200, kHeaderHeight));
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setTextColor(color);
    title->setText(header.value(QStringLiteral("title")).toString());
    view->addSubview(title);
    hairline(view, 0, width);
    hairline(view, kHeaderHeight - ui::View::hairline(), width);
    return view;
}

// A new cell gets only its fixed looks here. Whatever depends on the task is set in
// cellContentWithIndexPath(), which runs for new and recycled cells alike.
ui::TableViewCell *RenwuDayViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                          const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
    }
    cell->setTag(indexPath.row);
    cellContentWithIndexPath(indexPath, cell);
    return cell;
}

// Finds the parts of the cell by tag and sets their frames, colours and texts again on each call,
// because a recycled cell still carries the values of another task. A new part that depends on the
// task has to be reset here as well.
void RenwuDayViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    const TaskState *held = rowAt(m_dataList, indexPath.section, indexPath.row);
    // Covers a path that fits neither list; the direct at() calls below rely on this check.
    if (!held || indexPath.section >= m_titleList.size())
        return;
    const TaskState &task = *held;
    const QVariantMap header = m_titleList.at(indexPath.section);
    // One star is enough to count as done, and the title and summary are then greyed.
    const bool done = task.rank() >= 1;
    const QColor greyed = header.value(QStringLiteral("cellWanchengColor")).value<QColor>();
    const qreal width = Function::getScreenWidth();
    ui::View *card = Function::viewFindWithView(cell->contentView(), CardTag);
    card->setFrame(QRectF(0, 0, width, kRowHeight));
    card->setBackgroundColor(Qt::white);

    ui::ImageView *picture = Function::imageViewFindWithView(card, PictureTag);
    // (70 - 46) / 2 = 12, so the picture has the same margin above, below and on the left. Radius
    // 23 with clipping makes it round.
    picture->setFrame(QRectF(12, (kRowHeight - 46) / 2, 46, 46));
    picture->setCornerRadius(23);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    // Drops the picture a recycled cell had for its previous task before the new one is requested.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, task.image());

    ui::Label *title = Function::labelFindWithView(card, TitleTag);
    title->setFrame(QRectF(64, 16, 200, 20));
    title->setFont(ui::Font::boldSystemFontOfSize(16));
    title->setTextColor(done ? greyed : header.value(QStringLiteral("cellTitleColor")).value<QColor>());
    title->setText(task.title());
    ui::Label *summary = Function::labelFindWithView(card, SummaryTag);
    // Starts right under the title, which ends at 16 + 20 = 36. The width leaves 64 points on the
    // left and 12 on the right.
    summary->setFrame(QRectF(64, 36, width - 76, 18));
    summary->setFont(ui::Font::systemFontOfSize(13));
    summary->setNumberOfLines(1);
    summary->setTextColor(done ? greyed : header.value(QStringLiteral("cellOtherColor")).value<QColor>());
    summary->setText(task.summary());

    const ui::Image lit = ui::Image::named(QStringLiteral("renwu_xing"));
    const ui::Image unlit = ui::Image::named(QStringLiteral("renwu_xinghui"));
    const QSizeF star = lit.size();
    ui::View *stars = Function::viewFindWithView(card, StarsTag);
    // Three stars and two gaps of 3 points make the 6 added to the width. Stars 20 points wide
    // would need 66, ending 10 points from the right edge.
    stars->setFrame(QRectF(width - 10 - (3 * star.width() + 6), 18, 3 * star.width() + 6, star.height()));
    stars->setHidden(task.rank() == 0);
    for (int i = 0; i < 3; ++i) {
        // Star1Tag + i needs the three star tags to stay consecutive in the enum.
        ui::ImageView *s = Function::imageViewFindWithView(stars, Star1Tag + i);
        s->setFrame(QRectF(QPointF(i * (star.width() + 3), 0), star));
        // Rank 2 lights positions 0 and 1 and leaves position 2 unlit.
        s->setImage(i < task.rank() ? lit : unlit);
    }
    ui::View *line = Function::viewFindWithView(card, LineTag);
    line->setFrame(QRectF(0, kRowHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    // The last row of a section has no line of its own, as the header of a following section
    // begins with one.
    line->setHidden(indexPath.row == m_dataList.at(indexPath.section).size() - 1);
}

// A tap opens nothing; the row is just deselected.
void RenwuDayViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}
