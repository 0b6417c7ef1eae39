// Long manual chapters, by address, from 20 K to 2 MB of markup: each shows
// whole (or its first part and the note), and the same text at every
// opening, also while every core is busy.
#include "DocumentationOpenings.h"
#include "TestRegistry.h"

class WebViewManualChaptersTest : public zt::DocumentationOpenings
{
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void pageShowsTheSameAtEveryOpening_data()
    {
        addRows(zt::DocumentationPage::Chapter);
        QTest::newRow("manual chapter, 400 KB, every core busy")
            << int(zt::DocumentationPage::Chapter) << 400 << true << true;
    }
    void pageShowsTheSameAtEveryOpening() { checkOpenings(); }
};

ZELVARA_TEST(WebViewManualChaptersTest)
#include "tst_WebViewManualChapters.moc"
