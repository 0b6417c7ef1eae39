// What the documentation page classes share: a fake server serving a page
// shaped like real documentation, by address, from 20 K to 2 MB of markup,
// opened three times in a fresh phone-sized view; each opening shows it whole
// (or, past what a page shows, its first 300 K characters and the note) and
// the same text. Each kind of page is a class of its own, so that each stays
// well within ctest's time-out on a loaded machine.
#pragma once

#include "DocumentationPages.h"
#include "FakeServer.h"
#include "Waits.h"
#include "WebViewPages.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace zt {

// Every core kept busy while it lives.
class BusyCores
{
public:
    BusyCores()
    {
        for (int i = 0; i < std::max(1, QThread::idealThreadCount()); ++i)
            m_threads.emplace_back([this] {
                volatile quint64 spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

class DocumentationOpenings : public QObject
{
protected:
    using Outcome = zt::WebViewOutcome;

    void start()
    {
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
    }
    void finish()
    {
        ui::WebPageLoader::setHoldAfterFirstScreen(false);
        m_server.reset();
    }

    // The rows of one kind of page: 20 KB, a long page shown whole, 2 MB shown in part.
    static void addRows(DocumentationPage kind)
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("markupKb");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("busy");
        using D = DocumentationPage;
        const struct
        {
            const char *name;
            D kind;
            int kb;
            bool whole;
        } pages[] = {{"API page", D::Api, 20, true},
                     {"API page", D::Api, 800, true},
                     {"API page", D::Api, 2048, false},
                     {"manual chapter", D::Chapter, 20, true},
                     {"manual chapter", D::Chapter, 400, true},
                     {"manual chapter", D::Chapter, 2048, false},
                     {"source listing", D::Source, 20, true},
                     {"source listing", D::Source, 600, true},
                     {"source listing", D::Source, 2048, false}};
        for (const auto &page : pages)
            if (page.kind == kind)
                QTest::addRow("%s, %d KB", page.name, page.kb) << int(page.kind) << page.kb << page.whole << false;
    }

    // The test of a row: three openings, the same text each time.
    void checkOpenings()
    {
        QFETCH(int, kind);
        QFETCH(int, markupKb);
        QFETCH(bool, whole);
        QFETCH(bool, busy);
        const QString page = documentationPage(DocumentationPage(kind), qsizetype(markupKb) * 1024);
        m_server->html("GET", "/doc.html", page.toUtf8());
        std::unique_ptr<BusyCores> cores;
        if (busy)
            cores = std::make_unique<BusyCores>();
        QStringList shown;
        for (int opening = 0; opening < 3; ++opening) {
            Outcome outcome;
            shown << zt::WebViewPages::opened(m_server->url("/doc.html"), outcome);
            QCOMPARE(outcome.failures, QStringList());
            QCOMPARE(outcome.finished, 1);
        }
        cores.reset();
        const QString &first = shown.first();
        QVERIFY2(first.contains(kFirstWords), qPrintable(first.left(200)));
        if (whole) {
            QVERIFY2(first.contains(kLastWords), qPrintable(first.right(200)));
            QVERIFY(!first.endsWith(ui::WebView::partNote()));
        } else {
            QVERIFY2(first.endsWith(ui::WebView::partNote()), qPrintable(first.right(200)));
            QVERIFY2(first.size() >= 300000, qPrintable(QString::number(first.size())));
        }
        QCOMPARE(shown.at(1), first);
        QCOMPARE(shown.at(2), first);
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

} // namespace zt
