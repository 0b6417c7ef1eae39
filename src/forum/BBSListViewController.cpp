/*
 * Shows a board's threads as a paged list, with a menu in the title that switches between all,
 * recommended, essence and favourite threads. m_list gets its pages through loadPage, which turns
 * the choice in m_type into a request, and its rows through cellFor and heightForCellWithPost. A
 * tapped row opens the thread, a tapped face the author's space, and the write button a composer.
 * The thread and the composer both report back through reloadTheData, which uses m_composer to
 * tell them apart.
 */
#include "forum/BBSListViewController.h"

#include "forum/BBSPubViewController.h"
#include "forum/BBSShowViewController.h"

#include "circles/SpaceViewController.h"

#include "app/util/Function.h"
#include "app/widgets/NameLine.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopupMenu.h"

#include <utility>

// An entry's position is its meaning: the index becomes m_type and is sent as the request's type,
// and the favourites must stand at kFavouritesType. kMenuIcons is read with the same index, so
// both lists need the same order and length.
const QStringList BBSListViewController::kMenuTitles
    = {QStringLiteral("全部"), QStringLiteral("推荐"), QStringLiteral("精华"), QStringLiteral("我的收藏")};

namespace {

const QString kCellIdentifier = QStringLiteral("cellIdentifier");
const QStringList kMenuIcons = {QStringLiteral("dt_menu_1"), QStringLiteral("luntan_top_tubiao_xinxian"),
                                QStringLiteral("luntan_top_tubiao_jinghua"), QStringLiteral("dt_menu_3")};
constexpr qreal kTitleFontSize = 14;
constexpr qreal kEstimatedRowHeight = 90;

// The inner view is 20 narrower than the screen and the title starts 50 into it, so a screen of
// 375 leaves 305. The title's frame in cellFor, iw - 50, must come to the same width.
qreal titleWidth()
{
    return Function::getScreenWidth() - 70;
}

constexpr qreal kTitleMaxHeight = 200;

// The head of the title the row shows: what its height holds.
QString shownTitle(const BBSSubject &subject)
{
    // The height limit is turned into a number of lines for this font, so the text is cut to whole
    // lines and not through the middle of one.
    const ui::Font font = ui::Font::systemFontOfSize(kTitleFontSize);
    return Function::textForLines(BBSListViewController::decoratedTitle(subject), font, titleWidth(),
                                  Function::linesForHeight(font, kTitleMaxHeight));
}

// Measures the shortened text, the one the label shows, so a row isn't sized for lines that were
// cut away.
qreal titleHeight(const BBSSubject &subject)
{
    return Function::getTextHeight(shownTitle(subject), ui::Font::systemFontOfSize(kTitleFontSize), titleWidth(),
                                   kTitleMaxHeight);
}

// Tests the flags in the order badgeText does, so that colour and character belong together: a
// subject both pinned and hot gets the pinned colour and "顶". The last return also serves subjects
// with no flag, where the badge is hidden and its colour doesn't show.
QColor badgeColour(const BBSSubject &s)
{
    if (s.zhiDing())
        return Function::getColorForTitle1();
    if (s.tuiJian())
        return Function::getColorForBadgeTuijian();
    if (s.jingHua())
        return Function::getColorForBadgeJingHua();
    return Function::getColorForBadgeHuo();
}

ui::Label *smallLabel(ui::View *parent, int tag, const QRectF &frame, const QString &text, const QColor &colour)
{
    ui::Label *label = Function::labelFindWithView(parent, tag);
    label->setFrame(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setTextColor(colour);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

BBSListViewController::BBSListViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this, [this](int page, PagedList<BBSSubject>::PageBlock block) { loadPage(page, std::move(block)); },
          [this](ui::TableView *table, const BBSSubject &s, const ui::IndexPath &path) {
              return cellFor(table, s, path);
          })
{
    m_list.setRowHeight([this](const BBSSubject &subject, const ui::IndexPath &path) {
        // The last row is 10 higher, which leaves the same space under the final card as above
        // each card: with a title of 20 a row is 76 high, or 86 in last place.
        const bool last = path.row == m_list.dataList().size() - 1;
        return heightForCellWithPost(subject) + (last ? 10 : 0);
    });
    m_list.setSelection([this](const BBSSubject &subject, const ui::IndexPath &) {
        auto *thread = new BBSShowViewController;
        thread->setBbsSubjectId(subject.thisId());
        // Sends the thread screen's reports to reloadTheData, the method the composer also reports
        // to.
        thread->setDelegateReload(this);
        pushScreen(thread, QStringLiteral("详情"));
    });
}

BBSListViewController::~BBSListViewController() = default;

// Measuring and drawing both start from this text. A hot subject "Hi" with one image gets four
// spaces in front and a space and a picture sign behind. Since the sign comes last, a title too
// long for the row loses it.
QString BBSListViewController::decoratedTitle(const BBSSubject &s)
{
    QString title = s.title();
    if (s.tuiJian() || s.huo() || s.zhiDing() || s.jingHua())
        title = QStringLiteral("    ") + title; // room for the badge over the title's start
    if (s.imageCount() > 0)
        title += QStringLiteral(" \U0001F5FB");
    return title;
}

// The 56 is 10 above the card, 10 inside it, 14 down to the name line, 16 for that line and 6
// below. Moving anything in cellFor vertically means adjusting this sum.
qreal BBSListViewController::heightForCellWithPost(const BBSSubject &subject)
{
    return titleHeight(subject) + 56;
}

// There is room for one badge, so the first flag that is set wins. An empty result means no flag,
// and cellFor hides the badge on it.
QString BBSListViewController::badgeText(const BBSSubject &s)
{
    if (s.zhiDing())
        return QStringLiteral("顶");
    if (s.tuiJian())
        return QStringLiteral("荐");
    if (s.jingHua())
        return QStringLiteral("精");
    if (s.huo())
        return QStringLiteral("热");
    return QString();
}

void BBSListViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    CustomBarItem *write = NavigationItemCustomItem::setItemWithImage(navigationItem(), QStringLiteral("nav_write"),
                                                                      QSizeF(22, 20), CustomBarItem::ItemTypeRight);
    write->setOffset(5);
    write->addTarget(this, [this] { handleRightItemClickEvent(); });

    m_navMenu = new ui::Button(ui::ButtonType::Custom);
    m_navMenu->setFrame(QRectF(0, 0, 160, 44));
    m_navMenu->setTitleColorForState(Qt::white);
    m_navMenu->setTitleFont(ui::Font::boldSystemFontOfSize(17));
    m_navMenu->setTitleForState(kMenuTitles.at(0) + QStringLiteral(" ▾"));
    m_navMenu->onTouchUpInside([this](ui::Button *) { showMenu(); });
    navigationItem()->setTitleView(m_navMenu);

    auto *table = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this)),
                                    ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setTableHeaderView(sectionHeader());
    // Titles wrap: only the subjects near sight are measured.
    table->setEstimatedRowHeight(kEstimatedRowHeight);
    view()->addSubview(table);
    // The table is attached before the first load, so the list has a place to show the rows when
    // they arrive.
    m_list.attach(table);
    m_list.reloadData();
}

void BBSListViewController::showMenu()
{
    QList<ui::PopupMenuItem> items;
    // The index is captured by value, because the loop is long over when an entry is tapped.
    for (int i = 0; i < kMenuTitles.size(); ++i)
        items.append({kMenuTitles.at(i), ui::Image::named(kMenuIcons.at(i)), [this, i] { didSelectItemAtIndex(i); }});
    // Centres the 160 wide menu: a screen of 375 gives a left edge of 107.5.
    const qreal width = Function::getScreenWidth();
    ui::PopupMenu::showMenuInView(QRectF((width - 160) / 2, 64, 160, 0), items);
}

void BBSListViewController::didSelectItemAtIndex(int index)
{
    // The clamp keeps the title lookup within the list: -1 becomes 0, and a number above
    // kFavouritesType becomes kFavouritesType. The choice must be stored before the reload, since
    // loadPage reads m_type.
    m_type = std::clamp(index, 0, kFavouritesType);
    if (m_navMenu)
        m_navMenu->setTitleForState(kMenuTitles.at(m_type) + QStringLiteral(" ▾"));
    // Page 1 of the new choice, from its top; an earlier choice's late pages
    // are dropped.
    m_list.reloadFromTop();
}

void BBSListViewController::loadPage(int page, PagedList<BBSSubject>::PageBlock block)
{
    QVariantMap parameters{{QStringLiteral("page"), page}};
    // Favourites have a request of their own that carries just the page; the other choices add the
    // type and the board. The block is moved into the call, so the return is needed: going on
    // would pass an emptied block to a second request.
    if (m_type == kFavouritesType) {
        BBSSubject::favListWithParameters(parameters, this, std::move(block));
        return;
    }
    parameters.insert(QStringLiteral("type"), m_type);
    parameters.insert(QStringLiteral("bbsCategoryID"), m_bbsCategory.thisId());
    BBSSubject::getListWithParameters(parameters, this, std::move(block));
}

bool BBSListViewController::reloadTheData(bool flag)
{
    // The mark is cleared before the flag is looked at, so a composer that reports false isn't
    // mistaken for a new thread at the next report. exchange hands back the old value, which makes
    // wrote true only if a composer was still recorded.
    const bool wrote = std::exchange(m_composer, nullptr) != nullptr;
    if (!flag)
        return true;
    if (!wrote) {
        m_list.reloadData();
        return true;
    }
    // Her new thread is the first of hers on page 1 (the board lists its
    // newest first), or not in this choice of the menu at all.
    m_list.reloadToShow(
        [this](bool listEnded) -> std::optional<ui::IndexPath> {
            // Fetched anew on each call, because the rows may have changed since the reload began.
            // listEnded is passed on to the search, and finding no index is reported as nullopt
            // rather than as a wrong row.
            const QList<BBSSubject> &subjects = m_list.dataList();
            const std::optional<int> index
                = ListLanding::newestOwnIndex(int(subjects.size()), true, listEnded, [&subjects](int i) {
                      return BBSShowViewController::isOwn(subjects.at(i).userId());
                  });
            if (!index)
                return std::nullopt;
            return ui::IndexPath{0, *index};
        },
        false);
    return true;
}

void BBSListViewController::handleRightItemClickEvent()
{
    auto *composer = new BBSPubViewController;
    composer->setTitle(QStringLiteral("发帖子"));
    composer->setBbsCategoryId(m_bbsCategory.thisId());
    composer->setDelegateReload(this);
    // Marks the next report as the composer's. Without it reloadTheData would reload the list but
    // not look for the new thread.
    m_composer = composer;
    presentInNavigation(composer);
}

void BBSListViewController::handleFaceButtonClickEvent(ui::Button *sender)
{
    // The row is worked out from where the button sits at the time of the tap, since a reused cell
    // may have moved to another subject. A row below 0 or past the end of the list is ignored.
    const ui::IndexPath path = Function::findIndexPathWithInternalView(sender, tableView());
    if (path.row < 0 || path.row >= m_list.dataList().size())
        return;
    const BBSSubject &subject = m_list.dataList().at(path.row);
    auto *space = new SpaceViewController;
    space->setUserId(subject.userId());
    pushScreen(space, subject.userBase().username());
}

// The board's picture and title are read here, while viewDidLoad runs, so m_bbsCategory has to be
// set before the view loads.
QWidget *BBSListViewController::sectionHeader() const
{
    const qreal width = Function::getScreenWidth();
    auto *header = new ui::View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Qt::transparent);
    auto *band = new ui::View(QRectF(0, 0, width, 40), header);
    band->setBackgroundColor(Qt::white);
    auto *picture = new ui::ImageView(QRectF(10, 7, 26, 26), band);
    // Half of 26, which turns the square picture into a circle.
    picture->setCornerRadius(13);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(Function::getColorForAvatarBg());
    WebImage::setImageWithURL(picture, m_bbsCategory.image());
    auto *title = new ui::Label(QRectF(42, 11, 150, 20), band);
    title->setText(m_bbsCategory.title());
    title->setFont(ui::Font::boldSystemFontOfSize(16));
    title->setTextColor(Function::getColorForTitle3());
    auto *strip = new ui::ImageView(QRectF(0, 40, width, 4), header);
    strip->setImage(ui::Image::named(QStringLiteral("icon_quxian")));
    strip->setContentMode(ui::ContentMode::ScaleToFill);
    return header;
}

ui::TableViewCell *BBSListViewController::cellFor(ui::TableView *table, const BBSSubject &s, const ui::IndexPath &path)
{
    // A cell that has scrolled away is taken up again, and only a new one needs the fixed
    // settings. What follows runs for both.
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kCellIdentifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setTag(path.row);
    const qreal height = heightForCellWithPost(s);
    const qreal h = titleHeight(s);
    const qreal line = ui::View::hairline();
    // The parts are looked up by fixed tags, 10 to 20, so a further part needs a number of its
    // own. The cell may have shown another subject before, so whatever depends on the subject must
    // be set on every pass, even when it is empty.
    ui::View *card = Function::viewFindWithView(cell->contentView(), 10);
    card->setFrame(QRectF(0, 10, Function::getScreenWidth(), height - 10));
    card->setBackgroundColor(Qt::white);
    ui::View *inner = Function::viewFindWithView(card, 11);
    // Down to the card's end: a widget clips its children, and the name line lies below h + 26.
    inner->setFrame(QRectF(10, 10, card->frame().width() - 20, height - 20));
    const qreal iw = inner->frame().width();

    ui::Button *face = Function::buttonFindWithView(inner, 12);
    face->setFrame(QRectF(0, 0, 40, 40));
    face->setCornerRadius(20);
    face->setClipsToBounds(true);
    face->setBackgroundColor(Function::getColorForAvatarBg());
    // Clears the previous author's face first, so a reused cell doesn't show the wrong person
    // while the new picture loads.
    face->setBackgroundImageForState(ui::Image());
    WebImage::setBackgroundImageForState(face, ui::ControlState::Normal, s.userBase().face());
    face->onTouchUpInside([this](ui::Button *b) { handleFaceButtonClickEvent(b); });

    ui::Label *badge = Function::labelFindWithView(inner, 13);
    badge->setFrame(QRectF(50, 1, 15, 15));
    badge->setTextAlignment(ui::TextAlignment::Center);
    badge->setFont(ui::Font::boldSystemFontOfSize(12));
    badge->setTextColor(Qt::white);
    badge->setCornerRadius(2);
    badge->setClipsToBounds(true);
    badge->setText(badgeText(s));
    badge->setHidden(badge->text().isEmpty());
    badge->setBackgroundColor(badgeColour(s));

    ui::Label *title = Function::labelFindWithView(inner, 14);
    title->setFrame(QRectF(50, 0, iw - 50, h));
    title->setText(shownTitle(s));
    title->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    title->setTextColor(Function::getColorForTitle2());
    title->setNumberOfLines(0);
    title->setClipsToBounds(true);
    // Badge and title share the left edge at 50, and the badge covers the spaces that
    // decoratedTitle puts there. It has to be in front, as the title was fetched after it.
    inner->bringSubviewToFront(badge);

    ui::ImageView *person = Function::imageViewFindWithView(inner, 15);
    const ui::Image icon = ui::Image::named(QStringLiteral("icon_ren"));
    person->setImage(icon);
    person->setFrame(QRectF(QPointF(51, h + 16), icon.size()));
    const QColor memo = Function::getColorForMemo2();
    // The author's name ends before the time.
    NameLine::place(smallLabel(inner, 16, QRectF(), QString(), memo), s.userBase().username(),
                    QPointF(54 + icon.size().width(), h + 14), 16, iw * 4 / 7 - NameLine::kGap);
    // The line is divided at 4/7 and 3/4 of the inner width. With iw at 350 the time starts at 200
    // and the reply count fills 262.5 to 350; the two boxes overlap by 25, so the count is right
    // aligned to keep the texts apart.
    smallLabel(inner, 17, QRectF(iw * 4 / 7, h + 14, iw / 4, 16),
               Function::getTimeIntervalWithDate(Function::dateWithJsonString(s.lastDatetime())), memo);
    smallLabel(inner, 18, QRectF(iw * 3 / 4, h + 14, iw / 4, 16), QStringLiteral("回复:%1").arg(s.huiFu()),
               Function::getColorForTitle1())
        ->setTextAlignment(ui::TextAlignment::Right);

    // Both edge lines belong to the card, not the inner view, so they run the full width. The
    // lower one is placed from the card's height, so the card's frame must be set by now.
    ui::View *top = Function::viewFindWithView(card, 19);
    top->setFrame(QRectF(0, 0, card->frame().width(), line));
    top->setBackgroundColor(Function::getColorForLine());
    ui::View *bottom = Function::viewFindWithView(card, 20);
    bottom->setFrame(QRectF(0, card->frame().height() - line, card->frame().width(), line));
    bottom->setBackgroundColor(Function::getColorForLine());
    return cell;
}
