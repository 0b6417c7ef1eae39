/*
 * Shows categories as buttons on the left and the chosen category's tasks in a table on the right.
 * The categories load first; their reply builds the buttons and the marker and then selects
 * position 0. Each selection goes through loadData, which shows the cached list or has readData
 * fetch it, and the table draws from m_dataList with an extra row at the end when m_isDefine is
 * set. The cache is keyed by a category's position, so it is valid only for the category list it
 * was filled under. A switch changes the list and the cache before the server answers, and a
 * failed request changes them back.
 */
#include "plans/RenwuCategoryViewController.h"

#include "plans/RenwuAddViewController.h"
#include "plans/RenwuDetailViewController.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
const QString kCreateTitle = QStringLiteral("创建新任务");
const QString kOwnTaskTitle = QStringLiteral("自定义任务");
const QString kDetailTitle = QStringLiteral("任务详情");
constexpr int kMarkerMs = 300;

ui::Label *label(QWidget *parent, int tag, const QRectF &frame, qreal fontSize, const QColor &color)
{
    ui::Label *l = Function::labelFindWithView(parent, tag);
    l->setFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    return l;
}

void line(QWidget *parent, int tag, qreal y, qreal width, bool hidden = false)
{
    ui::View *v = Function::viewFindWithView(parent, tag);
    v->setFrame(QRectF(0, y, width, ui::View::hairline()));
    v->setBackgroundColor(Function::getColorForLine());
    v->setHidden(hidden);
}

// Draws one stroke of the plus sign on the create button. It takes no touches, so a tap on the
// sign still reaches the button under it.
ui::View *bar(ui::View *parent, const QRectF &frame)
{
    auto *v = new ui::View(frame);
    v->setBackgroundColor(Function::getColorForPlusSign());
    v->setCornerRadius(1.5);
    v->setUserInteractionEnabled(false);
    parent->addSubview(v);
    return v;
}

} // namespace

RenwuCategoryViewController::RenwuCategoryViewController(QObject *parent) : ReportingScreen(parent) { }

RenwuCategoryViewController::~RenwuCategoryViewController() = default;

void RenwuCategoryViewController::viewDidLoad()
{
    ReportingScreen::viewDidLoad();
    const qreal height = Function::getScreenHeight(this);
    const qreal width = Function::getScreenWidth();
    m_leftView = new ui::View(QRectF(0, 0, kLeftViewWidth, height));
    view()->addSubview(m_leftView);
    auto *divider = new ui::View(QRectF(kLeftViewWidth, 0, ui::View::hairline(), height));
    divider->setBackgroundColor(Function::getColorForLine());
    view()->addSubview(divider);
    const qreal panelX = kLeftViewWidth + ui::View::hairline();
    auto *panel = new ui::View(QRectF(panelX, 0, width - panelX, height));
    panel->setBackgroundColor(Qt::white);
    view()->addSubview(panel);
    m_tableView = new ui::TableView(QRectF(0, 0, width - panelX, height), ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    // The rows draw their own lines, so the table's separators are off.
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setBounces(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    panel->addSubview(m_tableView);
    loadTaskCategories();
}

bool RenwuCategoryViewController::reloadTheData(bool flag)
{
    if (flag) {
        // The flag is raised before the refetch and does not wait for its result: the child's
        // change is already made.
        setBackRefresh(true);
        reloadData();
    }
    return true;
}

std::optional<QList<Task>> RenwuCategoryViewController::cachedTasks(int position) const
{
    // No value means the category was not fetched yet; an empty list means it was fetched and has
    // no tasks.
    if (!m_dataLists.contains(position))
        return std::nullopt;
    return m_dataLists.value(position);
}

void RenwuCategoryViewController::loadTaskCategories()
{
    request(&TaskCategory::getListWithParameters, {}, [this](const QList<TaskCategory> &list) {
        m_taskCategories = list;
        // The keys are positions in the old category list and could point at other categories in
        // the new one.
        m_dataLists.clear();
        createPageLeftView();
    });
}

void RenwuCategoryViewController::createPageLeftView()
{
    for (int i = 0; i < m_taskCategories.size(); ++i) {
        // Button i sits at y = 50 * i and carries i as its tag, which taskCategoriesClick uses to
        // find the one to highlight.
        auto *button = new ui::Button(QRectF(0, i * kCategoryHeight, kLeftViewWidth, kCategoryHeight));
        button->setTag(i);
        button->setTitleForState(m_taskCategories.at(i).title());
        button->setTitleFont(ui::Font::systemFontOfSize(14));
        button->setTitleColorForState(i == m_selectTaskCategory ? Function::getColorForTitle1()
                                                                : Function::getColorForTitle3());
        button->onTouchUpInside([this, i] { taskCategoriesClick(i); });
        m_leftView->addSubview(button);
    }
    const ui::Image marker = ui::Image::named(QStringLiteral("icon_left_1"));
    // The marker ends one point past the column to cover the divider: one 8 wide starts at 55 - 8
    // + 1 = 48 and ends at 56. loadData reads its frame and sets its y, so it must exist before
    // the first selection.
    m_leftIconImageView
        = new ui::ImageView(QRectF(QPointF(kLeftViewWidth - marker.size().width() + 1, 0), marker.size()));
    m_leftIconImageView->setImage(marker);
    // Over the divider, so it is a child of the whole page.
    view()->addSubview(m_leftIconImageView);
    // An empty catalogue selects nothing and asks for no tasks.
    if (!m_taskCategories.isEmpty())
        loadData();
}

void RenwuCategoryViewController::taskCategoriesClick(int position)
{
    if (position < 0 || position >= m_taskCategories.size())
        return;
    // Recolours the buttons from their tags instead of building them again. The cast passes over
    // children of the column that are not buttons.
    for (QWidget *child : m_leftView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *button = qobject_cast<ui::Button *>(child))
            button->setTitleColorForState(button->tag() == position ? Function::getColorForTitle1()
                                                                    : Function::getColorForTitle3());
    m_selectTaskCategory = position;
    loadData();
}

// Shows the selected category. It needs the marker and a valid m_selectTaskCategory, so callers
// make sure that the category list is not empty.
void RenwuCategoryViewController::loadData()
{
    const QSizeF marker = m_leftIconImageView->frame().size();
    // Centres the marker on the selected button and keeps its x: for position 2 and a marker 20
    // high, y is 50 * 2 + (50 - 20) / 2 = 115.
    const QRectF to(QPointF(m_leftIconImageView->frame().x(),
                            kCategoryHeight * m_selectTaskCategory + (kCategoryHeight - marker.height()) / 2),
                    marker);
    ui::Animation::animate(m_leftIconImageView, "frame", to, kMarkerMs);
    // Set before the table reloads, since the row count depends on it.
    m_isDefine = m_taskCategories.at(m_selectTaskCategory).isDefine();
    if (m_dataLists.contains(m_selectTaskCategory)) {
        m_dataList = m_dataLists.value(m_selectTaskCategory);
        m_tableView->reloadData();
        return;
    }
    readData(m_selectTaskCategory);
}

// Fetches a category's tasks whether or not they are cached, and the reply replaces the cache
// entry. The position travels with the request, so the reply is stored under the category it was
// asked for even if the selection has moved.
void RenwuCategoryViewController::readData(int position)
{
    const QVariantMap parameters{{QStringLiteral("taskcategoryId"), m_taskCategories.at(position).thisId()}};
    request(&Task::getListWithParameters, parameters, [this, position](const QList<Task> &list) {
        m_dataLists.insert(position, list);
        // The HUD kept the selection still, but a late reply must not show
        // another category's tasks.
        if (position == m_selectTaskCategory)
            m_dataList = m_dataLists.value(position);
        m_tableView->reloadData();
    });
}

void RenwuCategoryViewController::reloadData()
{
    // With no categories m_selectTaskCategory is still 0, and at(0) would be out of range.
    if (m_taskCategories.isEmpty())
        return;
    m_isDefine = m_taskCategories.at(m_selectTaskCategory).isDefine();
    // Goes past the cache on purpose, because the cached list is the outdated one. The other
    // categories keep their entries.
    readData(m_selectTaskCategory);
}

int RenwuCategoryViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    // The create row comes after the tasks: three tasks in an own-task category give four rows,
    // and row 3 is the create row. The height, cell and selection methods tell it apart by the
    // same test, row < m_dataList.size().
    return int(m_dataList.size()) + (m_isDefine ? 1 : 0);
}

qreal RenwuCategoryViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    return indexPath.row < m_dataList.size() ? kCellHeight : kCreateRowHeight;
}

ui::TableViewCell *RenwuCategoryViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                               const ui::IndexPath &indexPath)
{
    // Task rows and the create row share one reuse identifier, so a cell may come back holding the
    // other kind's views. Each fill method therefore hides what the other one made.
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
    }
    cell->setTag(indexPath.row);
    if (indexPath.row < m_dataList.size())
        cellContentWithIndexPath(indexPath, cell);
    else
        createRowContent(cell);
    return cell;
}

void RenwuCategoryViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    const Task &task = m_dataList.at(indexPath.row);
    QWidget *content = cell->contentView();
    if (ui::View *create = cell->contentView()->viewWithTag(kCreateButtonTag))
        create->setHidden(true);
    const qreal width = m_tableView->frame().width();
    ui::View *card = Function::viewFindWithView(content, CardTag);
    card->setFrame(QRectF(0, 0, width, kCellHeight));
    card->setBackgroundColor(Qt::white);
    // The card may have been hidden while this cell served as the create row.
    card->setHidden(false);

    ui::ImageView *picture = Function::imageViewFindWithView(card, PictureTag);
    picture->setFrame(QRectF(10, 10, 50, 50));
    picture->setCornerRadius(25);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForImageWait());
    WebImage::setImageWithURL(picture, task.image());

    const QString title = task.videoCount() > 0 ? QStringLiteral("%1 🎬").arg(task.title()) : task.title();
    // The title runs from 66 to width - 55, which leaves 5 points before the switch at width - 50.
    label(card, TitleTag, QRectF(66, 10, width - 121, 25), 16, Function::getColorForTitle1())->setText(title);
    const ui::Image person = ui::Image::named(QStringLiteral("icon_ren"));
    ui::ImageView *icon = Function::imageViewFindWithView(card, PersonIconTag);
    icon->setImage(person);
    // 47.5 is the middle of the text line beside it, which runs from y 35 to 60.
    icon->setFrame(QRectF(QPointF(66, 47.5 - person.size().height() / 2), person.size()));
    label(card, PersonTextTag, QRectF(81, 35, width - 121, 25), 13, Function::getColorForMemo1())
        ->setText(QStringLiteral("%1人").arg(task.joinPersonNumber()));

    ui::Switch *toggle = Function::zjswitchFindWithView(card, SwitchTag);
    toggle->setFrame(QRectF(width - 50, 19, 45, 32));
    toggle->setTintColor(Function::getColorForButton1_());
    toggle->setOnTintColor(Function::getColorForButton1());
    toggle->setOn(task.selectedTask());
    // The handler keeps no row number, because a reused cell can move to another row;
    // handleSwitchEvent looks the row up when the switch is used.
    toggle->onValueChanged([this](ui::Switch *sender) { handleSwitchEvent(sender); });

    line(card, BottomLineTag, kCellHeight - ui::View::hairline(), width);
    // Only the first row shows a top line; the others are bounded by the bottom line of the row
    // above.
    line(card, TopLineTag, 0, width, indexPath.row != 0);
}

void RenwuCategoryViewController::createRowContent(ui::TableViewCell *cell)
{
    if (ui::View *card = cell->contentView()->viewWithTag(CardTag))
        card->setHidden(true);
    // A button made earlier for this cell keeps its title and handler, so showing it again is
    // enough and no second one is stacked on it.
    if (ui::View *old = cell->contentView()->viewWithTag(kCreateButtonTag)) {
        old->setHidden(false);
        return;
    }
    const qreal width = m_tableView->frame().width() - 20;
    auto *button = new ui::Button(QRectF(10, 10, width, 44));
    button->setTag(kCreateButtonTag);
    button->setBackgroundColor(Qt::white);
    button->setTitleForState(kCreateTitle);
    button->setTitleColorForState(Function::getColorForAddRowTitle());
    button->setBorderWidth(ui::View::hairline());
    button->setBorderColor(Function::getColorForLine());
    button->setCornerRadius(4);
    // The two bars cross at one centre, just left of the middle 100 points of the button. With a
    // button width of 280 they cover x 74 to 90 and x 80.5 to 83.5, both centred on x 82, and y 22
    // is half of the height of 44.
    bar(button, QRectF((width - 100) / 2 - 16, 20.5, 16, 3));
    bar(button, QRectF((width - 100) / 2 - 9.5, 14, 3, 16));
    button->onTouchUpInside([this] { handleButtonEvent(); });
    cell->contentView()->addSubview(button);
}

// Turns the task on or off at once and then tells the server. The new state is the opposite of the
// one in the list, not the one read from the switch, so the list decides what is sent.
void RenwuCategoryViewController::handleSwitchEvent(ui::Switch *sender)
{
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(sender, m_tableView);
    // The row can be missing if the switch is no longer in the table or the list has become
    // shorter.
    if (indexPath.row < 0 || indexPath.row >= m_dataList.size())
        return;
    // The reply needs the category's position and the task's id, not the row: by then the
    // selection or the list may have changed.
    const int position = m_selectTaskCategory;
    const int taskId = m_dataList.at(indexPath.row).thisId();
    const bool on = !m_dataList.at(indexPath.row).selectedTask();
    setSelected(position, taskId, on);
    showHud();
    Task::putSelectedTask(taskId, on, this, [this, position, taskId, on](const net::Error &error) {
        hideHud();
        if (error) {
            // The server kept the old state: so do the list and the cache.
            setSelected(position, taskId, !on);
            handleError(error);
            return;
        }
        setBackRefresh(true);
        updateLatestUserStateWithBlock();
        successTipsWithText(on ? kOnTip : kOffTip);
    });
}

// Marks a task in the cache and, if its category is selected, in the shown list too. Both need it,
// because QList copies separate as soon as one is written to. For a category no longer selected
// only the cache changes, and the table is left alone.
void RenwuCategoryViewController::setSelected(int position, int taskId, bool selected)
{
    auto mark = [taskId, selected](QList<Task> &tasks) {
        for (Task &task : tasks)
            if (task.thisId() == taskId)
                task.setSelectedTask(selected);
    };
    // Without this test operator[] would insert an empty list, and the category would then pass
    // for fetched.
    if (m_dataLists.contains(position))
        mark(m_dataLists[position]);
    if (position == m_selectTaskCategory) {
        mark(m_dataList);
        // Redrawn on the next turn: the switch that called here is replaced.
        QMetaObject::invokeMethod(
            this,
            [table = m_tableView] {
                if (table)
                    table->reloadData();
            },
            Qt::QueuedConnection);
    }
}

void RenwuCategoryViewController::handleButtonEvent()
{
    // The editor's thisId stays 0, which makes it create a task.
    auto *editor = new RenwuAddViewController;
    editor->setDelegateReload(this);
    pushScreen(editor, kOwnTaskTitle);
}

void RenwuCategoryViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                   const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // The create row lies past the end of the list and is ignored here; its button does the work.
    if (indexPath.row < m_dataList.size())
        openTask(m_dataList.at(indexPath.row));
}

void RenwuCategoryViewController::openTask(const Task &task)
{
    // The user's own tasks open in the editor with their id, the others on the detail page. Both
    // report back here, so a change made there refetches the selected category.
    if (task.isDefine()) {
        auto *editor = new RenwuAddViewController;
        editor->setThisId(task.thisId());
        editor->setDelegateReload(this);
        pushScreen(editor, task.title());
        return;
    }
    auto *detail = new RenwuDetailViewController;
    detail->setThisId(task.thisId());
    detail->setDelegateReload(this);
    pushScreen(detail, kDetailTitle);
}
