// Basic views: frames, tags, labels and text measuring, pictures, buttons.
#include "TestRegistry.h"
#include "Shots.h"

#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QSignalSpy>
#include <QTest>

// Builds small trees of ui views, sets them up and compares what they report: frames, tags,
// measured text, drawn pixels and run button actions. A slot with a twin ending in _data runs once
// for each row that the twin adds, reading the row's columns through QFETCH. Slots share no state:
// each makes its own root on the stack, and children made with new belong to the parent they are
// given or added to, so the root's end deletes them. Checks that depend on window state show the
// root and, where focus or exposure matters, wait for it before sending input.
class TestUiViewBasics : public QObject
{
    Q_OBJECT
private slots:
    // The tree is root (1), then plain, inner (5) and deep (7) nested in one another, with sibling
    // (7) as root's second child. A search goes down one branch to its end before trying the next,
    // so from root tag 7 means deep.
    void viewWithTagSearchesItselfAndAllDescendants()
    {
        ui::View root(QRectF(0, 0, 320, 480));
        root.setTag(1);
        auto *plain = new QWidget(&root); // a plain widget between views
        auto *inner = new ui::View(plain);
        inner->setTag(5);
        auto *deep = new ui::Label(inner);
        deep->setTag(7);
        auto *sibling = new ui::View(&root);
        sibling->setTag(7); // later in order than the deep one

        QCOMPARE(root.viewWithTag(1), &root);
        QCOMPARE(root.viewWithTag(5), inner);
        QCOMPARE(root.viewWithTag(7), static_cast<ui::View *>(deep));
        // A tag that nobody carries gives a null pointer, so callers have to check the result
        // before using it.
        QCOMPARE(root.viewWithTag(99), nullptr);
        // The static form can start from a plain widget, which has no tag of its own and is only
        // passed through.
        QCOMPARE(ui::View::viewWithTag(plain, 7), static_cast<ui::View *>(deep));
        // The search begins with the view it is called on, so sibling finds itself although deep
        // comes first when searching from root.
        QCOMPARE(sibling->viewWithTag(7), sibling);
    }

    // The fractional frame is the value that is kept; the widget's pixel geometry is derived from
    // it. Vertically the top 20.5 rounds to 21 and the bottom 20.5 + 30.6 = 51.1 to 51, which
    // leaves 30 pixels and not the 31 that rounding the height alone would give.
    void frameIsKeptAsSetAndGeometryRoundsEdges()
    {
        ui::View parent(QRectF(0, 0, 320, 480));
        ui::View view(QRectF(10.25, 20.5, 100.4, 30.6), &parent);
        QCOMPARE(view.frame(), QRectF(10.25, 20.5, 100.4, 30.6));
        // Edges round on their own: left 10, right round(110.65) = 111.
        QCOMPARE(view.geometry(), QRect(10, 21, 101, 30));
        QCOMPARE(view.bounds(), QRectF(0, 0, 100.4, 30.6));
        // Moving the centre changes the origin alone. Here it becomes 50 - 50.2 = -0.2 and 50 -
        // 15.3 = 34.7, and the size must come through without picking up the pixel rounding.
        view.setCenter(QPointF(50, 50));
        QCOMPARE(view.frame().center(), QPointF(50, 50));
        QCOMPARE(view.frame().size(), QSizeF(100.4, 30.6));

        // A half-point hairline still takes a pixel.
        ui::View line(QRectF(0, 43.5, 320, 0.5), &parent);
        // Both edges, 43.5 and 44, round to 44, so edge rounding alone would give a height of 0
        // and the line would vanish. The pixel height is therefore held at 1 while the frame still
        // says 0.5.
        QCOMPARE(line.frame().height(), 0.5);
        QCOMPARE(line.height(), 1);
    }

    void subviewsKeepHiddenStateAndOrder()
    {
        ui::View root(QRectF(0, 0, 100, 100));
        // The root has to be on screen first: isVisible() is true for a child only when its
        // ancestors are shown too.
        root.show();
        auto *hidden = new ui::View(QRectF(0, 0, 10, 10));
        // Hiding before adding is an explicit wish that addSubview must respect, whereas the next
        // view was never hidden and has to appear by being added.
        hidden->setHidden(true);
        root.addSubview(hidden);
        QVERIFY(hidden->isHidden());
        auto *shown = new ui::View(QRectF(0, 0, 10, 10));
        root.addSubview(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->superview(), &root);

        auto *back = new ui::View(QRectF(0, 0, 10, 10));
        // Index 0 is the back of the stack, so the order becomes back, hidden, shown. The hidden
        // view keeps its place in the list.
        root.insertSubviewAtIndex(back, 0);
        QCOMPARE(root.subviews().first(), back);
        QCOMPARE(root.subviews().last(), shown);

        // From here until the next addSubview the view has no parent to delete it; adding it again
        // also returns it to root's ownership.
        shown->removeFromSuperview();
        QCOMPARE(shown->superview(), nullptr);
        root.addSubview(shown); // added again after removal: shows again
        QVERIFY(shown->isVisible());
    }

    // Shown before it has a superview (a badge given its text, a label
    // unhidden), a view opens no window of its own, which would take the
    // focus from the app's window; it shows once added.
    void aViewShownBeforeItIsAddedOpensNoWindow_data()
    {
        QTest::addColumn<bool>("hiddenFirst");
        QTest::newRow("new") << false;
        QTest::newRow("hidden, then shown") << true;
    }
    void aViewShownBeforeItIsAddedOpensNoWindow()
    {
        QFETCH(bool, hiddenFirst);
        ui::View root(QRectF(0, 0, 100, 100));
        root.show();
        // The check on activeWindow() below means something only once root really is the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&root, zt::waitMs()));
        auto *badge = new ui::Badge;
        auto *label = new ui::Label(QRectF(0, 0, 20, 10));
        // The casts give both pointers one type, without which the braced list could not be
        // deduced.
        for (ui::View *view : {static_cast<ui::View *>(badge), static_cast<ui::View *>(label)}) {
            // In this row the view carries an explicit hide, which the later unhiding has to
            // cancel even though there is no superview yet.
            if (hiddenFirst)
                view->setHidden(true);
            // The two views are unhidden by different routes: the badge by receiving a text, the
            // label by setHidden(false). Neither may make a window at this point.
            if (view == badge)
                badge->setBadgeText(QStringLiteral("3"));
            else
                view->setHidden(false);
            // Not visible, yet no longer meant to be hidden: the view remembers that it should
            // show, and addSubview below acts on it.
            QVERIFY(!view->isVisible());
            QCOMPARE(QApplication::activeWindow(), &root);
            root.addSubview(view);
            QVERIFY(view->isVisible());
        }
        // Hidden on purpose it stays hidden when added.
        auto *dot = new ui::Badge;
        // No text was ever set, and a badge without text is hidden, so adding it must not bring it
        // up.
        root.addSubview(dot);
        QVERIFY(dot->isHidden());
    }

    // Conversion adds up the unrounded frame origins on the way to the target. From b to root that
    // is 10.5 + 5.5 = 16 across and 20.25 + 5 = 25.25 down, so (1, 1) lands on (17, 26.25). Going
    // through the rounded pixel geometry would lose the quarter.
    void convertsRectsWithFractions()
    {
        ui::View root(QRectF(0, 0, 320, 480));
        auto *a = new ui::View(QRectF(10.5, 20.25, 100, 100), &root);
        auto *b = new ui::View(QRectF(5.5, 5, 50, 50), a);
        QCOMPARE(b->convertRectToView(QRectF(1, 1, 10, 10), &root), QRectF(17, 26.25, 10, 10));
        // The way back subtracts the same origins, so the two calls undo each other exactly.
        QCOMPARE(b->convertRectFromView(QRectF(17, 26.25, 10, 10), &root), QRectF(1, 1, 10, 10));
    }

    // Sizes are set as pixel sizes, not point sizes, so the text does not grow or shrink with the
    // screen's DPI and keeps matching frames given in the same unit.
    void fontsAreInPixelsAndRenderChinese()
    {
        const ui::Font font = ui::Font::systemFontOfSize(15);
        QCOMPARE(font.qfont().pixelSize(), 15);
        QVERIFY(!font.isBold());
        const ui::Font bold = ui::Font::boldSystemFontOfSize(18);
        QCOMPARE(bold.qfont().pixelSize(), 18);
        QVERIFY(bold.isBold());
        QFontMetricsF metrics(font.qfont());
        QVERIFY(metrics.inFont(QChar(0x51cf))); // 减
        // Two full-width characters at 15 px come to about 30, so 20 leaves room for differences
        // between fonts and still catches a text measured as nearly nothing.
        QVERIFY(font.widthOfText("减肥") > 20);
    }

    // A label framed to a text's measured width shows it whole, whatever its
    // last glyph (an "s" or a "y" reaches past its advance) or position.
    void aLabelFramedToItsTextShowsItWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("left");
        // Each word gives two rows, one at a whole position and one at 12.6. With a fractional
        // left edge the rounded pixel width can be smaller than the frame: a width of 30.3 runs
        // from 12.6 to 42.9, which becomes 13 to 43, only 30 pixels.
        for (const char *word : {"busy", "yes", "bus", "joy", "fly", "hello", "WWW", "L.6", "ok 好", "减肥 day"}) {
            QTest::newRow(word) << QString::fromUtf8(word) << 0.0;
            // The joined name is a temporary, which is enough because newRow copies the name it is
            // given.
            QTest::newRow((QByteArray(word) + " at a fraction").constData()) << QString::fromUtf8(word) << 12.6;
        }
    }

    void aLabelFramedToItsTextShowsItWhole()
    {
        QFETCH(QString, text);
        QFETCH(qreal, left);
        for (const qreal size : {12.0, 16.0, 17.0}) {
            const ui::Font font = ui::Font::systemFontOfSize(size);
            ui::View root(QRectF(0, 0, 320, 100));
            // The frame is exactly one measured width by one line height, with no slack, so any
            // shortfall in widthOfText shows up as cut text.
            auto *label = new ui::Label(QRectF(left, 10, font.widthOfText(text), font.lineHeight()), &root);
            label->setFont(font);
            // With no line limit a text that is a hair too wide wraps instead of being cut in its
            // line, and the second line has no room in the height. That makes even a tiny
            // shortfall visible through isTruncated().
            label->setNumberOfLines(0);
            label->setText(text);
            QVERIFY2(!label->isTruncated(), qPrintable(QStringLiteral("%1 px: %2").arg(size).arg(label->visibleText())));
            QCOMPARE(label->visibleText(), text);
        }
    }

    // The video mark of task titles is drawn from a font that has it (a
    // colour emoji font reached by the fallback), not as a missing-glyph box.
    void aVideoMarkFindsAFontWithItsGlyph()
    {
        const QString text = QStringLiteral("🎬 燃脂操");
        QTextLayout layout(text, ui::Font::systemFontOfSize(15).qfont());
        // A layout has glyph runs only after a line has been created between beginLayout and
        // endLayout.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // The mark lies outside the 16-bit range and takes two UTF-16 units, hence a length of 2
        // for one character.
        const QList<QGlyphRun> runs = layout.glyphRuns(0, 2); // the mark's surrogate pair
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun &run : runs) {
            // A run carries the font that really supplied its glyphs, after fallback, so this asks
            // that font and not the system font the layout was given.
            QVERIFY2(run.rawFont().supportsCharacter(0x1F3AC), qPrintable(run.rawFont().familyName()));
            // Glyph index 0 is a font's box for missing characters.
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY(glyph != 0);
        }
    }

    void textMeasuring_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("maxHeight");
        QTest::addColumn<int>("lines"); // expected lines; -1 = more than 3

        // The text has spaces to wrap at and is far longer than three lines at a width of 100.
        const QString longText = QString("减肥计划每天完成任务 ").repeated(12);
        // A maxHeight of 0 stands for no limit, as the wrapped rows below show by growing past
        // three lines with it.
        QTest::newRow("empty") << QString() << 100.0 << 0.0 << 0;
        QTest::newRow("one line") << QString("你好") << 200.0 << 0.0 << 1;
        QTest::newRow("line feeds") << QString("a\nb\nc") << 200.0 << 0.0 << 3;
        QTest::newRow("wrapped") << longText << 100.0 << 0.0 << -1;
        // There is no space to wrap at here, so the measuring must break inside the word to stay
        // within the width.
        QTest::newRow("long word breaks anywhere") << QString("x").repeated(200) << 100.0 << 0.0 << -1;
        // The result must be a whole number of lines: with a line height over 16.7 and up to 25, a
        // limit of 50 holds two lines, and the strip left over is not counted.
        QTest::newRow("cut to whole lines") << longText << 100.0 << 50.0 << 2;
    }

    void textMeasuring()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(qreal, maxHeight);
        QFETCH(int, lines);
        const ui::Font font = ui::Font::systemFontOfSize(14);
        const QSizeF size = ui::TextMetrics::boundingSize(text, font, width, maxHeight);
        const qreal line = font.lineHeight();
        // An empty text measures nothing at all, not one empty line's height, so a view sized by
        // it collapses.
        if (lines == 0) {
            QCOMPARE(size, QSizeF(0, 0));
            return;
        }
        QVERIFY(size.width() <= width);
        // Counted rows are compared with a half-point margin, which absorbs rounding but is far
        // too small to hide a missing or an extra line.
        if (lines > 0)
            QVERIFY2(qAbs(size.height() - lines * line) < 0.5, qPrintable(QString::number(size.height())));
        else
            QVERIFY(size.height() > 3 * line);
        if (maxHeight > 0)
            QVERIFY(size.height() <= maxHeight);
    }

    void labelSizeThatFits()
    {
        ui::Label label(QRectF(0, 0, 100, 20));
        label.setFont(ui::Font::systemFontOfSize(14));
        // The height of 0 passed here sets no limit, as the wrapped results further down are
        // taller than two lines.
        QCOMPARE(label.sizeThatFits(QSizeF(100, 0)), QSizeF(0, 0));

        label.setText("今天的任务很多很多很多很多很多很多很多很多很多");
        // One line: the text's whole width.
        QVERIFY(label.sizeThatFits(QSizeF(100, 0)).width() > 100);
        // Zero lines means as many as needed; only then does the width passed in make the text
        // wrap.
        label.setNumberOfLines(0);
        const QSizeF wrapped = label.sizeThatFits(QSizeF(100, 0));
        QVERIFY(wrapped.width() <= 100);
        QVERIFY(wrapped.height() > 2 * label.font().lineHeight());
        label.setNumberOfLines(2);
        // The lines are added up first and rounded up once. With a line height of 16.4, for
        // example, that gives 33, whereas rounding each line would give 34.
        QCOMPARE(label.sizeThatFits(QSizeF(100, 0)).height(), std::ceil(2 * label.font().lineHeight()));

        label.sizeToFit(); // the wrapped lines' width, at most the width it had
        // At 14 px a full-width character is about 14 wide, so seven fill a line of 100 with
        // roughly 98. The lower bound of 80 catches a label shrunk to a shorter last line.
        QVERIFY(label.frame().width() <= 100 && label.frame().width() > 80);
        QCOMPARE(label.frame().height(), std::ceil(2 * label.font().lineHeight()));
        // The text was shown above to need more than two lines, so fitting the size to the limit
        // of two still leaves some of it out.
        QVERIFY(label.isTruncated());
    }

    // Whatever its line-break mode, a label that cuts its text (at its line
    // limit or its height) ends what it shows in "…"; only clipping does not.
    void cutTextEndsInAnEllipsis_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("ellipsis");

        // The modes travel through the table as plain ints and are cast back in the test.
        const int tail = int(ui::LineBreakMode::TruncatingTail);
        const int word = int(ui::LineBreakMode::WordWrap);
        const int chars = int(ui::LineBreakMode::CharWrap);
        const int clip = int(ui::LineBreakMode::Clip);
        // Heights are picked so that one limit does the cutting: 20 holds the single line at 14
        // px, 60 leaves space beyond two lines so that the line count cuts, and 40 with no line
        // count leaves the cut to the height.
        QTest::newRow("one line, tail") << 1 << tail << 20.0 << true;
        QTest::newRow("one line, word wrap") << 1 << word << 20.0 << true;
        QTest::newRow("one line, char wrap") << 1 << chars << 20.0 << true;
        QTest::newRow("two lines, word wrap") << 2 << word << 60.0 << true;
        QTest::newRow("any lines, word wrap, cut by the height") << 0 << word << 40.0 << true;
        QTest::newRow("any lines, char wrap, cut by the height") << 0 << chars << 40.0 << true;
        QTest::newRow("one line, clip") << 1 << clip << 20.0 << false;
    }

    void cutTextEndsInAnEllipsis()
    {
        QFETCH(int, lines);
        QFETCH(int, mode);
        QFETCH(qreal, height);
        QFETCH(bool, ellipsis);
        ui::Label label(QRectF(0, 0, 200, height));
        label.setFont(ui::Font::systemFontOfSize(14));
        label.setNumberOfLines(lines);
        label.setLineBreakMode(ui::LineBreakMode(mode));
        const QString text = QStringLiteral("今年夏天的减脂营开始报名啦，跟着教练一起制定属于你的饮食和运动计划，"
                                            "二十一天养成好习惯，轻松瘦下来不反弹");
        label.setText(text);
        const QString shown = label.visibleText();
        QVERIFY(label.isTruncated());
        // The ellipsis is the single character U+2026, not three full stops.
        QVERIFY2(shown.endsWith(QChar(0x2026)) == ellipsis, qPrintable(shown));
        // Where an ellipsis is expected the shown text must also be shorter than the original; the
        // clip row passes here whatever its length.
        QVERIFY(shown.size() < text.size() || !ellipsis);

        // A text that fits is shown whole, with no ellipsis.
        label.setText(QStringLiteral("减脂营"));
        // The same label is used again, so nothing of the earlier cut may linger once the text
        // fits.
        QCOMPARE(label.visibleText(), QStringLiteral("减脂营"));
    }

    void labelDrawsRunsAndShadow()
    {
        ui::View screen(QRectF(0, 0, 320, 160));
        screen.setBackgroundColor(Qt::white);
        auto *label = new ui::Label(QRectF(10, 10, 300, 80), &screen);
        label->setNumberOfLines(0);
        label->setFont(ui::Font::systemFontOfSize(18));
        label->setTextColor(QColor("#333333"));
        const QString text = "您选择的减肥方法将为您定制计划，每天完成任务即可";
        // The attributes are laid over the label's own font and colour, set just above, which
        // still apply to the text outside the run.
        label->setAttributedText(
            text, {ui::TextAttribute::withFont(5, 4, ui::Font::boldSystemFontOfSize(18), QColor(255, 82, 123))});
        auto *shadowed = new ui::Label(QRectF(10, 100, 300, 30), &screen);
        shadowed->setText("亲爱的Zelvarian：");
        shadowed->setShadowColor(Qt::gray);
        shadowed->setShadowOffset(QSizeF(1, 1));
        shadowed->setTextAlignment(ui::TextAlignment::Center);
        zt::shoot(&screen, "label_runs");

        const QImage image = screen.grab().toImage();
        // Some pixel of the bold run is drawn in its colour.
        bool accent = false;
        // The scan covers the first label's frame only and stops at the first match.
        for (int y = 10; y < 90 && !accent; ++y)
            for (int x = 10; x < 310 && !accent; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The bounds allow for slight blending around (255, 82, 123). White fails on
                // green, the dark grey text on red, and a half-blended edge such as (255, 168,
                // 189) on green, so only a solid stroke of the run counts.
                accent = c.red() > 230 && c.green() < 120 && c.blue() > 90 && c.blue() < 160;
            }
        QVERIFY(accent);
    }

    void missingPictureGivesPlaceholder()
    {
        // This has to come before the call that logs. Qt Test also fails the slot if no matching
        // message arrives, so it checks the logging as well.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no picture named.*no_such_picture"));
        const ui::Image image = ui::Image::named("no_such_picture");
        QVERIFY(!image.isNull());
        QVERIFY(image.isPlaceholder());
        QCOMPARE(image.size(), QSizeF(30, 30));
        // Asked again: the same picture, logged once.
        QCOMPARE(ui::Image::named("no_such_picture"), image);
        // An empty name is treated as no picture wanted: a null image, not the placeholder.
        QVERIFY(ui::Image::named(QString()).isNull());

        ui::ImageView view(QRectF(0, 0, 60, 60));
        view.setImage(image);
        const QImage drawn = view.grab().toImage();
        // The 30-point picture is scaled to the 60-point view. Drawn at its own size in the middle
        // it would cover 15 to 45 and miss row 5.
        QCOMPARE(drawn.pixelColor(30, 5), QColor(0xcc, 0xcc, 0xcc));
    }

    void resizableImageKeepsItsCaps()
    {
        // 10 x 10 picture: red 3-point border around a blue middle.
        QImage source(10, 10, QImage::Format_ARGB32);
        source.fill(Qt::red);
        // The painter is a temporary that ends with this statement, so the image is no longer
        // being painted on when it is copied below.
        QPainter(&source).fillRect(3, 3, 4, 4, Qt::blue);
        const ui::Image image = ui::Image(source).resizableImageWithCapInsets(ui::EdgeInsets(3, 3, 3, 3));
        QImage target(100, 40, QImage::Format_ARGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        // Stretching the whole picture evenly would carry the red border to x = 30 (3 of 10 points
        // across 100), so the blue expected at x = 5 shows that only the middle grows.
        image.drawInRect(painter, QRectF(0, 0, 100, 40));
        // Painting has to be finished before the target's pixels are read.
        painter.end();
        QCOMPARE(target.pixelColor(1, 20), QColor(Qt::red));  // left cap stays 3 wide
        QCOMPARE(target.pixelColor(5, 20), QColor(Qt::blue)); // middle stretched
        QCOMPARE(target.pixelColor(95, 20), QColor(Qt::blue));
        QCOMPARE(target.pixelColor(98, 20), QColor(Qt::red));

        const ui::Image old = ui::Image(source).stretchableImageWithLeftCapWidthTopCapHeight(4, 5);
        // Insets go top, left, bottom, right. The older call leaves a middle of one point, so the
        // far caps are what remains: bottom 10 - 5 - 1 = 4 and right 10 - 4 - 1 = 5.
        QCOMPARE(old.capInsets(), ui::EdgeInsets(5, 4, 4, 5));
    }

    void contentModesPlaceThePicture_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("expected");
        // A 20 x 10 picture in a 100 x 100 box.
        QTest::newRow("fill") << int(ui::ContentMode::ScaleToFill) << QRectF(0, 0, 100, 100);
        // The box allows a scale of 5 by width and 10 by height. Fitting takes the smaller, giving
        // 100 x 50 with (100 - 50) / 2 = 25 above.
        QTest::newRow("fit") << int(ui::ContentMode::ScaleAspectFit) << QRectF(0, 25, 100, 50);
        // Filling takes the larger scale, 10, so the picture is 200 wide and hangs over by 50 on
        // each side.
        QTest::newRow("aspect fill") << int(ui::ContentMode::ScaleAspectFill) << QRectF(-50, 0, 200, 100);
        // The unscaled modes keep 20 x 10; centring leaves (100 - 20) / 2 = 40 and (100 - 10) / 2
        // = 45.
        QTest::newRow("center") << int(ui::ContentMode::Center) << QRectF(40, 45, 20, 10);
        QTest::newRow("top left") << int(ui::ContentMode::TopLeft) << QRectF(0, 0, 20, 10);
    }

    void contentModesPlaceThePicture()
    {
        QFETCH(int, mode);
        QFETCH(QRectF, expected);
        QCOMPARE(ui::ImageView::imageRect(QSizeF(20, 10), QRectF(0, 0, 100, 100), ui::ContentMode(mode)), expected);
    }

    void buttonTapRunsActionsWithSender()
    {
        ui::View screen(QRectF(0, 0, 320, 200));
        auto *button = new ui::Button(QRectF(10, 10, 100, 44), &screen);
        button->setTag(42);
        button->setTitleForState("登录");
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen, zt::waitMs()));

        int plain = 0;
        int sender = 0;
        // Actions add up and do not replace one another: both forms, with and without the sender,
        // run for the same tap, and the signal is emitted as well.
        button->onTouchUpInside([&] { ++plain; });
        button->onTouchUpInside([&](ui::Button *b) { sender = b->tag(); });
        QSignalSpy spy(button, &ui::Button::touchUpInside);
        // Positions are in the button's own coordinates, so (50, 22) is its middle.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 22));
        QCOMPARE(plain, 1);
        QCOMPARE(sender, 42);
        QCOMPARE(spy.count(), 1);

        // Released outside: no action.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 22));
        QVERIFY(button->isHighlighted());
        // A move names no button as its cause but lists the left one as held, which is what makes
        // it a drag. The point (200, 100) is outside the 100 x 44 button.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 100), button->mapToGlobal(QPointF(200, 100)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(button, &move);
        QVERIFY(!button->isHighlighted());
        // The release goes to the button although the pointer has left it, as a press grabs the
        // mouse; the button must judge by the position.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 100));
        QCOMPARE(plain, 1);

        // Disabled: no action.
        button->setEnabled(false);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 22));
        QCOMPARE(plain, 1);
    }

    void buttonActionMayDeleteTheButton()
    {
        ui::View screen(QRectF(0, 0, 320, 200));
        // QPointer turns null by itself when the button is deleted, which lets the test look at it
        // afterwards.
        QPointer<ui::Button> button = new ui::Button(QRectF(10, 10, 100, 44), &screen);
        int after = 0;
        // The first action deletes the sender while its actions are still being run. The button
        // must notice this, touch none of its members again and leave out the second action.
        button->onTouchUpInside([&] { delete button.data(); });
        button->onTouchUpInside([&] { ++after; });
        button->sendActionsForTouchUpInside();
        QVERIFY(button.isNull());
        QCOMPARE(after, 0);
    }

    void buttonStateValuesFallBack()
    {
        ui::Button button(QRectF(0, 0, 60, 30));
        button.setTitleForState("关注");
        button.setTitleForState("已关注", ui::ControlState::Selected);
        button.setTitleColorForState(Qt::red);
        QCOMPARE(button.currentTitle(), QString("关注"));
        // No title was set for the highlighted state, so the lookup goes on to the normal one.
        button.setHighlighted(true);
        QCOMPARE(button.currentTitle(), QString("关注")); // falls back to normal
        QCOMPARE(button.currentTitleColor(), QColor(Qt::red));
        button.setHighlighted(false);
        button.setSelected(true);
        QCOMPARE(button.currentTitle(), QString("已关注"));
        // The title label has to follow the state too, not just the value that currentTitle()
        // works out.
        QCOMPARE(button.titleLabel()->text(), QString("已关注"));
        button.setHighlighted(true); // selected and highlighted: the selected title
        QCOMPARE(button.currentTitle(), QString("已关注"));
    }

    void buttonLaysOutImageAndTitleWithInsets()
    {
        QImage icon(20, 20, QImage::Format_ARGB32);
        icon.fill(Qt::darkGray);
        ui::View screen(QRectF(0, 0, 220, 60));
        // The reference only shortens the calls below; screen owns the button and deletes it.
        ui::Button &button = *new ui::Button(QRectF(0, 0, 200, 40), &screen);
        button.setImageForState(ui::Image(icon));
        button.setTitleForState("选择减肥方法");
        button.setTitleFont(ui::Font::systemFontOfSize(16));
        const QRectF image = button.imageRect();
        const QRectF title = button.titleRect();
        // Centred together, image first.
        QCOMPARE(image.width(), 20.0);
        // Image and title are centred as one block. With a title 96 wide, for example, the block
        // is 116 and starts at (200 - 116) / 2 = 42.
        QVERIFY(qAbs(image.left() - (200 - image.width() - title.width()) / 2) < 0.01);
        QCOMPARE(title.left(), image.right());
        QCOMPARE(image.center().y(), 20.0);

        button.setTitleEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
        // The inset takes 10 from the left of the space the title is centred in, which moves the
        // middle by 5.
        QCOMPARE(button.titleRect().left(), title.left() + 5); // half of it when centred
        button.setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        button.setImageEdgeInsets(ui::EdgeInsets(0, 10, 0, 0));
        QCOMPARE(button.imageRect().left(), 10.0);
        // The title starts after the image's width plus its own inset, 20 + 10 = 30. The image's
        // inset moves the image alone; if it pushed the title too, this would be 40.
        QCOMPARE(button.titleRect().left(), 30.0);

        screen.setBackgroundColor(QColor("#f5f0eb"));
        button.setFrame(QRectF(10, 10, 200, 40));
        button.setBackgroundColor(Qt::white);
        button.setTitleColorForState(QColor("#999999"));
        button.setCornerRadius(4);
        zt::shoot(&screen, "button_image_title");
    }
};

ZELVARA_TEST(TestUiViewBasics)
#include "tst_UiViews.moc"
