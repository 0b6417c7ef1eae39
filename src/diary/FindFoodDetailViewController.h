// The page of one food of the catalogue: a header with its picture, name,
// energy per 100 g, slimming-index stars and favourite button, then the
// nutrients per 100 g (kcal and kJ) and up to seven text sections. "分享"
// shares a snapshot of the page.
#pragma once

#include "diary/FoodDetail.h"
#include "diary/FoodFavourite.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

class FindFoodDetailViewController : public RootViewController
{
    Q_OBJECT
public:
    static constexpr qreal kHeaderHeight = 60;
    static constexpr qreal kNutrientRowHeight = 40;

    explicit FindFoodDetailViewController(QObject *parent = nullptr);
    ~FindFoodDetailViewController() override;

    int foodId() const { return m_foodId; }
    void setFoodId(int id) { m_foodId = id; }

    void viewDidLoad() override;
    void handleShoucangButtonClickEvent();
    void share();

    // "%d 大卡 / %.0f 千焦" of an energy in kcal.
    static QString energyRowText(int kcal);

    const std::optional<FoodDetail> &data() const { return m_data; }
    bool isFav() const { return m_favourite.isFav(); }
    ui::Button *shoucangButton() const { return m_favourite.button(); }
    ui::ScrollView *scrollView() const { return m_scrollView.data(); }
    // The texts of the nutrients table, row by row (left, right).
    QList<QPair<QString, QString>> nutrientRows() const;
    // The headings of the text sections shown, in order.
    QStringList sectionTitles() const;
    qreal contentHeight() const;

private:
    void loadData();
    void createPageContent();
    ui::View *createHeader(qreal width);
    qreal addNutrients(ui::View *content, qreal y, qreal width);
    qreal addSection(ui::View *content, qreal y, qreal width, const FoodDetail::Section &section);

    int m_foodId = 0;
    std::optional<FoodDetail> m_data;
    FoodFavourite m_favourite;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_content;
    QList<QPair<QString, QString>> m_nutrientRows;
    QStringList m_sectionTitles;
};
