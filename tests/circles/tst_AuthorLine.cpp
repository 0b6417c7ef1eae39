// The author's line of a post (name, clothing size, level) on the feed's
// card and on the post's page: a long name is cut so the badges after it
// stay on the card, clear of the card's menu; a short one is whole.
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziShowTableViewCells.h"
#include "circles/QuanziTableViewCell.h"

#include "app/util/Function.h"

#include "Shots.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QTest>

namespace {

Quanzi postBy(const QString &name)
{
    return Quanzi::initWithAttributes({{"Id", 1},
                                       {"UserId", 7},
                                       {"Content", QStringLiteral("今天跑了五公里")},
                                       {"UserBase", QJsonObject{{"Username", name}, {"Sex", "女"}}},
                                       {"DataCount", QJsonObject{{"Level", 12}}},
                                       {"NewBodyParam", QJsonObject{{"Shengao", 160}, {"Weight", 55.0}}}});
}

// The label showing exactly `text` (or, with `prefix`, starting with it).
ui::Label *labelShowing(QWidget *cell, const QString &text, bool prefix = false)
{
    for (ui::Label *label : cell->findChildren<ui::Label *>())
        if (prefix ? label->text().startsWith(text) : label->text() == text)
            return label;
    return nullptr;
}

QRectF inCell(QWidget *cell, ui::View *view)
{
    return QRectF(view->mapTo(cell, QPoint(0, 0)), view->frame().size());
}

} // namespace

class AuthorLineTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { basescreen::resetStage(); }

    void aLongNameIsCutBeforeTheBadges_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("name");
        QTest::newRow("card, long") << false << QStringLiteral("一个名字特别特别长的减肥达人今天也要加油鸭😄");
        QTest::newRow("card, short") << false << QStringLiteral("小雨");
        QTest::newRow("post page, long") << true << QStringLiteral("一个名字特别特别长的减肥达人今天也要加油鸭😄");
        QTest::newRow("post page, short") << true << QStringLiteral("小雨");
    }
    void aLongNameIsCutBeforeTheBadges()
    {
        QFETCH(bool, detail);
        QFETCH(QString, name);
        const qreal width = Function::getScreenWidth();
        std::unique_ptr<ui::TableViewCell> cell;
        qreal right = 0; // where the line must end, in the cell
        if (detail) {
            auto *page = new QuanziShowMainTableViewCell;
            cell.reset(page);
            page->setFrame(QRectF(0, 0, width, 200));
            page->setQuanzi(postBy(name));
            right = width - 10; // the card's inner edge
        } else {
            auto *card = new QuanziTableViewCell;
            cell.reset(card);
            card->setFrame(QRectF(0, 0, width, 200));
            card->setQuanzi(postBy(name));
            right = inCell(card, card->menuButton()).left();
        }
        ui::Label *nameLabel = labelShowing(cell.get(), name);
        ui::Label *level = labelShowing(cell.get(), QStringLiteral("L."), true);
        QVERIFY(nameLabel && level);
        QVERIFY2(inCell(cell.get(), level).right() <= right + 0.5,
                 qPrintable(QStringLiteral("the level ends at %1, past %2").arg(inCell(cell.get(), level).right()).arg(right)));
        if (name.size() >= 4)
            zt::shoot(cell.get(), detail ? "circles_author_line_post_page" : "circles_author_line_card");
        const qreal whole = nameLabel->font().widthOfText(name);
        if (name.size() < 4)
            QCOMPARE(nameLabel->frame().width(), whole);
        else
            QVERIFY(nameLabel->frame().width() < whole);
    }
};

ZELVARA_TEST(AuthorLineTest)
#include "tst_AuthorLine.moc"
