/*
 * Shows the episodes as a paged table beneath an introduction whose button opens the first loaded
 * episode. The constructor gives m_list its page loader, cell builder, row height and tap handler
 * while there is no table yet; viewDidLoad then attaches the table, puts the introduction in as
 * its header and starts the load. A tapped row and the button both end in openEpisode, which hands
 * on the episode's id alone, so the detail page fetches the rest itself. Each appearance also
 * tries to clear the red point, which sends a request only while m_removeNotice is set.
 */
#include "discover/DorvikViewController.h"

#include "discover/DorvikDetailViewController.h"

#include "app/records/RedPointNotice.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"

#include <QLocale>

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
const QString kNoEpisode = QStringLiteral("暂无可播放的视频");
const QString kDatePattern = QStringLiteral("yyyy年MM月dd日");

// Sets font, color, text and frame on each call, because a reused row still carries those of the
// episode it showed before. The frame is as wide as the text, so it has to be worked out again
// whenever the text changes.
ui::Label *rowLabel(QWidget *row, int tag, const QString &text, qreal x, qreal y, qreal fontSize, const QColor &color)
{
    ui::Label *label = Function::labelFindWithView(row, tag);
    const ui::Font font = ui::Font::systemFontOfSize(fontSize);
    label->setFont(font);
    label->setTextColor(color);
    label->setText(text);
    label->setFrame(QRectF(x, y, font.widthOfText(text), 20));
    return label;
}

} // namespace

DorvikViewController::DorvikViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this,
          [this](int page, PagedList<Dorvik>::PageBlock block) {
              // The block goes through untouched, so a page's episodes or its error reach the list
              // without any handling here.
              Dorvik::getListWithParameters({{QStringLiteral("page"), page}}, this, std::move(block));
          },
          [this](ui::TableView *table, const Dorvik &episode, const ui::IndexPath &indexPath) {
              return cellFor(table, episode, indexPath);
          })
{
    // cellFor sizes the row and places its bottom line by the same constant, so the height must
    // not be changed here alone.
    m_list.setRowHeight([](const Dorvik &, const ui::IndexPath &) { return kCellHeight; });
    m_list.setSelection([this](const Dorvik &episode, const ui::IndexPath &indexPath) {
        // Deselected before the push, so that the row is not left highlighted when the user comes
        // back.
        tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
        openEpisode(episode);
    });
}

DorvikViewController::~DorvikViewController() = default;

QString DorvikViewController::summaryText()
{
    return QStringLiteral(
        "《Dorvik》由“Zelvara”自制出品的国内首档网络减肥类节目。专家明星和你谈减肥之道，深度解析减肥热点，"
        "排除减肥误区，提供正确方法，传播健康理念。从此减肥将不再盲目，运动将不再枯燥！");
}

// Takes 10 off each side, so a screen 320 wide measures the text at 300. Width and font size must
// stay those of the text label in createIntro, or the text is cut off or leaves a gap.
qreal DorvikViewController::getFirstCellHeight(const QString &text)
{
    return Function::getTextHeight(text, ui::Font::systemFontOfSize(14), Function::getScreenWidth() - 20, 10000);
}

void DorvikViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    auto *table = addScreenTable(true);
    m_list.attach(table);
    table->setTableHeaderView(createIntro());
    m_list.reloadData();
}

void DorvikViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    clearRedPoint();
}

// Once per visit: coming back from an episode does not ask again.
void DorvikViewController::clearRedPoint()
{
    if (!m_removeNotice)
        return;
    // Dropped before the request goes out, so that another appearance while the reply is pending
    // does not send it twice. A failed request is not repeated by this screen either.
    m_removeNotice = false;
    RedPointNotice::removeNoticeWithParameters({{QStringLiteral("Names"), kNoticeName}}, this,
                                               [this](const net::Error &error) {
                                                   if (error)
                                                       handleError(error);
                                                   else
                                                       updateLatestUserStateWithBlock();
                                               });
}

ui::View *DorvikViewController::createIntro()
{
    const qreal width = Function::getScreenWidth();
    const qreal textHeight = getFirstCellHeight(summaryText());
    // The 130 covers what lies above and below the text. The text starts at the logo's height plus
    // 40, so a logo 60 high leaves 30 beneath it, the last 2 of them for the bar. A logo higher
    // than 88 would bring the text into the bar.
    auto *intro = new ui::View(QRectF(0, 0, width, textHeight + 130));
    intro->setBackgroundColor(Qt::white);
    m_intro = intro;

    auto *logo = new ui::ImageView(ui::Image::named(QStringLiteral("dorvik_logo")));
    const QSizeF logoSize = logo->image().size();
    logo->setFrame(QRectF(QPointF(10, 25), logoSize));
    intro->addSubview(logo);

    // The logo ends at its width plus 10, and 16 more form the gap. A logo 80 wide gives x = 106,
    // which on a 320 screen leaves 204 for the label and the button.
    const qreal x = logoSize.width() + 26;
    auto *maker = new ui::Label(QRectF(x, 43, width - x - 10, 22));
    maker->setText(QStringLiteral("Zelvara出品"));
    maker->setFont(ui::Font::systemFontOfSize(16));
    maker->setTextColor(Function::getColorForContent3());
    intro->addSubview(maker);

    // Starts where the label above ends, 43 + 22 = 65.
    auto *play = new ui::Button(QRectF(x, 65, width - x - 10, 30));
    play->setBackgroundColor(Function::getColorForButton1());
    play->setTitleForState(QStringLiteral("点击播放最新一期"));
    play->setTitleColorForState(Qt::white);
    play->setTitleFont(ui::Font::systemFontOfSize(14));
    play->setCornerRadius(4);
    play->setClipsToBounds(true);
    // The list is read at the time of the tap, so the button can be built before any episode has
    // arrived.
    play->onTouchUpInside([this]() { handleButtonClickEvent(); });
    intro->addSubview(play);
    m_playButton = play;

    auto *text = new ui::Label(QRectF(10, logoSize.height() + 40, width - 20, textHeight));
    text->setText(summaryText());
    text->setFont(ui::Font::systemFontOfSize(14));
    text->setTextColor(Function::getColorForMemo1());
    text->setNumberOfLines(0);
    intro->addSubview(text);

    auto *bar = new ui::View(QRectF(0, intro->frame().height() - 2, width, 2));
    bar->setBackgroundColor(Function::getColorForTitle1());
    intro->addSubview(bar);
    return intro;
}

void DorvikViewController::handleButtonClickEvent()
{
    // The list is also empty before the first page has come in or after it failed, and the alert
    // is the same then.
    if (m_list.dataList().isEmpty()) {
        Function::alert(kNoEpisode);
        return;
    }
    // Takes the list's own order: nothing here sorts by date, so the newest episode opens only if
    // the server sends it first.
    openEpisode(m_list.dataList().first());
}

void DorvikViewController::openEpisode(const Dorvik &episode)
{
    auto *page = new DorvikDetailViewController;
    // Set before the push, because the page asks for its episode with this id as soon as its view
    // loads.
    page->setThisId(episode.thisId());
    pushScreen(page, kDetailTitle);
}

// A reused cell keeps its subviews, which are found again by tag, so whatever depends on the
// episode has to be set on every pass. From top to bottom the row holds the summary at 0 to 20,
// the title at 20 to 40 and the date at 45 to 65.
ui::TableViewCell *DorvikViewController::cellFor(ui::TableView *table, const Dorvik &episode,
                                                 const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier);
    cell->setTag(indexPath.row + 1);
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    const qreal width = Function::getScreenWidth();
    ui::View *row = Function::viewFindWithView(cell->contentView(), RowTag);
    row->setFrame(QRectF(0, 0, width, kCellHeight));
    row->setBackgroundColor(Qt::white);

    ui::ImageView *thumb = Function::imageViewFindWithView(row, ThumbTag);
    thumb->setFrame(QRectF(10, 10, 90, 60));
    thumb->setBackgroundColor(Function::getColorForImageWait());
    // Takes away the picture of the episode the cell showed before, which would otherwise stay
    // until the new one is set.
    thumb->setImage(ui::Image());
    WebImage::setImageWithURL(thumb, episode.smallImage());

    rowLabel(row, TitleTag, episode.title(), 110, 20, 16, Function::getColorForTitle2());
    // The pattern pads month and day to two digits: 5 March 2020 reads 2020年03月05日.
    const QString date = QLocale().toString(Function::dateWithJsonString(episode.datetime()), kDatePattern);
    rowLabel(row, DateTag, date, 110, 45, 14, Function::getColorForMemo2());
    ui::Label *summary = Function::labelFindWithView(row, SummaryTag);
    // Ends 10 short of the right edge: on a 320 screen it runs from 210 to 310. It lies above the
    // title's line, so a long title does not run into it.
    summary->setFrame(QRectF(width - 110, 0, 100, 20));
    summary->setFont(ui::Font::systemFontOfSize(12));
    summary->setTextColor(Function::getColorForTitle1());
    summary->setTextAlignment(ui::TextAlignment::Right);
    summary->setText(episode.summary());

    ui::View *line = Function::viewFindWithView(row, LineTag);
    // Drawn inside the row's height, since the next row begins right at kCellHeight.
    line->setFrame(QRectF(0, kCellHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    return cell;
}
