/*
 * Loads one food by id and turns the reply into a page with a fixed header over a scrolling
 * column. The id has to be set before viewDidLoad, which adds the share button and sends the
 * request; the views are built once a detail has arrived and is stored in m_data, which the
 * builders read. Within the column, addNutrients and addSection take the current y, add their
 * block there and return the y below it. The row texts and section titles are recorded along the
 * way for the accessors to return.
 */
#include "diary/FindFoodDetailViewController.h"

#include "diary/DiaryViews.h"
#include "diary/Food.h"

#include "app/screens/SnapshotShare.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

struct Nutrient
{
    const char *title;
    const char *key;
};
// The order here is the order of the rows under the energy. Titles are read as UTF-8 and keys as
// Latin-1, so a key must stay within Latin-1.
const Nutrient kNutrients[] = {{"蛋白质", "DBZ"}, {"脂肪", "ZF"}, {"碳水化合物", "TSHHW"}, {"膳食纤维", "QWS"}};

qreal gramsOf(const FoodDetail &detail, const char *key)
{
    return double(detail.nutrient(QString::fromLatin1(key)));
}

} // namespace

FindFoodDetailViewController::FindFoodDetailViewController(QObject *parent) : RootViewController(parent) { }

FindFoodDetailViewController::~FindFoodDetailViewController() = default;

QString FindFoodDetailViewController::energyRowText(int kcal)
{
    return Function::stringWithFormat("%d 大卡 / %.0f 千焦", kcal, FoodDetail::kilojoulesForHeat(kcal));
}

void FindFoodDetailViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    CustomBarItem *shareItem
        = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("分享"), Qt::white, 14, 2);
    shareItem->setOffset(5);
    shareItem->addTarget(this, [this] { share(); });
    loadData();
}

void FindFoodDetailViewController::loadData()
{
    showHud();
    Food::getDetailWithFoodId(m_foodId, this, [this](const std::optional<FoodDetail> &detail, const net::Error &error) {
        hideHud();
        // A reply without a detail is handled like an error, even when the error itself is unset.
        // The page then stays unbuilt, which is why the builders can dereference m_data without a
        // check.
        if (error || !detail) {
            handleError(error);
            return;
        }
        m_data = detail;
        createPageContent();
    });
}

void FindFoodDetailViewController::createPageContent()
{
    const qreal width = Function::getScreenWidth();
    // Built detached and added last: the page arrives after the screen is shown.
    ui::View *header = createHeader(width);
    auto *sv = new ui::ScrollView(QRectF(0, kHeaderHeight, width, Function::getScreenHeight(this) - kHeaderHeight));
    sv->setBackgroundColor(Qt::transparent);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);
    sv->setAlwaysBounceVertical(true);
    auto *content = new ui::View(QRectF(0, 0, width, 0), sv);

    diaryview::label(QRectF(10, 0, width - 10, 40), 14, Function::getColorForTitle3(), ui::TextAlignment::Left, content)
        ->setText(QStringLiteral("营养信息表"));
    diaryview::line(QRectF(0, 40, width, ui::View::hairline()), content);
    // From here y is the bottom of what has been placed. With a hairline of 0.5 the table starts
    // at 40.5 and ends at 300.5; without any section the margin of 10 brings the content to 310.5.
    qreal y = addNutrients(content, 40 + ui::View::hairline(), width);
    for (const FoodDetail::Section &section : FoodDetail::sections())
        if (m_data->showsSection(section.key))
            y = addSection(content, y, width, section);
    y += 10;
    // The content view was created with no height because the total is known only now. The scroll
    // view needs the same size separately, as its scrolling range.
    content->setFrame(QRectF(0, 0, width, y));
    sv->setContentSize(QSizeF(width, y));
    m_scrollView = sv;
    m_content = content;
    view()->addSubview(header);
    view()->addSubview(sv);
}

ui::View *FindFoodDetailViewController::createHeader(qreal width)
{
    auto *header = new ui::View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Qt::white);
    const qreal energyWidth
        = diaryview::fillSummary(header, m_data->bigImage(), m_data->title(),
                                 Function::stringWithFormat("%d", m_data->heat()), QStringLiteral("大卡/100克"));
    // The stars start 78 after the left edge of the unit text, which fillSummary puts at
    // energyWidth + 62, so they shift with the number: a width of 24 gives 164. The zero size is
    // replaced by fillStars.
    auto *stars = new ui::View(QRectF(energyWidth + 140, 34, 0, 0), header);
    stars->setTag(diaryview::StarBarTag);
    diaryview::fillStars(stars, Food::litStarsForIndex(m_data->shoushengzhishu()));
    // The tap goes through the handler rather than straight to the toggle, because the handler
    // checks the login first.
    m_favourite.attach(new ui::Button(QRectF(width - 50, 0, 50, kHeaderHeight), header), m_data->isFav(),
                       [this] { handleShoucangButtonClickEvent(); });
    diaryview::line(QRectF(0, kHeaderHeight - ui::View::hairline(), width, ui::View::hairline()), header);
    return header;
}

qreal FindFoodDetailViewController::addNutrients(ui::View *content, qreal y, qreal width)
{
    // Six rows of 40 plus 10 above and below make 260. Another entry in kNutrients needs 40 more
    // here, as the height isn't derived from the row count.
    constexpr qreal kTableHeight = 260;
    auto *table = new ui::View(QRectF(0, y, width, kTableHeight), content);
    table->setBackgroundColor(Qt::white);
    diaryview::line(QRectF(0, kTableHeight - ui::View::hairline(), width, ui::View::hairline()), table);
    m_nutrientRows = {{QStringLiteral("营养元素"), QStringLiteral("每100克")},
                      {QStringLiteral("热量"), energyRowText(m_data->heat())}};
    for (const Nutrient &n : kNutrients)
        m_nutrientRows.append(
            {QString::fromUtf8(n.title), Function::stringWithFormat("%.1f 克", gramsOf(*m_data, n.key))});
    for (int r = 0; r < m_nutrientRows.size(); ++r) {
        const qreal rowWidth = width - 20;
        auto *row = new ui::View(QRectF(10, 10 + kNutrientRowHeight * r, rowWidth, kNutrientRowHeight), table);
        row->setBackgroundColor(r == 0  ? Function::getColorForNutrientHead()
                                : r % 2 ? Function::getColorForNutrientOdd()
                                        : Function::getColorForNutrientEven());
        const QRectF frame(10, 0, rowWidth - 20, kNutrientRowHeight);
        diaryview::label(frame, 15, Function::getColorForTitle2(), ui::TextAlignment::Left, row)
            ->setText(m_nutrientRows.at(r).first);
        diaryview::label(frame, 15, Function::getColorForTitle2(), ui::TextAlignment::Right, row)
            ->setText(m_nutrientRows.at(r).second);
    }
    return y + kTableHeight;
}

qreal FindFoodDetailViewController::addSection(ui::View *content, qreal y, qreal width,
                                               const FoodDetail::Section &section)
{
    diaryview::label(QRectF(10, y, width - 10, 40), 14, Function::getColorForTitle3(), ui::TextAlignment::Left, content)
        ->setText(section.title);
    m_sectionTitles << section.title;
    const QString text = m_data->sectionText(section.key);
    // Measured with the font size and width that the label below uses; if one is changed without
    // the other, the text no longer matches its box. A text 36 high gives a box of 56 and moves y
    // on by 96.
    const qreal h = Function::getTextHeight(text, ui::Font::systemFontOfSize(15), width - 20, 10000);
    auto *box = new ui::View(QRectF(0, y + 40, width, h + 20), content);
    box->setBackgroundColor(Qt::white);
    diaryview::line(QRectF(0, 0, width, ui::View::hairline()), box);
    diaryview::line(QRectF(0, h + 20 - ui::View::hairline(), width, ui::View::hairline()), box);
    ui::Label *label = diaryview::label(QRectF(10, 10, width - 20, h), 15, Function::getColorForTitle2(),
                                        ui::TextAlignment::Left, box);
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setClipsToBounds(true);
    label->setText(text);
    return y + 40 + h + 20;
}

QList<QPair<QString, QString>> FindFoodDetailViewController::nutrientRows() const
{
    return m_nutrientRows;
}

QStringList FindFoodDetailViewController::sectionTitles() const
{
    return m_sectionTitles;
}

qreal FindFoodDetailViewController::contentHeight() const
{
    // Zero until the reply has been turned into a page.
    return m_scrollView ? m_scrollView->contentSize().height() : 0;
}

void FindFoodDetailViewController::handleShoucangButtonClickEvent()
{
    if (!checkLogin())
        return;
    m_favourite.toggle(this, m_foodId);
}

void FindFoodDetailViewController::share()
{
    SnapshotShare::shareSnapshotOfScreen(this);
}
