/*
 * Loads one food's detail when the view loads and lets the subclass build its page from it; the
 * food id must be set before that.
 */
#include "diary/FoodAmountScreen.h"

#include "diary/Food.h"

#include "app/util/Function.h"
#include "app/widgets/NavigationItemCustomItem.h"

FoodAmountScreen::FoodAmountScreen(const QString &saveTitle, QObject *parent)
    : DiaryChildScreen(parent), m_saveTitle(saveTitle)
{ }

void FoodAmountScreen::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    CustomBarItem *save = NavigationItemCustomItem::setItemWithTitle(navigationItem(), m_saveTitle, Qt::white, 14, 2);
    save->setOffset(5);
    save->addTarget(this, [this] { handleRightItemClickEvent(); });
    save->contentBarItem()->setEnabled(false);
    m_saveItem = save;
    loadData();
}

void FoodAmountScreen::loadData()
{
    showHud();
    Food::getDetailWithFoodId(m_foodId, this, [this](const std::optional<FoodDetail> &detail, const net::Error &error) {
        hideHud();
        if (error || !detail) {
            handleError(error);
            return;
        }
        // Stored first, because createPageContent reads the detail through data(). On a failure
        // neither step happens, so isBuilt() stays false and the save item stays off.
        m_data = detail;
        createPageContent();
    });
}
