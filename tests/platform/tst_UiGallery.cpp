// A sample phone screen put together from the kit: a navigation bar with a
// title, a back item and a text item, a grouped table, then an alert, an
// action sheet and the HUD over it. With ZELVARA_SHOTS set it writes the
// pictures for a look; without, it checks that the pieces fit together.
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

namespace {
// The comma operator runs addResetHook while the program's statics are initialised, before a test
// starts, and then yields 0 so that there is a value for the constant.
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// A pushed screen that is data source and delegate of its own table. The table asks for the number
// of sections, then of rows, then for cells, and all three answers come from `sections`.
class SettingsScreen : public ui::ViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate
{
public:
    ui::TableView *table = nullptr;
    // One inner list per section, one string per row. The cell code picks out section 1, row 2 by
    // position, so moving "清除缓存" means changing that test as well.
    const QList<QStringList> sections{{"账号与安全", "个人资料"}, {"消息提醒", "隐私保护", "清除缓存"}, {"关于"}};

    void viewDidLoad() override
    {
        view()->setBackgroundColor(QColor("#efeff4"));
        table = new ui::TableView(view()->bounds(), ui::TableViewStyle::Grouped, view());
        table->setDataSource(this);
        table->setDelegate(this);
        table->show();
        navigationItem()->setRightBarButtonItem(new ui::BarButtonItem("保存", ui::BarButtonItem::Style::Done, [] {}));
    }
    int numberOfSectionsInTableView(ui::TableView *) override { return int(sections.size()); }
    int tableViewNumberOfRowsInSection(ui::TableView *, int section) override
    {
        return int(sections.at(section).size());
    }
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &path) override
    {
        // Null when no cell made with this identifier is free for reuse. A new cell gets the same
        // identifier, so that a later call can find it.
        ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, "row");
        cell->textLabel()->setText(sections.at(path.section).at(path.row));
        // The detail text is set for all rows, empty ones included: a reused cell would otherwise
        // carry "12.5M" over to a row that has none.
        cell->detailTextLabel()->setText(path.section == 1 && path.row == 2 ? "12.5M" : QString());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};
} // namespace

class TestUiGallery : public QObject
{
    Q_OBJECT
private slots:
    // Mentions the constant so that the compiler does not report it as unused. The hook itself is
    // registered long before this runs.
    void init() { Q_UNUSED(kResetHook); }

    void aSampleScreen_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::newRow("375x667") << QSizeF(375, 667);
        QTest::newRow("320x568") << QSizeF(320, 568);
    }

    void aSampleScreen()
    {
        QFETCH(QSizeF, screen);
        sys::DeviceProfile profile;
        profile.screenSize = screen;
        // Set before the window and its controllers are built, as they are laid out for this
        // screen size.
        sys::Device::setProfile(profile);
        const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());

        auto *me = new ui::ViewController;
        me->setTitle("我的");
        auto *nav = new ui::NavigationController(me);
        nav->setTabBarItem(new ui::TabBarItem("我", ui::Image::placeholder(QSizeF(25, 25)), ui::Image()));
        auto *other = new ui::NavigationController(new ui::ViewController);
        other->viewControllers().first()->setTitle("减肥");
        other->setTabBarItem(new ui::TabBarItem("减肥", ui::Image::placeholder(QSizeF(25, 25)), ui::Image()));
        auto *tabs = new ui::TabBarController;
        tabs->setViewControllers({other, nav});
        // Index 1 is `nav`, the second entry of the list above. The settings screen is pushed onto
        // it, so it has to be the stack on show.
        tabs->setSelectedIndex(1);
        ui::Window window;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();

        auto *settings = new SettingsScreen;
        settings->setTitle("设置");
        // Has to be set before the push, which reads it. The frame check below relies on it: the
        // screen reaches the bottom edge with no room left for the tab bar.
        settings->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(settings, false);
        // 64 is the status bar of 20 plus the navigation bar of 44, which leaves a height of 603
        // on the 375x667 screen and 504 on the 320x568 one.
        QCOMPARE(settings->view()->frame(), QRectF(0, 64, screen.width(), screen.height() - 64));
        QCOMPARE(settings->table->frame().size(), settings->view()->frame().size());
        QVERIFY(nav->navigationBar()->backButton());
        QCOMPARE(nav->navigationBar()->displayedTitle(), QString("设置"));
        QVERIFY(tabs->isTabBarHidden());
        QCoreApplication::processEvents();
        zt::shoot(&window, "gallery-" + size + "-screen");

        auto *alert = new ui::AlertView("清除缓存", "确定要清除图片缓存吗？", nullptr, "取消", {"确定"});
        alert->show();
        zt::shoot(&window, "gallery-" + size + "-alert");
        alert->pressButtonAtIndex(0);

        auto *sheet = new ui::ActionSheet(QString(), nullptr, "取消", QString(), {"相机", "照片"});
        sheet->show();
        // The sheet slides in, so the picture has to wait until its lower edge has reached the
        // bottom of the screen.
        QTRY_COMPARE(sheet->frame().bottom(), screen.height());
        zt::shoot(&window, "gallery-" + size + "-sheet");
        sheet->pressButtonAtIndex(2);

        auto *hud = new ui::ProgressHud(nav->view());
        hud->setLabelText("努力加载中");
        hud->show(false);
        // 37 is the side of the spinner in the HUD's own tests; the box has to be wider than that
        // to hold the label too.
        QVERIFY(hud->boxFrame().width() > 37);
        zt::shoot(&window, "gallery-" + size + "-hud");
        hud->hide(false);

        // Without animation the pop is complete on return, so the tab bar can be checked at once.
        nav->popViewController(false);
        QVERIFY(!tabs->isTabBarHidden());
        zt::shoot(&window, "gallery-" + size + "-tabs");
    }
};

ZELVARA_TEST(TestUiGallery)
#include "tst_UiGallery.moc"
