/*
 * Shows the boards by group and keeps the user's subscriptions in step with the switches.
 * Everything drawn comes from m_dataList: loadData() fills it, the table methods read it, and a
 * moved switch changes the flag there first and then sends the request. m_pending holds the ids
 * still waiting for an answer, which both blocks a second request and keeps redrawn switches
 * disabled. When the answer comes, the flag is kept or put back and the table reloads, so a switch
 * ends up where the data says.
 */
#include "forum/BBSClassViewController.h"

#include "forum/BBSBoardKit.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");

} // namespace

BBSClassViewController::BBSClassViewController(QObject *parent) : ReportingScreen(parent) { }

BBSClassViewController::~BBSClassViewController() = default;

void BBSClassViewController::viewDidLoad()
{
    ReportingScreen::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Until the answer arrives m_dataList is empty and the table has no sections.
    loadData();
}

void BBSClassViewController::loadData()
{
    request(&UserBBSCategory::getListAllWithParameters, {}, [this](const QList<UserBBSCategory> &groups) {
        m_dataList = groups;
        // The QPointer is null once the table is gone, and an answer can come that late.
        if (m_tableView)
            m_tableView->reloadData();
    });
}

bool BBSClassViewController::isSelected(int boardId) const
{
    for (const UserBBSCategory &group : m_dataList)
        for (const BBSCategorySelected &entry : group.bbsCategories())
            if (entry.bbsCategory().thisId() == boardId)
                return entry.isSelected();
    return false;
}

// Each group's list is copied, changed and set back, because editing the copy alone would leave
// the group as it was. The search does not stop at the first match, so a board listed in two
// groups gets the same flag in both; an unknown id changes nothing.
void BBSClassViewController::setSelected(int boardId, bool selected)
{
    for (UserBBSCategory &group : m_dataList) {
        QList<BBSCategorySelected> entries = group.bbsCategories();
        for (BBSCategorySelected &entry : entries)
            if (entry.bbsCategory().thisId() == boardId)
                entry.setIsSelected(selected);
        group.setBbsCategories(entries);
    }
}

void BBSClassViewController::handleSwitchEvent(ui::Switch *sender)
{
    // The position comes from where the switch sits in the table. The cell's tag would not do, as
    // it holds the row without the section.
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(sender, m_tableView);
    if (indexPath.section < 0 || indexPath.section >= m_dataList.size())
        return;
    const QList<BBSCategorySelected> &entries = m_dataList.at(indexPath.section).bbsCategories();
    if (indexPath.row < 0 || indexPath.row >= entries.size())
        return;
    // The id is kept instead of the position, so the answer still finds its board if the list was
    // loaded again meanwhile.
    const int boardId = entries.at(indexPath.row).bbsCategory().thisId();
    if (m_pending.contains(boardId))
        return;
    // Decided from the board's flag, not from where the switch now stands.
    const bool subscribe = !entries.at(indexPath.row).isSelected();
    // Changed before the answer, so a row redrawn while waiting already shows the new state. With
    // a flag of false, subscribe is true and the flag becomes true; an error sets it to false
    // again.
    setSelected(boardId, subscribe);
    m_pending.append(boardId);
    // Nothing reloads at this point, so this switch is disabled by hand; rows drawn later take the
    // same state from m_pending.
    sender->setEnabled(false);
    auto done = [this, boardId, subscribe](const net::Error &error) {
        hideHud();
        // Must come before the reload below, which enables a switch only if its board is no longer
        // in the list.
        m_pending.removeAll(boardId);
        if (error)
            setSelected(boardId, !subscribe); // not changed on the server: the switch turns back
        else
            setBackRefresh(true);
        // Needed after success as well, to enable the switch again.
        if (m_tableView)
            m_tableView->reloadData();
        if (error)
            handleError(error);
        else
            successTipsWithText(QStringLiteral("成功"));
    };
    showHud();
    // The two requests spell the key differently: capital B for adding, small b for deleting.
    if (subscribe)
        UserBBSCategory::addWithParameters({{QStringLiteral("BBSCategoryId"), boardId}}, this, done);
    else
        UserBBSCategory::deleteWithParameters({{QStringLiteral("bbsCategoryId"), boardId}}, this, done);
}

bool BBSClassViewController::handleLeftItemClickEvent(QObject *)
{
    reportToOpener();
    // Goes back to the first screen of the stack, however many lie between.
    if (ui::NavigationController *nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
    return true;
}

ui::Switch *BBSClassViewController::switchAt(const ui::IndexPath &indexPath) const
{
    ui::TableViewCell *cell = m_tableView ? m_tableView->cellForRowAtIndexPath(indexPath) : nullptr;
    if (!cell)
        return nullptr;
    // The switch sits on the card inside the cell, so the whole cell is searched. A hidden switch
    // is passed over even if its tag fits.
    for (ui::Switch *s : cell->findChildren<ui::Switch *>())
        if (s->tag() == kSwitchTag && !s->isHidden() && s->parentWidget())
            return s;
    return nullptr;
}

// ---- Table --------------------------------------------------------------------------------

int BBSClassViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(m_dataList.size());
}

int BBSClassViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    // Indexes without a check, so section must be below the count given by
    // numberOfSectionsInTableView().
    return int(m_dataList.at(section).bbsCategories().size());
}

qreal BBSClassViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return BBSBoardKit::kCellHeight;
}

qreal BBSClassViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return BBSBoardKit::kSectionHeight;
}

QWidget *BBSClassViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    return BBSBoardKit::groupHeader(m_dataList.at(section).bbsCategoryTitle());
}

ui::TableViewCell *BBSClassViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                          const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kCellIdentifier);
        // Set once per new cell; a reused one already has it.
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    const BBSCategorySelected *held
        = rowAt(m_dataList, indexPath.section, &UserBBSCategory::bbsCategories, indexPath.row);
    // A position without an entry gets a cell with no card or switch filled in.
    if (!held)
        return cell;
    const BBSCategorySelected &entry = *held;
    ui::View *card = BBSBoardKit::fillBoardCard(cell->contentView(), entry.bbsCategory());
    // Made new at each display, so it always shows the board's flag.
    ui::Switch *toggle = Function::zjswitchFindWithView(card, kSwitchTag);
    // Keeps 10 free at the right edge: on a card 300 wide the switch runs from 240 to 290.
    toggle->setFrame(QRectF(card->frame().width() - 60, 20, 50, 32));
    toggle->setTintColor(Function::getColorForButton1_());
    toggle->setOnTintColor(Function::getColorForSwitchOn());
    toggle->setOn(entry.isSelected());
    toggle->setEnabled(!m_pending.contains(entry.bbsCategory().thisId()));
    // Attached after setOn(), so showing the stored flag cannot start a request.
    toggle->onValueChanged([this](ui::Switch *s) { handleSwitchEvent(s); });
    return cell;
}

void BBSClassViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}
