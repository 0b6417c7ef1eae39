/*
 * Checks the views that flip between two pictures and the bar that shows a progress with text. The
 * flip views are first stepped by hand through switchLoadingImage, which makes the order of
 * pictures exact, and then left to their timers in a real window, where only the match of picture
 * and tag can be checked. The image view's tag carries the phase: 0 before any flip, then 1 and 2
 * in turn. The bar is checked by the frames and colours of its two layers after each change of
 * progress or frame.
 */
#include "TestRegistry.h"
#include "Shots.h"

#include "app/widgets/LoadingView.h"
#include "app/widgets/RotationImageView.h"
#include "app/widgets/ZDProgressView.h"
#include "platform/sys/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <QTest>

namespace {

// A view without a picture gives an empty name, so a comparison can be made before the first flip.
QString shownName(const ui::ImageView *view)
{
    return view->image().isNull() ? QString() : view->image().name();
}

} // namespace

// The two flip-book views and the progress bar.
class LoadingViewsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Application and device state are shared by the whole process, so each test starts them
        // afresh.
        ui::Application::sharedApplication()->reset();
        sys::Device::setProfile(sys::DeviceProfile());
    }

    void theLoadingViewFlipsBetweenItsTwoPicturesStartingWithTheFirst()
    {
        LoadingView view(QRectF(0, 0, 60, 100));
        QCOMPARE(view.imageView()->frame(), QRectF(0, 0, 60, 100));
        QVERIFY(view.imageView()->image().isNull());

        const QStringList expected = {"loadingpic1", "loadingpic2", "loadingpic1"};
        for (int i = 0; i < expected.size(); ++i) {
            view.switchLoadingImage();
            QCOMPARE(shownName(view.imageView()), expected.at(i));
            // Flips 0 and 2 leave tag 1, flip 1 leaves tag 2.
            QCOMPARE(view.imageView()->tag(), i % 2 == 0 ? 1 : 2);
            QVERIFY(!view.imageView()->image().isPlaceholder());
        }
    }

    void theRotationViewShowsTheSecondPictureFirstAndTakesNewPicturesAtTheNextFlip()
    {
        RotationImageView view(QRectF(0, 0, 30, 30));
        const ui::Image a = ui::Image::named("loadingpic1");
        const ui::Image b = ui::Image::named("loadingpic2");
        view.setImage1(a);
        view.setImage2(b);
        // Setting the pictures shows neither; the first flip does.
        QVERIFY(view.imageView()->image().isNull());
        view.switchLoadingImage();
        // The reverse of LoadingView: the first flip, which leaves tag 1, brings up the second
        // picture.
        QCOMPARE(view.imageView()->image(), b);
        view.switchLoadingImage();
        QCOMPARE(view.imageView()->image(), a);

        // Swapped pictures show from the next flip on.
        view.setImage2(a);
        QCOMPARE(view.imageView()->image(), a);
        view.switchLoadingImage();
        QCOMPARE(view.imageView()->image(), a);
        // Both pictures are now the same, so the image cannot show that the third flip took place;
        // the tag, back from 2 to 1, does.
        QCOMPARE(view.imageView()->tag(), 1);
    }

    // The flip timers cost nothing while their view cannot be seen.
    void theTimersRunOnlyWhileTheViewIsInAShownWindow()
    {
        ui::Window window;
        auto *loading = new LoadingView(QRectF(10, 10, 60, 100));
        auto *rotation = new RotationImageView(QRectF(100, 10, 30, 30));
        rotation->setImage1(ui::Image::named("loadingpic1"));
        rotation->setImage2(ui::Image::named("loadingpic2"));
        // Without a window there is nothing to be seen in, so neither timer has started.
        QVERIFY(!loading->isFlipping());
        QVERIFY(!rotation->isFlipping());

        window.addSubview(loading);
        window.addSubview(rotation);
        QVERIFY(!loading->isFlipping()); // the window is not shown yet
        window.makeKeyAndVisible();
        QVERIFY(loading->isFlipping());
        QVERIFY(rotation->isFlipping());
        // Flipping: each flip shows the picture its phase names. Which one
        // is up when the test looks is the 100 ms timer's business, so the
        // test waits for a flip, not for one picture.
        QTRY_VERIFY(loading->imageView()->tag() != 0);
        // No events run between the end of the wait and these lines, so the timer cannot flip
        // between reading the tag and reading the picture.
        QCOMPARE(shownName(loading->imageView()),
                 QString(loading->imageView()->tag() == 1 ? "loadingpic1" : "loadingpic2"));
        QTRY_VERIFY(rotation->imageView()->tag() != 0);
        // The pairs are crossed here, as this view starts with its second picture.
        QCOMPARE(rotation->imageView()->image(),
                 ui::Image::named(rotation->imageView()->tag() == 1 ? "loadingpic2" : "loadingpic1"));

        // Hidden, or taken out of the window: stopped, with the phase kept.
        loading->setHidden(true);
        QVERIFY(!loading->isFlipping());
        loading->setHidden(false);
        QVERIFY(loading->isFlipping());

        rotation->removeFromSuperview();
        QVERIFY(!rotation->isFlipping());
        const int phase = rotation->imageView()->tag();
        window.addSubview(rotation);
        QVERIFY(rotation->isFlipping());
        // isFlipping() only says that the timer is on; a changed tag shows that it really fires
        // again after the view is put back.
        QTRY_VERIFY(rotation->imageView()->tag() != phase);

        window.hide();
        QVERIFY(!loading->isFlipping());
        QVERIFY(!rotation->isFlipping());
        // Deleting a child widget takes it out of its parent, so the window does not delete it a
        // second time. The loading view is left to the window.
        delete rotation;
    }

    void theProgressBarFillsItsShareWithRoundEnds()
    {
        ZDProgressView bar(QRectF(0, 0, 200, 20));
        bar.setPrsColor(QColor("#ff527b"));
        bar.setNoColor(QColor("#f5f0eb"));
        bar.setText("第3天/共21天");
        bar.setTextColor(Qt::white);
        bar.setTextFont(ui::Font::systemFontOfSize(12));
        bar.setBorderWidth(1);
        bar.setProgress(0.25f);

        // A quarter of 200 is 50. The layer behind keeps the full width, and the corners get half
        // the height, 20 / 2 = 10.
        QCOMPARE(bar.oneView()->frame(), QRectF(0, 0, 50, 20));
        QCOMPARE(bar.twoView()->frame(), QRectF(0, 0, 200, 20));
        // Both labels span the whole bar, although the fill is only 50 wide, so the two copies of
        // the text lie exactly over each other.
        QCOMPARE(bar.oneLabel()->frame(), QRectF(0, 0, 200, 20));
        QCOMPARE(bar.twoLabel()->frame(), QRectF(0, 0, 200, 20));
        QCOMPARE(bar.cornerRadius(), 10.0);
        QCOMPARE(bar.oneView()->cornerRadius(), 10.0);
        QCOMPARE(bar.twoView()->cornerRadius(), 10.0);
        QVERIFY(bar.clipsToBounds());
        QVERIFY(bar.oneView()->clipsToBounds());

        QCOMPARE(bar.oneView()->backgroundColor(), QColor("#ff527b"));
        // The border has no colour setter in this test; it takes the colour of the fill.
        QCOMPARE(bar.borderColor(), QColor("#ff527b"));
        QCOMPARE(bar.twoView()->backgroundColor(), QColor("#f5f0eb"));
        QCOMPARE(bar.borderWidth(), 1.0);
        for (ui::Label *label : {bar.oneLabel(), bar.twoLabel()}) {
            QCOMPARE(label->text(), QString("第3天/共21天"));
            QCOMPARE(label->textColor(), QColor(Qt::white));
            QCOMPARE(label->font().pointSize(), 12.0);
            QCOMPARE(int(label->textAlignment()), int(ui::TextAlignment::Center));
        }
        // The fill's copy of the text is cut at the fill's edge.
        QCOMPARE(bar.oneLabel()->parentWidget(), static_cast<QWidget *>(bar.oneView()));
        QCOMPARE(bar.twoLabel()->parentWidget(), static_cast<QWidget *>(bar.twoView()));

        zt::shoot(&bar, "zdprogress_quarter");
    }

    void aNewFrameShowsAFullBarUntilTheProgressIsSetAgain()
    {
        ZDProgressView bar(QRectF(0, 0, 200, 20));
        bar.setProgress(0.5f);
        bar.setFrame(QRectF(10, 10, 300, 30));
        // The new frame stretches the fill to all 300, while progress() still says 0.5.
        QCOMPARE(bar.oneView()->frame(), QRectF(0, 0, 300, 30));
        QCOMPARE(bar.cornerRadius(), 15.0);
        QCOMPARE(bar.progress(), 0.5f);
        // Setting the value it already has must still lay out the fill: 300 * 0.5 = 150. A
        // shortcut for an unchanged value would leave the bar full.
        bar.setProgress(0.5f);
        QCOMPARE(bar.oneView()->frame(), QRectF(0, 0, 150, 30));

        // Beyond 1 the fill is wider than the bar, which clips it.
        bar.setProgress(1.5f);
        // The progress is not capped: 300 * 1.5 = 450.
        QCOMPARE(bar.oneView()->frame(), QRectF(0, 0, 450, 30));
        QVERIFY(bar.clipsToBounds());
    }
};

ZELVARA_TEST(LoadingViewsTest)
#include "tst_LoadingViews.moc"
