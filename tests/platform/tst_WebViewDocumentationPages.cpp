// API pages shaped like real documentation, by address, from 20 K to 2 MB of
// markup: each shows whole (or, past what a page shows, its first 300 K
// characters and the note), and the same text at every opening.
#include "DocumentationOpenings.h"
#include "TestRegistry.h"

class WebViewDocumentationPagesTest : public zt::DocumentationOpenings
{
    Q_OBJECT
private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void pageShowsTheSameAtEveryOpening_data() { addRows(zt::DocumentationPage::Api); }
    void pageShowsTheSameAtEveryOpening() { checkOpenings(); }
};

ZELVARA_TEST(WebViewDocumentationPagesTest)
#include "tst_WebViewDocumentationPages.moc"
