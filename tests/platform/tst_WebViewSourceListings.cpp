// Source listings, by address, from 20 K to 2 MB of markup: each shows whole
// (or its first part and the note), and the same text at every opening.
#include "DocumentationOpenings.h"
#include "TestRegistry.h"

class WebViewSourceListingsTest : public zt::DocumentationOpenings
{
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void pageShowsTheSameAtEveryOpening_data() { addRows(zt::DocumentationPage::Source); }
    void pageShowsTheSameAtEveryOpening() { checkOpenings(); }
};

ZELVARA_TEST(WebViewSourceListingsTest)
#include "tst_WebViewSourceListings.moc"
