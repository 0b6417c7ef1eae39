// Controls and ready-made views: switch, segments, slider, badge, search bar,
// pickers, pull-to-refresh and the web view.
#include "Fingers.h"
#include "Pngs.h"
#include "TestRegistry.h"
#include "FakeServer.h"
#include "Pixels.h"
#include "Shots.h"
#include "WebPages.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/sys/Clock.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A list screen's pull-to-refresh wiring, as the app's list screens do it.
struct PullScreen : ui::TableViewDataSource,
                    ui::TableViewDelegate,
                    ui::RefreshHeaderDelegate
{
    // Has to be set before the table first scrolls, as the scroll callbacks below use it without a
    // check. The table owns the header once it is added as a subview.
    ui::RefreshHeader *header = nullptr;
    // Plays the part of a running reload: raised when the header triggers, lowered by the test
    // when the data is said to have arrived.
    bool reloading = false;
    int triggered = 0;
    int tableViewNumberOfRowsInSection(ui::TableView *, int) override { return 5; }
    // A reused cell is taken as it is; a new one gets the same identifier, without which it could
    // not be found for reuse later.
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &) override
    {
        auto *cell = table->dequeueReusableCellWithIdentifier("c");
        return cell ? cell : new ui::TableViewCell(ui::TableViewCellStyle::Default, "c");
    }
    // The header is told of scrolling by its screen through this call and the one below. This one
    // follows the pull while it lasts, the other decides at the release.
    void scrollViewDidScroll(ui::ScrollView *scroll) override { header->refreshScrollViewDidScroll(scroll); }
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scroll, bool) override
    {
        header->refreshScrollViewDidEndDragging(scroll);
    }
    // Only starts the reload. The header stays open until
    // refreshScrollViewDataSourceDidFinishedLoading is called.
    void refreshHeaderDidTriggerRefresh(ui::RefreshHeader *) override
    {
        ++triggered;
        reloading = true;
    }
    bool refreshHeaderDataSourceIsLoading(ui::RefreshHeader *) override { return reloading; }
    // A fixed time, so that the header's text can be compared word for word.
    QDateTime refreshHeaderDataSourceLastUpdated(ui::RefreshHeader *) override
    {
        return QDateTime(QDate(2015, 7, 12), QTime(9, 30));
    }
};

struct Wheels : ui::PickerViewDataSource,
                ui::PickerViewDelegate
{
    // Pairs of row and component, in the order in which the picker reported them.
    QList<QPair<int, int>> picks;
    int numberOfComponentsInPickerView(ui::PickerView *) override { return 2; }
    // The first wheel has 40 rows and the second 5, so a mix-up of the two components shows in the
    // results.
    int pickerViewNumberOfRowsInComponent(ui::PickerView *, int component) override { return component ? 5 : 40; }
    QString pickerViewTitleForRowForComponent(ui::PickerView *, int row, int component) override
    {
        // Weights start at 30, so row 23 of the first wheel reads 53公斤, while the second wheel's
        // number is the row itself.
        return component ? QString("%1厘米").arg(row) : QString("%1公斤").arg(row + 30);
    }
    void pickerViewDidSelectRowInComponent(ui::PickerView *, int row, int component) override
    {
        picks.append({row, component});
    }
};

struct Links : ui::WebViewDelegate
{
    // Filled before the answer is given, so refused addresses are in it too.
    QList<QUrl> asked;
    int finished = 0;
    // Links are refused until a test raises this.
    bool allow = false;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView *, const QUrl &url,
                                                         ui::WebViewNavigationType) override
    {
        asked << url;
        return allow;
    }
    void webViewDidFinishLoad(ui::WebView *) override { ++finished; }
};

// A plain picture of a known size, so that the page's height can be worked out from its
// proportions.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return zt::pngBytes(image);
}

} // namespace

class TestUiControls : public QObject
{
    Q_OBJECT
private slots:
    void switchReportsRealChangesOnce()
    {
        ui::View screen(QRectF(0, 0, 200, 60));
        auto *control = new ui::Switch(QRectF(10, 10, 50, 30), &screen);
        QSignalSpy changed(control, &ui::Switch::valueChanged);
        int seen = 0;
        // Adds 1 for each change to on and 10 for each change to off, so the sum tells both counts
        // apart: one of each is 11, and a doubled call would make it 12 or 21.
        control->onValueChanged([&](ui::Switch *s) { seen += s->isOn() ? 1 : 10; });

        control->setOn(true);
        QCOMPARE(changed.count(), 1);
        control->setOn(true); // same value: nothing
        // Asking for an animation makes no difference to reporting: the value is already on, so
        // nothing is sent.
        control->setOnAnimated(true, true);
        QCOMPARE(changed.count(), 1);
        control->setOn(false);
        QCOMPARE(changed.count(), 2);
        // Changes made from code are reported just like taps, which differs from the segmented
        // control below.
        QCOMPARE(seen, 11);

        screen.show();
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(25, 15));
        QVERIFY(control->isOn());
        QCOMPARE(changed.count(), 3);
        control->setTintColor(QColor("#dddddd"));
        control->setOnTintColor(QColor("#ff6d5c"));
        // The value changes at once but the thumb slides there, so the picture is taken only after
        // it has arrived.
        QTRY_COMPARE(control->thumbPosition(), 1.0);
        zt::shoot(&screen, "switch_on");
    }

    void segmentsReportTapsOnly()
    {
        ui::View screen(QRectF(0, 0, 240, 50));
        auto *segments = new ui::SegmentedControl({"动态", "体重", "计划"}, &screen);
        segments->setFrame(QRectF(10, 10, 210, 29));
        segments->setTintColor(QColor("#ff527b"));
        QSignalSpy changed(segments, &ui::SegmentedControl::valueChanged);
        // A selection made from code changes the index silently; valueChanged is kept for the
        // user's taps.
        segments->setSelectedSegmentIndex(0);
        QCOMPARE(changed.count(), 0);
        screen.show();
        // Three segments share 210 points, 70 each, so x = 105 is the middle of the second one (70
        // to 140).
        QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(105, 15));
        QCOMPARE(segments->selectedSegmentIndex(), 1);
        QCOMPARE(changed.count(), 1);
        QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(105, 15)); // already selected
        QCOMPARE(changed.count(), 1);
        zt::shoot(&screen, "segments");
    }

    // The selected segment's title must read on its fill whatever the tint:
    // a white control on a coloured bar most of all.
    void selectedSegmentTitleReadsOnAnyTint_data()
    {
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<QColor>("behind");
        // The hardest row: the fill is white, so a title drawn in white as well would disappear.
        QTest::newRow("white on the pink bar") << QColor(Qt::white) << QColor("#ff527b");
        QTest::newRow("pink on white") << QColor("#ff527b") << QColor(Qt::white);
        QTest::newRow("default blue on white") << QColor(0x00, 0x7a, 0xff) << QColor(Qt::white);
        QTest::newRow("black on pale grey") << QColor(Qt::black) << QColor("#f0f0f0");
    }

    void selectedSegmentTitleReadsOnAnyTint()
    {
        QFETCH(QColor, tint);
        QFETCH(QColor, behind);
        ui::View bar(QRectF(0, 0, 240, 50));
        bar.setBackgroundColor(behind);
        auto *segments = new ui::SegmentedControl({"动态", "话题"}, &bar);
        segments->setFrame(QRectF(45, 10, 150, 30));
        segments->setTintColor(tint);
        segments->setSelectedSegmentIndex(0);
        bar.show();
        const QImage image = bar.grab().toImage();
        // The colour's name without its leading # goes into the picture's name, so each row keeps
        // a picture of its own.
        zt::shoot(&bar, QStringLiteral("segments_selected_%1").arg(tint.name().mid(1)));
        // Inside the selected segment (its outline left out), the title's
        // strokes stand apart from the fill; the other title from the bar.
        const QRect selected = segments->geometry().adjusted(4, 4, -int(segments->width() / 2) - 4, -4);
        // The area is the left half of the control less 4 points on each side: from x = 49, 67
        // wide and 22 high. What differs from the tint inside it can only be the title, and more
        // than 20 such pixels are asked for.
        QVERIFY2(zt::pixelsApartFrom(image, selected, tint) > 20,
                 qPrintable(QString::number(zt::pixelsApartFrom(image, selected, tint))));
        // Half of 150 is 75, so the same area moves over the second segment, whose ground is the
        // bar's colour and not the tint.
        const QRect other = selected.translated(int(segments->width() / 2), 0);
        QVERIFY(zt::pixelsApartFrom(image, other, behind) > 20);
    }

    void sliderAndPageControlFollowTaps()
    {
        ui::View screen(QRectF(0, 0, 320, 100));
        auto *slider = new ui::Slider(QRectF(10, 10, 300, 30), &screen);
        slider->setMinimumValue(40);
        slider->setMaximumValue(100);
        slider->setValue(200); // kept within the range
        QCOMPARE(slider->value(), 100.0f);
        // The spy is made after the value set from code, so it counts the tap alone.
        QSignalSpy moved(slider, &ui::Slider::valueChanged);
        auto *pages = new ui::PageControl(QRectF(10, 50, 300, 37), &screen);
        pages->setNumberOfPages(3);
        QSignalSpy turned(pages, &ui::PageControl::valueChanged);
        screen.show();
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(14, 15));
        // A plain share of the width would give 40 + 60 * 14 / 300 = 42.8. Getting exactly 40
        // means the minimum is reached a little before the view's left edge.
        QCOMPARE(slider->value(), 40.0f);
        QCOMPARE(moved.count(), 1);
        QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(250, 18));
        // A tap on the right side goes one page on, not to the place tapped: x = 250 of 300 would
        // otherwise be the third page.
        QCOMPARE(pages->currentPage(), 1);
        QCOMPARE(turned.count(), 1);
        QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(20, 18));
        QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(20, 18)); // already the first
        QCOMPARE(pages->currentPage(), 0);
        // Two taps on the left add one signal only, as the second finds the first page already
        // showing.
        QCOMPARE(turned.count(), 2);

        ui::ProgressView progress(QRectF(0, 0, 100, 2));
        progress.setProgress(1.5f);
        // Progress is held to at most 1, so a sum that overshoots still draws a full bar.
        QCOMPARE(progress.progress(), 1.0f);
        ui::ActivityIndicator spinner(ui::ActivityIndicatorStyle::Gray);
        spinner.startAnimating();
        QVERIFY(!spinner.isHidden() && spinner.isAnimating());
        spinner.stopAnimating();
        // Stopping also hides the spinner, so a caller has no need to hide it separately.
        QVERIFY(spinner.isHidden());
    }

    void badgeZeroIsADot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("hidden");
        // The text "0" is a marker for a dot without a number, not a count to be shown.
        QTest::newRow("dot") << "0" << QSizeF(ui::Badge::dotSize, ui::Badge::dotSize) << false;
        // One digit gives a pill as wide as it is high, a circle; longer texts widen it.
        QTest::newRow("number") << "8" << QSizeF(ui::Badge::pillHeight, ui::Badge::pillHeight) << false;
        QTest::newRow("empty") << "" << QSizeF(0, 0) << true;
    }

    void badgeZeroIsADot()
    {
        QFETCH(QString, text);
        QFETCH(QSizeF, size);
        QFETCH(bool, hidden);
        ui::View tab(QRectF(0, 0, 64, 49));
        tab.setBackgroundColor(Qt::white);
        auto *badge = new ui::Badge(&tab);
        // An empty frame sets only the place. Whatever size the text brings, its centre stays
        // there, so a size s puts the origin at 40 - s / 2 and 4 - s / 2.
        badge->setFrame(QRectF(40, 4, 0, 0));
        badge->setBadgeText(text);
        QCOMPARE(badge->frame().size(), size);
        QCOMPARE(badge->isHidden(), hidden);
        QCOMPARE(badge->frame().center(), QPointF(40, 4)); // grows around its place
        if (!hidden) {
            tab.show();
            const QImage image = tab.grab().toImage();
            // The dot's centre, or the pill's red beside its white number.
            const int x = text == "0" ? 40 : badge->geometry().left() + 2;
            // Row 4 is the badge's vertical middle. For the number, x is 2 pixels in from the left
            // edge, clear of the white digit in the centre.
            QCOMPARE(image.pixelColor(x, 4), QColor(0xff, 0x3b, 0x30));
        }
        // The same badge takes a new text, coming from a dot, a circle or hidden, and three digits
        // must widen it without changing its height.
        badge->setBadgeText("128");
        QVERIFY(badge->frame().width() > ui::Badge::pillHeight);
        QCOMPARE(badge->frame().height(), ui::Badge::pillHeight);
    }

    void searchBarReportsToItsDelegate()
    {
        // Declared before the screen and so destroyed after it, which keeps the bar's delegate
        // pointer valid for as long as the bar lives.
        struct Recorder : ui::SearchBarDelegate
        {
            QStringList calls;
            void searchBarTextDidBeginEditing(ui::SearchBar *) override { calls << "begin"; }
            void searchBarTextDidChange(ui::SearchBar *, const QString &text) override { calls << "change:" + text; }
            void searchBarSearchButtonClicked(ui::SearchBar *bar) override
            {
                calls << "search:" + bar->text();
                // Gives up the focus from inside the callback, so the bar must cope with losing
                // its focus while it is still reporting.
                bar->resignFirstResponder();
            }
            void searchBarCancelButtonClicked(ui::SearchBar *) override { calls << "cancel"; }
        } recorder;
        ui::View screen(QRectF(0, 0, 320, 44));
        auto *bar = new ui::SearchBar(QRectF(0, 0, 320, 44), &screen);
        bar->setPlaceholder("搜索食物");
        bar->setDelegate(&recorder);
        bar->setShowsCancelButton(true);
        screen.show();
        // The keys go to the inner text field. Editing begins once, with the first key, and each
        // key then reports the whole text so far.
        QTest::keyClicks(bar->textField(), "ab");
        QTest::keyClick(bar->textField(), Qt::Key_Return);
        QVERIFY(bar->cancelButton()->isVisible());
        QTest::mouseClick(bar->cancelButton(), Qt::LeftButton, {}, QPoint(20, 20));
        // The order matters as well as the content: begin comes before the first change, and the
        // search sees the finished text.
        QCOMPARE(recorder.calls, (QStringList{"begin", "change:a", "change:ab", "search:ab", "cancel"}));
        bar->setText(QString());
        zt::shoot(&screen, "search_bar");
        bar->setShowsCancelButton(false);
        QVERIFY(bar->cancelButton()->isHidden());
        // Without the cancel button the field takes its room back: the bar's 320 less 16 for the
        // margins.
        QCOMPARE(bar->textField()->frame().width(), 304.0);
    }

    void pickerWheelsSettleOnARow()
    {
        Wheels wheels;
        ui::PickerView picker(QRectF(0, 0, 320, 216));
        picker.setDataSource(&wheels);
        picker.setDelegate(&wheels);
        QCOMPARE(picker.numberOfComponents(), 2);
        QCOMPARE(picker.selectedRowInComponent(0), 0);
        // Unanimated, so the row can be read back straight away.
        picker.selectRowInComponentAnimated(20, 0, false); // from code: no delegate call
        QCOMPARE(picker.selectedRowInComponent(0), 20);
        QVERIFY(wheels.picks.isEmpty());
        picker.show();

        // Up by three rows' height on the first wheel.
        const int x = int(picker.rectForComponent(0).center().x());
        // A row is 32 high, so dragging up by 96 moves three rows on, from 20 to 23.
        zt::drag(&picker, QPoint(x, 120), QPoint(x, 120 - 3 * 32));
        // The wheel settles after the finger is lifted and tells its delegate when it has landed.
        // Exactly one pick means that the rows passed on the way were not reported.
        QTRY_COMPARE(wheels.picks.size(), 1);
        QCOMPARE(wheels.picks.last(), qMakePair(23, 0));
        QCOMPARE(picker.selectedRowInComponent(0), 23);

        // A tap one row below the band turns the second wheel by one.
        const int x2 = int(picker.rectForComponent(1).center().x());
        // The band lies in the middle of the 216-point picker, at 108, so 32 below it is the
        // middle of the next row.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(x2, 108 + 32));
        // Pairs are row first, then component: row 1 of the second wheel.
        QTRY_COMPARE(wheels.picks.last(), qMakePair(1, 1));
        zt::shoot(&picker, "picker");
    }

    void datePickerKeepsRealDatesWithinLimits()
    {
        ui::DatePicker picker(QRectF(0, 0, 320, 216));
        picker.setDatePickerMode(ui::DatePickerMode::Date);
        picker.setMinimumDate(QDateTime(QDate(2014, 1, 1), QTime(0, 0)));
        picker.setMaximumDate(QDateTime(QDate(2015, 12, 31), QTime(0, 0)));
        QSignalSpy changed(&picker, &ui::DatePicker::valueChanged);
        // A date set from code moves the wheels but sends no signal, like a row selected in the
        // plain picker.
        picker.setDate(QDateTime(QDate(2015, 1, 31), QTime(8, 0)));
        QCOMPARE(picker.date().date(), QDate(2015, 1, 31));
        QCOMPARE(changed.count(), 0);
        // The wheels belong to the date picker and are only looked at here.
        ui::PickerView *wheels = picker.pickerView();
        QCOMPARE(wheels->numberOfComponents(), 3);
        // Years begin at the minimum's, 2014, so the row is 2015 - 2014 = 1.
        QCOMPARE(wheels->selectedRowInComponent(0), 1); // 2015 after 2014

        // February: the 31st becomes the 28th.
        picker.show();
        const int x = int(wheels->rectForComponent(1).center().x());
        // One row below the band on the month wheel moves January to February while the day wheel
        // still stands at 31.
        QTest::mouseClick(wheels, Qt::LeftButton, {}, QPoint(x, 108 + 32));
        QTRY_COMPARE(changed.count(), 1);
        // The day is cut to the month's last one instead of running over into March, and the whole
        // correction counts as a single change.
        QCOMPARE(picker.date().date(), QDate(2015, 2, 28));
        // The day wheel is rebuilt for the new month; its rows count from zero, so the 28th is row
        // 27.
        QCOMPARE(wheels->numberOfRowsInComponent(2), 28);
        QCOMPARE(wheels->selectedRowInComponent(2), 27);

        // Beyond the limits a date set from code stays within them.
        picker.setDate(QDateTime(QDate(2020, 5, 1), QTime(0, 0)));
        QCOMPARE(picker.date().date(), QDate(2015, 12, 31));

        // The wheels offer nothing before the minimum: in its month the
        // first day is the minimum's, in its year the first month.
        picker.setMinimumDate(QDateTime(QDate(2014, 5, 20), QTime(0, 0)));
        picker.setDate(QDateTime(QDate(2014, 5, 25), QTime(0, 0)));
        // Asks the delegate of the wheels for the titles, which checks the text without reading
        // pixels.
        const auto title = [wheels](int row, int component) {
            return wheels->delegate()->pickerViewTitleForRowForComponent(wheels, row, component);
        };
        QCOMPARE(title(0, 1), QStringLiteral("5月"));
        QCOMPARE(title(0, 2), QStringLiteral("20日"));
        // From the 20th to the 31st there are 31 - 20 + 1 = 12 days, and the 25th is 25 - 20 = 5
        // rows down.
        QCOMPARE(wheels->numberOfRowsInComponent(2), 12);
        QCOMPARE(wheels->selectedRowInComponent(2), 5);
        zt::shoot(&picker, "date_picker");

        ui::DatePicker time(QRectF(0, 0, 320, 216));
        time.setDatePickerMode(ui::DatePickerMode::Time);
        time.setDate(QDateTime(QDate(2015, 3, 3), QTime(18, 10)));
        // Hours and minutes both start at zero and go up by one, so 18:10 is row 18 and row 10.
        QCOMPARE(time.pickerView()->numberOfComponents(), 2);
        QCOMPARE(time.pickerView()->selectedRowInComponent(0), 18);
        QCOMPARE(time.pickerView()->selectedRowInComponent(1), 10);
    }

    void pullPastThresholdRefreshes()
    {
        // Made before the table, so the table and the header in it are gone before the delegate
        // they point to.
        PullScreen screen;
        ui::TableView table(QRectF(0, 0, 320, 480), ui::TableViewStyle::Plain);
        table.setDataSource(&screen);
        table.setDelegate(&screen);
        // The header lies just above the content: it starts at -480 and its lower edge is at 0, so
        // it comes into view only when the table is pulled down past its top.
        screen.header = new ui::RefreshHeader(QRectF(0, -480, 320, 480));
        screen.header->setDelegate(&screen);
        table.addSubview(screen.header);
        // Asks the delegate for the time, so the delegate must have been set already.
        screen.header->refreshLastUpdatedDate();
        QCOMPARE(screen.header->lastUpdatedText(), QString("最后更新: 2015-07-12 09:30"));
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, zt::waitMs()));

        // A short pull (50 points of content) does nothing.
        zt::drag(&table, QPoint(100, 100), QPoint(100, 200));
        // Past its end the table follows at half the finger's pace: 100 down moves the content 50,
        // short of the 65 needed.
        QCOMPARE(screen.triggered, 0);
        QTRY_COMPARE(table.contentOffset(), QPointF(0, 0));
        QCOMPARE(screen.header->state(), ui::RefreshState::Normal);

        // Past 65 points: pulling, then loading on release, held open.
        QTest::mousePress(&table, Qt::LeftButton, {}, QPoint(100, 100));
        // Moves in steps with the button still held, so that the state before the release can be
        // looked at. The 200 points of finger give 100 of content, well past 65.
        for (int y = 120; y <= 300; y += 20)
            QTest::mouseMove(&table, QPoint(100, y));
        QCOMPARE(screen.header->state(), ui::RefreshState::Pulling);
        QCOMPARE(screen.header->statusText(), QString("松开即可刷新"));
        QTest::mouseRelease(&table, Qt::LeftButton, {}, QPoint(100, 300));
        // Crossing the threshold alone starts nothing; the refresh begins with the release.
        QCOMPARE(screen.triggered, 1);
        QCOMPARE(screen.header->state(), ui::RefreshState::Loading);
        QTRY_COMPARE(table.contentOffset(), QPointF(0, -ui::RefreshHeader::loadingInset));
        // The inset is what holds the header open. Without it the table would spring back to 0 and
        // hide the header during loading.
        QCOMPARE(table.contentInset().top, ui::RefreshHeader::loadingInset);
        zt::shoot(&table, "pull_to_refresh");

        // Loading finished: closed again.
        screen.reloading = false;
        // The flag is lowered first, then the header is told; it answers by removing the inset,
        // and the table slides back.
        screen.header->refreshScrollViewDataSourceDidFinishedLoading(&table);
        QTRY_COMPARE(table.contentOffset(), QPointF(0, 0));
        QCOMPARE(table.contentInset().top, 0.0);
        QCOMPARE(screen.header->statusText(), QString("下拉可以刷新"));
    }

    void webViewLoadsPicturesAndKeepsToWebLinks()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        // At 600 points the picture is wider than the 320-point page, so it has to shrink for the
        // height to come out right.
        server.route("GET", "/img/wide.png", zt::Reply::text(png(600, 200), 200, "image/png"));
        server.html("GET", "/page", "<html><body><p>第二页</p></body></html>");
        // Three links side by side, each filling a known box, over a picture
        // that fits the page's width.
        const QString links3 = QStringLiteral(
            "<style>body{margin:0} p{display:flex;margin:0} a{flex:1;height:40px}"
            " img{display:block;max-width:100%}</style>"
            "<p><a href=\"javascript:void(document.title='x')\">脚本</a><a href=\"file:///etc/passwd\">文件</a>"
            "<a href=\"page\">更多</a></p><img src=\"img/wide.png\">");
        // The same page from the server writes the taps it got (the app's
        // own HTML runs no script).
        server.html("GET", "/links",
                    (links3
                     + QStringLiteral("<div style=\"height:20px\">点了=<span id=\"taps\">0</span></div>"
                                      "<script>var taps=0;document.addEventListener('click',function(){"
                                      "document.getElementById('taps').textContent=++taps},true)</script>"))
                        .toUtf8());

        Links links;
        // Only 50 high, far less than the page, so a height taken from the view instead of the
        // content would be noticed.
        ui::WebView web(QRectF(0, 0, 320, 50));
        web.setDelegate(&links);
        // A value that no page can report, so the check below cannot pass before the callback has
        // run.
        qreal height = -1;
        web.onLoadFinished([&](qreal h) { height = h; });
        web.show();
        // An empty row of 20 points fills the place that the tap counter takes in the served page.
        const QString html = links3 + QStringLiteral("<div style=\"height:20px\"></div>");
        // The relative addresses in the HTML are resolved against this base, which is how the
        // picture's request reaches the server.
        web.loadHTMLStringBaseURL(html, server.baseUrl());
        // The first load may take up to 30 seconds, instead of the 5 that the QTRY macros allow by
        // default.
        QTRY_VERIFY_WITH_TIMEOUT(links.finished >= 1, 30000);
        QTRY_COMPARE(server.requestCount("/img/wide.png"), 1);
        // The 600-point picture shrank to the page's width (320 x ~107) and
        // counts in the height, under the links' row and over a line.
        const qreal expected = 40 + 320 * 200 / 600.0 + 20;
        // Comes to 40 + 106.67 + 20 = 166.67, with a point allowed for rounding to whole pixels.
        // It is polled, as the right height is known only once the picture is in.
        QTRY_VERIFY2(qAbs(height - expected) <= 1, qPrintable(QString::number(height)));
        QCOMPARE(height, web.contentHeight());
        zt::shoot(&web, "web_view_links");

        // Only web links reach the delegate, which may refuse them. Each tap
        // is waited for in the page, so the last one asked shows the earlier
        // ones were never asked.
        web.loadRequest(server.url("/links"));
        // Loads started from code are not put to the delegate: it still refuses everything, yet
        // this page finishes, and asked stays empty until a link is tapped.
        QTRY_COMPARE(links.finished, 2);
        // A page that has loaded may not take input yet, and a tap sent too early would be lost.
        QTRY_VERIFY(zt::pageTakesFingers(&web));
        // Waits until the page itself has counted the tap. The page listens in the capture phase,
        // so the count goes up before the link acts.
        const auto tap = [&](int x, int count) {
            zt::tapPage(&web, QPoint(x, 20));
            QTRY_COMPARE(zt::pageValue(&web, QStringLiteral("点了")).toInt(), count);
        };
        // Each link is a third of 320 wide, about 107, so the middles are near 53, 160 and 267,
        // and y = 20 is half of their 40-point height.
        tap(53, 1);
        tap(160, 2);
        tap(267, 3);
        QTRY_COMPARE(links.asked.size(), 1);
        // The taps on the script and file links were counted by the page but never reached the
        // delegate; only the web address did.
        QCOMPARE(links.asked, QList<QUrl>{server.url("/page")});
        // Refusing has to stop the request itself, not merely the display of the page.
        QCOMPARE(server.requestCount("/page"), 0);
        links.allow = true;
        // Sent without the counting helper, because this time the page is left and its counter
        // goes with it.
        zt::tapPage(&web, QPoint(267, 20));
        QTRY_COMPARE(links.finished, 3);
        QTRY_VERIFY(zt::pageText(&web).contains("第二页"));
        QCOMPARE(links.asked.size(), 2);

        // Addresses of other schemes never load.
        web.loadRequest(QUrl("file:///etc/passwd"));
        // The refusal is immediate: no load is started, and the view shows its error without any
        // waiting.
        QVERIFY(!web.isLoading());
        QVERIFY(web.isShowingError());
    }
};

ZELVARA_TEST(TestUiControls)
#include "tst_UiViewsControls.moc"
