// The first-use tips of the method screens closed by a tap as a user does:
// no tap of hers is lost. A tip showing a row clear passes the tap on it to
// the row; after a dimmed tip her next tap opens the row at once, also when
// it follows the closing tap quickly at the same place (as a double tap), and
// also when a second tip came up in the first one's place: that one lets the
// tap through to any row.
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/RenwuFangfaCategoriesViewController.h"
#include "plans/RenwuFangfaDetailViewController.h"
#include "plans/RenwuFangfaSelectViewController.h"

#include "platform/ui/TableView.h"

#include <QTest>

Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

const QString kWayPath = QStringLiteral("/api/Mobile_FitnessWay");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");

enum class Tip { Categories, StagesFirst, StagesSecond, StagesBoth };

QJsonObject categorie(int id, const QString &title, int count)
{
    return {{"Id", id}, {"Title", title}, {"Content", "说明"}, {"Image", QJsonValue::Null}, {"FitnessWayCount", count}};
}

QJsonObject method(int id, const QString &title)
{
    return {{"Id", id},        {"Title", title}, {"Image", QJsonValue::Null}, {"Time", 21}, {"Effect", 3},
            {"Difficulty", 2}, {"Health", 1},    {"JoinPersonNumber", 5230}};
}

// A tap as the window system gives it: press and release 40 ms apart,
// `after` ms after the previous tap's release (below the double-click
// interval, the press also comes as a double click).
void tap(QWindow *window, const QPoint &point, int after)
{
    QTest::lastMouseTimestamp += after;
    const QPointF global = window->mapToGlobal(QPointF(point));
    qt_handleMouseEvent(window, point, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += 40;
    qt_handleMouseEvent(window, point, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
    QCoreApplication::processEvents();
}

// The middle of a row in window coordinates.
QPoint rowCentre(ui::TableView *table, const ui::IndexPath &path)
{
    const QRectF row = table->rectForRowAtIndexPath(path).translated(-table->contentOffset());
    return table->mapTo(table->window(), row.center().toPoint());
}

} // namespace

Q_DECLARE_METATYPE(Tip)

class TipTapsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        for (const QString &key :
             {SaveData::kTipsFangfaCategorie1, SaveData::kTipsFangfaSelect1, SaveData::kTipsFangfaSelect2})
            SaveData::removeValueFromSettingWithName(key);
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
        m_server->route("GET", kWayPath, [](const zt::RecordedRequest &r) {
            if (r.queryValue("fitnessWayCategoryId").isEmpty())
                return zt::Reply::json(basescreen::ok(QJsonObject{
                    {"FitnessWayCategories",
                     QJsonArray{QJsonObject{{"FitnessWayCategoryTitle", "饮食调整"},
                                            {"FitnessWayCategories",
                                             QJsonArray{categorie(11, "轻断食", 2), categorie(12, "低碳水", 1)}}}}}}));
            return zt::Reply::json(basescreen::ok(
                QJsonObject{{"FitnessWaies", QJsonArray{method(31, "21天轻断食"), method(32, "进阶")}}}));
        });
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void theTapAfterATipOpensTheRow_data()
    {
        QTest::addColumn<Tip>("tip");
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("row");
        for (const auto &[name, tip] :
             {std::pair{"categories", Tip::Categories}, std::pair{"stages, first tip", Tip::StagesFirst}}) {
            QTest::addRow("%s, a second later", name) << tip << 1000 << 0;
            QTest::addRow("%s, at once", name) << tip << 150 << 0;
        }
        QTest::newRow("stages, second tip") << Tip::StagesSecond << 1000 << 0;
        QTest::newRow("stages, both tips, a second apart") << Tip::StagesBoth << 1000 << 0;
        QTest::newRow("stages, both tips, at once") << Tip::StagesBoth << 150 << 0;
        // The second row lies under the second tip's dimmed part.
        QTest::newRow("stages, both tips, the second row 0.8 s later") << Tip::StagesBoth << 800 << 1;
        QTest::newRow("stages, both tips, the second row at once") << Tip::StagesBoth << 150 << 1;
    }
    void theTapAfterATipOpensTheRow()
    {
        QFETCH(Tip, tip);
        QFETCH(int, pause);
        QFETCH(int, row);
        if (tip == Tip::StagesSecond)
            SaveData::setValueToSettingWithName(SaveData::kTipsFangfaSelect1, QStringLiteral("ok"));
        else if (tip == Tip::StagesFirst)
            SaveData::setValueToSettingWithName(SaveData::kTipsFangfaSelect2, QStringLiteral("ok"));
        basescreen::Stage stage(new RootViewController);
        QWindow *window = stage.window.windowHandle();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        ui::TableView *table = nullptr;
        std::function<bool()> tipShown;
        if (tip == Tip::Categories) {
            auto *screen = new RenwuFangfaCategoriesViewController;
            screen->setTitle(QStringLiteral("选择减肥方法"));
            stage.nav->pushViewControllerAnimated(screen, false);
            tipShown = [screen] { return screen->rookieTipsRootView() != nullptr; };
            QTRY_VERIFY(tipShown());
            table = screen->tableView();
        } else {
            auto *screen = new RenwuFangfaSelectViewController;
            screen->setFitnessWayCategoryId(11);
            screen->setTitle(QStringLiteral("选择阶段"));
            stage.nav->pushViewControllerAnimated(screen, false);
            tipShown = [screen] { return screen->shownTip() != 0; };
            QTRY_VERIFY(tipShown());
            table = screen->tableView();
        }
        QTRY_VERIFY(table->cellForRowAtIndexPath({0, row}));
        const QPoint rowPoint = rowCentre(table, {0, row});

        // She taps the row she sees through the tip: the tip goes. A tip that
        // leaves the row clear lets that tap open it too; after a dimmed one
        // her next tap on the row opens it at once.
        tap(window, rowPoint, 1000);
        if (tip == Tip::StagesBoth) {
            // The first tip makes way for the second, which shows the first row clear.
            QTRY_COMPARE(static_cast<RenwuFangfaSelectViewController *>(stage.nav->topViewController())->shownTip(), 2);
            tap(window, rowPoint, pause);
        }
        QTRY_VERIFY(!tipShown());
        if (tip == Tip::StagesSecond || tip == Tip::StagesBoth) {
            QTRY_COMPARE(stage.nav->viewControllers().size(), 3);
        } else {
            QCOMPARE(stage.nav->viewControllers().size(), 2);
            tap(window, rowPoint, pause);
            QTRY_COMPARE(stage.nav->viewControllers().size(), 3);
        }
        if (tip == Tip::Categories) {
            QVERIFY(qobject_cast<RenwuFangfaSelectViewController *>(stage.nav->topViewController()));
        } else {
            auto *detail = qobject_cast<RenwuFangfaDetailViewController *>(stage.nav->topViewController());
            QVERIFY(detail);
            QCOMPARE(detail->thisId(), row == 0 ? 31 : 32); // the row she tapped
        }
    }
};

ZELVARA_TEST(TipTapsTest)

#include "tst_TipTaps.moc"
