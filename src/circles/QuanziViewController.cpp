/*
 * Shows one feed whose source is chosen again for each page request: a topic title comes first,
 * then the favourites flag, and with neither set the feed is all posts. The paged list asks for
 * pages, cells, heights and taps through callbacks given in the constructor, and the post actions
 * reach back into the same list by post id. The view reads the favourites flag and starts loading
 * as soon as it loads, so both fields must be set before that.
 */
#include "circles/QuanziViewController.h"

#include "circles/QuanziPubViewController.h"
#include "circles/QuanziShare.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/NavigationController.h"

#include <utility>

namespace {

const QString kWriteTitle = QStringLiteral("写动态");

} // namespace

QuanziViewController::QuanziViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this, [this](int page, PagedList<Quanzi>::PageBlock block) { loadPage(page, std::move(block)); },
          [this](ui::TableView *table, const Quanzi &post, const ui::IndexPath &indexPath) {
              return cellFor(table, post, indexPath);
          }),
      m_actions(this, {[this](int id) { return postWithId(id); },
                       [this](int) { reloadThePage(true); },
                       [this](int id) { removePost(id); },
                       true,
                       {}})
{
    m_list.setRowHeight([this](const Quanzi &post, const ui::IndexPath &indexPath) {
        // The last card gets 10 extra points below it. With 20 posts loaded that is row 19, and
        // the margin moves on when a further page makes the list longer.
        const bool last = indexPath.row == m_list.dataList().size() - 1;
        return QuanziTableViewCell::heightForCellWithPost(post) + (last ? 10 : 0);
    });
    m_list.setSelection([this](const Quanzi &post, const ui::IndexPath &indexPath) {
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
        m_actions.openDetail(post, this);
    });
}

QuanziViewController::~QuanziViewController() = default;

void QuanziViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    if (!m_isFav) {
        CustomBarItem *item = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_write"),
                                                                         QSizeF(22, 20), CustomBarItem::ItemTypeRight);
        item->setOffset(5);
        item->addTarget(this, [this] { handleRightItemClickEvent(); });
    }
    auto *table = addScreenTable(true);
    table->setEstimatedRowHeight(QuanziTableViewCell::kEstimatedHeight);
    m_list.attach(table);
    m_list.reloadData();
}

void QuanziViewController::loadPage(int page, PagedList<Quanzi>::PageBlock block)
{
    // The topic is tested first, so a screen with both fields set shows the topic and not the
    // favourites.
    if (!m_topicTitle.isEmpty()) {
        Quanzi::getListTopicWithParameters({{QStringLiteral("page"), page}, {QStringLiteral("title"), m_topicTitle}},
                                           this, std::move(block));
        return;
    }
    if (m_isFav) {
        Quanzi::quanziShoucangListWithParameters({{QStringLiteral("page"), page}}, this, std::move(block));
        return;
    }
    loadAllPostsPage(page, m_list, std::move(block));
}

ui::TableViewCell *QuanziViewController::cellFor(ui::TableView *table, const Quanzi &post,
                                                 const ui::IndexPath &indexPath)
{
    return postCell(table, post, indexPath);
}

bool QuanziViewController::reloadTheData(bool flag)
{
    // Reads and clears the composer in one step, before the flag is looked at, so one composer
    // accounts for at most one jump to the user's own new post. Later calls reload plainly.
    const bool wrote = std::exchange(m_composer, nullptr) != nullptr;
    if (flag && wrote)
        reloadToShowOwnNewestPost(m_list);
    else if (flag)
        m_list.reloadData();
    return true;
}

bool QuanziViewController::reloadThePage(bool flag)
{
    if (flag && tableView())
        tableView()->reloadData();
    return true;
}

Quanzi *QuanziViewController::postWithId(int postId)
{
    // The pointer leads into the list's own storage, so changes made through it show at the next
    // redraw. Use it at once: removing posts or loading a page can leave it dangling.
    for (Quanzi &post : m_list.mutableDataList())
        if (post.thisId() == postId)
            return &post;
    return nullptr;
}

void QuanziViewController::removePost(int postId)
{
    QList<Quanzi> &posts = m_list.mutableDataList();
    // Matching by id and not by row keeps this right when rows have shifted since the action
    // began. An id that is not in the list removes nothing.
    posts.removeIf([postId](const Quanzi &p) { return p.thisId() == postId; });
    reloadThePage(true);
}

void QuanziViewController::handleRightItemClickEvent()
{
    auto *composer = new QuanziPubViewController;
    composer->setTitle(kWriteTitle);
    composer->setDelegateReload(this);
    // A post written from a topic's feed starts with that topic, wrapped in hash signs: the title
    // "跑步" becomes "#跑步#".
    if (!m_topicTitle.isEmpty())
        composer->setTopicList({QStringLiteral("#%1#").arg(m_topicTitle)});
    // Remembered before the composer is shown, because reloadTheData uses it to tell a newly
    // written post from any other reload.
    m_composer = composer;
    presentInNavigation(composer);
}
