// A press that moved further than a tap's slop is no tap, wherever it ends:
// on a page's link, a table's row, a button or a page control, whether the
// surface under it could follow the finger that way or not. A press that
// stays within the slop still taps.
#include "Fingers.h"
#include "TestRegistry.h"
#include "WebPages.h"
#include "WebViewOutcome.h"

#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapSlop.h"
#include "platform/ui/WebView.h"

#include <QTest>

#include <memory>

namespace {

enum class Surface { PageLink, TableRow, Button, PageControl };
enum class Content { Bigger, Smaller };

const QSize kScreen(375, 667);

// Links that each fill a band of kLinkBand points, in large letters; the
// long ones are wider than the view. A short swipe starts and ends on the
// same link.
constexpr int kLinkBand = 120;

QString bigLinks(int count, bool wide)
{
    const QString words = wide ? QStringLiteral("第%1段很长很长很长很长很长") : QStringLiteral("第%1段");
    QString html = QStringLiteral("<style>body{margin:0} a{display:block;height:%1px;font-size:48px;"
                                  "white-space:pre}</style>")
                       .arg(kLinkBand);
    for (int n = 1; n <= count; ++n)
        html += QStringLiteral("<a href=\"p%1.html\">%2</a>").arg(n).arg(words.arg(n));
    return html;
}

const QUrl kLinkBase(QStringLiteral("http://127.0.0.1:1/docs/"));

// Rows tall enough that a short swipe up or down stays on one.
struct Rows : ui::TableViewDataSource,
              ui::TableViewDelegate
{
    int count = 0;
    QList<ui::IndexPath> selected;
    int tableViewNumberOfRowsInSection(ui::TableView *, int) override { return count; }
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &path) override
    {
        ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(path.row));
        return cell;
    }
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &) override { return 120; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView *, const ui::IndexPath &path) override { selected << path; }
};

using Links = zt::WebViewLinks;

} // namespace

Q_DECLARE_METATYPE(Surface)
Q_DECLARE_METATYPE(Content)

class UiSwipesAreNoTapsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ui::View> m_screen;
    Links m_links;
    Rows m_rows;
    int m_taps = 0;
    QPoint m_target; // where the surface's tappable thing is, in the screen

    // The surface shown on a phone-sized screen, its tappable thing at m_target.
    void show(Surface surface, Content content)
    {
        const bool bigger = content == Content::Bigger;
        m_screen = std::make_unique<ui::View>(QRectF(QPointF(), kScreen));
        m_links = Links();
        m_rows = Rows();
        m_taps = 0;
        switch (surface) {
        case Surface::PageLink: {
            auto *web = new ui::WebView(QRectF(QPointF(), kScreen), m_screen.get());
            web->setDelegate(&m_links);
            m_screen->show();
            web->loadHTMLStringBaseURL(bigLinks(bigger ? 40 : 3, bigger), kLinkBase);
            QTRY_VERIFY_WITH_TIMEOUT(m_links.done(), 30000);
            QTRY_VERIFY(zt::pageTakesFingers(web));
            // The second link, in the middle of its band.
            m_target = QPoint(180, kLinkBand + kLinkBand / 2);
            break;
        }
        case Surface::TableRow: {
            auto *table = new ui::TableView(QRectF(QPointF(), kScreen), ui::TableViewStyle::Plain, m_screen.get());
            m_rows.count = bigger ? 40 : 3;
            table->setDataSource(&m_rows);
            table->setDelegate(&m_rows);
            table->reloadData();
            m_target = QPoint(180, 120 + 60);
            break;
        }
        case Surface::Button:
        case Surface::PageControl: {
            auto *scroll = new ui::ScrollView(QRectF(QPointF(), kScreen), m_screen.get());
            scroll->setContentSize(bigger ? QSizeF(kScreen * 3) : QSizeF(kScreen));
            const QRectF frame(60, 200, 240, 200);
            if (surface == Surface::Button) {
                auto *button = new ui::Button(frame, scroll);
                button->onTouchUpInside([this] { ++m_taps; });
            } else {
                auto *dots = new ui::PageControl(frame, scroll);
                dots->setNumberOfPages(5);
                dots->onValueChanged([this] { ++m_taps; });
            }
            m_target = frame.center().toPoint() + QPoint(40, 0); // its right half turns a page on
            break;
        }
        }
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    int taps(Surface surface) const
    {
        switch (surface) {
        case Surface::PageLink:
            return m_links.timesAsked(kLinkBase.resolved(QUrl(QStringLiteral("p2.html"))));
        case Surface::TableRow:
            return int(m_rows.selected.size());
        default:
            return m_taps;
        }
    }

    // A finger down half `by` before the target, moved in steps to half
    // `by` past it, and lifted there. On a page it rests before it lifts:
    // a page's glide runs on the engine's own clock, which a test cannot
    // wait on, and a tap during a glide only stops it.
    void swipe(QPoint by, bool rest)
    {
        QWindow *window = m_screen->windowHandle();
        const QPoint from = m_target - by / 2;
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(window, from + by * step / 6);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + by, rest ? zt::kRestBeforeLiftMs : -1);
    }

private slots:
    void cleanup()
    {
        m_screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aSwipeEndingOnATappableThingTapsNothing_data()
    {
        QTest::addColumn<Surface>("surface");
        QTest::addColumn<Content>("content");
        QTest::addColumn<QPoint>("by");
        const struct
        {
            const char *name;
            Surface surface;
        } surfaces[] = {{"page link", Surface::PageLink},
                        {"table row", Surface::TableRow},
                        {"button", Surface::Button},
                        {"page control", Surface::PageControl}};
        const struct
        {
            const char *name;
            QPoint by;
        } directions[]
            = {{"up", QPoint(0, -30)}, {"down", QPoint(0, 30)}, {"left", QPoint(-30, 0)}, {"right", QPoint(30, 0)}};
        for (const auto &surface : surfaces) {
            for (const Content content : {Content::Bigger, Content::Smaller}) {
                const char *size = content == Content::Bigger ? "bigger than the view" : "no bigger than the view";
                for (const auto &direction : directions)
                    QTest::addRow("%s, %s, %s", surface.name, size, direction.name)
                        << surface.surface << content << direction.by;
                // Within the slop it is still a tap.
                const QPoint within(int(ui::TapSlop::kSlop) - 3, 0);
                QTest::addRow("%s, %s, a tap that shook", surface.name, size) << surface.surface << content << within;
                QTest::addRow("%s, %s, a still tap", surface.name, size) << surface.surface << content << QPoint();
            }
        }
    }
    void aSwipeEndingOnATappableThingTapsNothing()
    {
        QFETCH(Surface, surface);
        QFETCH(Content, content);
        QFETCH(QPoint, by);
        show(surface, content);
        if (QTest::currentTestFailed())
            return;
        const bool tap = by.manhattanLength() < ui::TapSlop::kSlop;
        if (surface == Surface::PageLink) {
            // A page answers a tap later, in its own process, and one tap
            // after another: once a tap on the third link has been asked
            // about, the swipe's own tap, had there been one, was too.
            swipe(by, true);
            const QUrl third = kLinkBase.resolved(QUrl(QStringLiteral("p3.html")));
            QTest::mouseClick(m_screen->windowHandle(), Qt::LeftButton, {}, QPoint(180, 2 * kLinkBand + kLinkBand / 2));
            QTRY_COMPARE(m_links.timesAsked(third), 1);
            QCOMPARE(taps(surface), tap ? 1 : 0);
            return;
        }
        swipe(by, false);
        // A tap answers at its release; a glide or a bounce may go on.
        QCoreApplication::processEvents();
        QCOMPARE(taps(surface), tap ? 1 : 0);
        // A tap on the same place, the surface back where it began, is one.
        auto *scroll = m_screen->findChild<ui::ScrollView *>();
        QTRY_VERIFY(!scroll->isDecelerating());
        scroll->setContentOffset(QPointF());
        const int before = taps(surface);
        QTest::mouseClick(m_screen->windowHandle(), Qt::LeftButton, {}, m_target);
        QCOMPARE(taps(surface), before + 1);
    }
};

ZELVARA_TEST(UiSwipesAreNoTapsTest)
#include "tst_UiSwipesAreNoTaps.moc"
