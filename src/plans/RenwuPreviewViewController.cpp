/*
 * Loads the preview of one method and shows its days as table sections with their tasks as rows.
 * viewDidLoad sends the request with m_fitnessWayId, so the id has to be set before the view
 * loads. The answer goes into m_taskPreview, and only then does creagePageContent build the fixed
 * header and the table, whose callbacks read everything from that one value. A tapped row opens
 * the detail page for the task's id.
 */
#include "plans/RenwuPreviewViewController.h"

#include "plans/RenwuDetailViewController.h"
#include "plans/RenwuPageParts.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");

// Finds the panel's label by tag and sets its place and look; the text is left to the caller, who
// chains setText. Tags must differ within a panel, or two texts would share one label.
ui::Label *label(QWidget *parent, int tag, const QRectF &frame, qreal size, const QColor &color)
{
    ui::Label *l = Function::labelFindWithView(parent, tag);
    l->setFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

} // namespace

RenwuPreviewViewController::RenwuPreviewViewController(QObject *parent) : RootViewController(parent) { }

RenwuPreviewViewController::~RenwuPreviewViewController() = default;

void RenwuPreviewViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    loadData();
}

bool RenwuPreviewViewController::reloadTheData(bool)
{
    return true;
}

void RenwuPreviewViewController::loadData()
{
    request(&TaskPreview::getWithParameters, {{QStringLiteral("fitnesswayId"), m_fitnessWayId}},
            [this](const TaskPreview &preview) {
                // Stored before the page is built: creagePageContent reads the optional without
                // testing it, and the table takes its counts from it.
                m_taskPreview = preview;
                creagePageContent();
            });
}

void RenwuPreviewViewController::creagePageContent()
{
    // The table doubles as the mark that the page exists. A further call leaves before a second
    // header and table are laid over the first.
    if (m_tableView)
        return; // built once
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Qt::transparent);
    view()->addSubview(header);
    auto *bar = new ui::View(QRectF(0, 0, width, 40));
    bar->setBackgroundColor(Qt::white);
    header->addSubview(bar);
    auto *picture = new ui::ImageView(QRectF(10, 5, 30, 30));
    picture->setCornerRadius(15);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, m_taskPreview->image());
    bar->addSubview(picture);
    // Starts at 46, 6 after the picture, and ends 60 before the right edge.
    auto *title = new ui::Label(QRectF(46, 0, width - 106, 40));
    title->setFont(ui::Font::boldSystemFontOfSize(16));
    title->setTextColor(Function::getColorForTitle3());
    title->setNumberOfLines(1);
    title->setText(m_taskPreview->title());
    bar->addSubview(title);
    // The strip starts right under the white bar of 40. Its returned height is not used, since the
    // table starts at the fixed kHeaderHeight; a strip picture higher than 4 would reach below
    // that line.
    RenwuPageParts::addStrip(header, 40, width);

    // The table takes the rest of the screen: at a height of 600 it starts at 44 and is 556 high.
    // The header is its sibling, not part of it, so it stays in place while the rows scroll.
    m_tableView = new ui::TableView(QRectF(0, kHeaderHeight, width, Function::getScreenHeight(this) - kHeaderHeight),
                                    ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBounces(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
}

QString RenwuPreviewViewController::headerTextForSection(int section) const
{
    // The number is the day's own, not the section's position: days 1 and 3 from the server read
    // "第1天" and "第3天". An index outside the list gives a default-built day instead of a failure,
    // and without a preview the number is 0.
    return QStringLiteral("第%1天").arg(m_taskPreview ? m_taskPreview->dayTasks().value(section).day() : 0);
}

int RenwuPreviewViewController::numberOfSectionsInTableView(ui::TableView *)
{
    // No sections without a preview, which also keeps the table from asking for rows or cells that
    // have no data.
    return m_taskPreview ? int(m_taskPreview->dayTasks().size()) : 0;
}

int RenwuPreviewViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    return m_taskPreview ? int(m_taskPreview->dayTasks().value(section).tasks().size()) : 0;
}

qreal RenwuPreviewViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // The picture of 38 with 10 above and below.
    return kCellHeight;
}

qreal RenwuPreviewViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeight;
}

QWidget *RenwuPreviewViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    auto *day = new ui::Label(QRectF(10, 0, width - 10, kSectionHeight));
    day->setFont(ui::Font::systemFontOfSize(14));
    day->setTextColor(Function::getColorForTitle3());
    day->setText(headerTextForSection(section));
    header->addSubview(day);
    // The line lies within the section's height, at its lower edge, so
    // tableViewHeightForHeaderInSection need not add anything for it.
    auto *line = new ui::View(QRectF(0, kSectionHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    header->addSubview(line);
    return header;
}

ui::TableViewCell *RenwuPreviewViewController::tableViewCellForRowAtIndexPath(ui::TableView *,
                                                                              const ui::IndexPath &indexPath)
{
    // Every row its own cell: the list is short and built once.
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    // This is the row within its day, so the first task of each day has the tag 0; finding a task
    // takes the section as well.
    cell->setTag(indexPath.row);
    cellContentWithIndexPath(indexPath, cell);
    return cell;
}

void RenwuPreviewViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    // The optional is read untested, because cells are asked for only when there are sections, and
    // those need a preview. value() returns copies, so task stands on its own, and an index
    // outside the lists gives a default-built task.
    const DayTaskSingle task = m_taskPreview->dayTasks().value(indexPath.section).tasks().value(indexPath.row);
    const qreal width = Function::getScreenWidth();
    ui::View *panel = Function::viewFindWithView(cell->contentView(), PanelTag);
    panel->setFrame(QRectF(0, 0, width, kCellHeight));
    panel->setBackgroundColor(Qt::white);
    ui::ImageView *picture = Function::imageViewFindWithView(panel, PictureTag);
    picture->setFrame(QRectF(10, 10, 38, 38));
    picture->setCornerRadius(19);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    // Emptied before loading, so the waiting colour fills the circle until the web image is there.
    picture->setImage(ui::Image());
    WebImage::setImageWithURL(picture, task.image());
    // The text starts at 54, 6 after the picture. The title covers 10 to 30 and the summary 30 to
    // 50, so the two meet without overlapping.
    label(panel, TitleTag, QRectF(54, 10, width - 64, 20), 16, Function::getColorForTitle1())->setText(task.title());
    label(panel, SummaryTag, QRectF(54, 30, width - 64, 20), 13, Function::getColorForMemo1())->setText(task.summary());
    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    ui::ImageView *arrow = Function::imageViewFindWithView(panel, ArrowTag);
    arrow->setImage(chevron);
    // Placed by the picture's own size, 10 from the right edge and centred in height: an arrow of
    // 8 by 14 on a width of 320 lands at x 302 and y 22.
    arrow->setFrame(QRectF(QPointF(width - 10 - chevron.size().width(), (kCellHeight - chevron.size().height()) / 2),
                           chevron.size()));
    ui::View *line = Function::viewFindWithView(panel, LineTag);
    // Drawn inside the panel's last hairline, so the row height stays at kCellHeight.
    line->setFrame(QRectF(0, kCellHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
}

void RenwuPreviewViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    // Done before the test below, so the row loses its selection whether or not a page opens.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    if (!m_taskPreview)
        return;
    auto *detail = new RenwuDetailViewController;
    // The detail page needs the task's id, not its place in the table, so section and row are
    // looked up in the same lists that filled the cell. The id is set before the page is pushed.
    detail->setThisId(m_taskPreview->dayTasks().value(indexPath.section).tasks().value(indexPath.row).taskId());
    detail->setDelegateReload(this);
    pushScreen(detail, QStringLiteral("任务详情"));
}
