/*
 * Shows topic groups as table sections with a switch on each row, and sends a subscribe or
 * unsubscribe request when a switch moves. The table draws from m_dataList alone: loadData fills
 * it, and handleSwitchEvent changes it before the request goes out. A failed request takes the
 * change back and reloads the table; a successful one sets the refresh flag, which is reported
 * when the left bar item is used. Replies find their topic by id, not by row.
 */
#include "circles/TopicClassViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");

} // namespace

TopicClassViewController::TopicClassViewController(QObject *parent) : ReportingScreen(parent) { }

TopicClassViewController::~TopicClassViewController() = default;

void TopicClassViewController::viewDidLoad()
{
    ReportingScreen::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    m_tableView = addScreenTable();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    loadData();
}

void TopicClassViewController::loadData()
{
    // The list is replaced whole and the table reloaded in the same step, because sections and
    // rows are counted straight from m_dataList.
    request(&WeiBoTopicClass::getAllListWithParameters, WeiBoTopicClass::recommendedParameters(),
            [this](const QList<WeiBoTopicClass> &groups) {
                m_dataList = groups;
                if (m_tableView)
                    m_tableView->reloadData();
            });
}

// The first entry with this id decides. setSelected writes to every entry with the id, so a topic
// listed in two groups reads the same after its switch has moved.
bool TopicClassViewController::isSelected(int topicId) const
{
    for (const WeiBoTopicClass &group : m_dataList)
        for (const WeiBoTopicState &state : group.weiBoTopicStates())
            if (state.weiBoTopic().thisId() == topicId)
                return state.isSelected();
    return false;
}

void TopicClassViewController::setSelected(int topicId, bool selected)
{
    for (WeiBoTopicClass &group : m_dataList) {
        // The states are changed in a copy and put back through the setter; without that last step
        // m_dataList would stay as it was.
        QList<WeiBoTopicState> states = group.weiBoTopicStates();
        for (WeiBoTopicState &state : states)
            if (state.weiBoTopic().thisId() == topicId)
                state.setIsSelected(selected);
        group.setWeiBoTopicStates(states);
    }
}

void TopicClassViewController::handleSwitchEvent(ui::Switch *sender)
{
    // The switch carries no topic, so its row is found from its place in the table. A section or
    // row outside the list ends the call before anything is sent.
    const ui::IndexPath indexPath = Function::findIndexPathWithInternalView(sender, m_tableView);
    if (indexPath.section < 0 || indexPath.section >= m_dataList.size())
        return;
    const QList<WeiBoTopicState> &states = m_dataList.at(indexPath.section).weiBoTopicStates();
    if (indexPath.row < 0 || indexPath.row >= states.size())
        return;
    // Decided from the topic's flag, not from where the switch now stands.
    const int topicId = states.at(indexPath.row).weiBoTopic().thisId();
    const bool subscribe = !states.at(indexPath.row).isSelected();
    // The flag changes before the server answers, so a second tap during the request would send
    // the opposite: starting from false, the first tap stores true and adds, the next stores false
    // and deletes.
    setSelected(topicId, subscribe);
    const auto operation = subscribe ? &WeiBoTopicClass::addWithParameters : &WeiBoTopicClass::deleteWithParameters;
    showHud();
    operation(WeiBoTopicClass::subscriptionParametersWithId(topicId), this,
              [this, topicId, subscribe](const net::Error &error) {
                  hideHud();
                  if (error) {
                      // Not changed on the server: the flag and the switch turn back.
                      if (isSelected(topicId) == subscribe) {
                          // Undone only while the flag still holds what this request set. If
                          // adding fails after another tap has stored false, the comparison with
                          // true does not match and the later choice stays. The reload redraws the
                          // switches from the flags.
                          setSelected(topicId, !subscribe);
                          if (m_tableView)
                              m_tableView->reloadData();
                      }
                      handleError(error);
                      return;
                  }
                  // Set only on success, so a failed change alone gives the opener no reason to
                  // reload.
                  setBackRefresh(true);
                  successTipsWithText(QStringLiteral("成功"));
              });
}

bool TopicClassViewController::handleLeftItemClickEvent(QObject *)
{
    // The opener is told before the pop, which goes back to the root screen, not just one level.
    reportToOpener();
    if (ui::NavigationController *nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
    return true;
}

ui::Switch *TopicClassViewController::switchAt(const ui::IndexPath &indexPath) const
{
    ui::TableViewCell *cell = m_tableView ? m_tableView->cellForRowAtIndexPath(indexPath) : nullptr;
    if (!cell)
        return nullptr;
    for (ui::Switch *s : cell->findChildren<ui::Switch *>())
        if (s->tag() == kSwitchTag && !s->isHidden() && s->parentWidget())
            return s;
    return nullptr;
}

// ---- Table --------------------------------------------------------------------------------

int TopicClassViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return int(m_dataList.size());
}

int TopicClassViewController::tableViewNumberOfRowsInSection(ui::TableView *, int section)
{
    // Needs a section within m_dataList. The section count sets that limit, which holds as long as
    // the table is reloaded whenever the list is replaced.
    return int(m_dataList.at(section).weiBoTopicStates().size());
}

qreal TopicClassViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kCellHeight;
}

qreal TopicClassViewController::tableViewHeightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeight;
}

QWidget *TopicClassViewController::tableViewViewForHeaderInSection(ui::TableView *, int section)
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View;
    header->setFrame(QRectF(0, 0, width, kSectionHeight));
    header->setBackgroundColor(Function::getColorForRootBg());
    auto *title = new ui::Label(QRectF(10, 0, 200, kSectionHeight), header);
    title->setText(m_dataList.at(section).weiBoTopicTitle());
    title->setTextColor(Function::getColorForTitle1());
    title->setFont(ui::Font::systemFontOfSize(14));
    title->setBackgroundColor(Qt::transparent);
    const qreal line = ui::View::hairline();
    auto *bottom = new ui::View(header);
    bottom->setFrame(QRectF(0, kSectionHeight - line, width, line));
    bottom->setBackgroundColor(Function::getColorForLine());
    return header;
}

ui::TableViewCell *TopicClassViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                            const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(indexPath.row);
    cellContentWithIndexPath(indexPath, cell);
    return cell;
}

void TopicClassViewController::cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell)
{
    const WeiBoTopicState *held
        = rowAt(m_dataList, indexPath.section, &WeiBoTopicClass::weiBoTopicStates, indexPath.row);
    if (!held)
        return;
    const WeiBoTopicState &state = *held;
    const WeiBoTopic &topic = state.weiBoTopic();
    const qreal w = Function::getScreenWidth();
    // A new cell starts without these views, so the find helpers have to supply them by tag. The
    // tags 10 to 13, kSwitchTag (14) and 15 must stay distinct, or one view could be taken for
    // another.
    ui::View *container = Function::viewFindWithView(cell->contentView(), 10);
    container->setFrame(QRectF(0, 0, w, kCellHeight));
    container->setBackgroundColor(Qt::white);

    ui::ImageView *icon = Function::imageViewFindWithView(container, 11);
    // (70 - 46) / 2 puts the icon 12 points from the top, and the radius of 23, half its side,
    // makes it round.
    icon->setFrame(QRectF(10, (kCellHeight - 46) / 2, 46, 46));
    icon->setCornerRadius(23);
    icon->setClipsToBounds(true);
    icon->setBackgroundColor(Function::getColorForAvatarBg());
    // A reused cell still holds another topic's icon; clearing it keeps that from showing until
    // the new one arrives.
    icon->setImage(ui::Image());
    WebImage::setImageWithURL(icon, topic.image());

    ui::Label *title = Function::labelFindWithView(container, 12);
    title->setFrame(QRectF(62, 16, 200, 20));
    title->setText(topic.title());
    title->setTextColor(Function::getColorForTitle3());
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setBackgroundColor(Qt::transparent);
    ui::Label *summary = Function::labelFindWithView(container, 13);
    summary->setFrame(QRectF(62, 36, w - 82, 20));
    summary->setText(topic.content());
    summary->setTextColor(Function::getColorForMemo2());
    summary->setFont(ui::Font::systemFontOfSize(13));
    summary->setBackgroundColor(Qt::transparent);

    // Made new at each display, so it always shows the topic's flag.
    ui::Switch *toggle = Function::zjswitchFindWithView(container, kSwitchTag);
    toggle->setFrame(QRectF(w - 60, 20, 50, 32));
    toggle->setTintColor(Function::getColorForButton1_());
    toggle->setOnTintColor(Function::getColorForButton1());
    // Set before the handler is attached, so that drawing a row cannot send a request.
    toggle->setOn(state.isSelected());
    toggle->onValueChanged([this](ui::Switch *s) { handleSwitchEvent(s); });

    const qreal line = ui::View::hairline();
    ui::View *bottom = Function::viewFindWithView(container, 15);
    bottom->setFrame(QRectF(0, kCellHeight - line, w, line));
    bottom->setBackgroundColor(Function::getColorForLine());
}

void TopicClassViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}
