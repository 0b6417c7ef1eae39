#include "PageFuzzer.h"

#include "TurnWatch.h"

#include "platform/ui/ScrollView.h"

#include <QTimer>

namespace pagefuzz {

// Tells the fuzzer that its view's current page is shown or refused; a view
// reused for the next page hears nothing more of the last.
class PageFuzzer::Listener : public ui::WebViewDelegate
{
public:
    Listener(PageFuzzer &fuzzer, size_t slot) : m_fuzzer(fuzzer), m_slot(slot) { }
    quint64 generation = 0;
    bool finished = false;
    bool failed = false;

    void webViewDidFinishLoad(ui::WebView *) override { heard(finished); }
    void webViewDidFailLoadWithError(ui::WebView *, const QString &) override { heard(failed); }

private:
    void heard(bool &what)
    {
        const bool first = !finished && !failed;
        what = true;
        if (first)
            m_fuzzer.loaded(m_slot, generation);
    }
    PageFuzzer &m_fuzzer;
    size_t m_slot;
};

struct PageFuzzer::Slot
{
    std::unique_ptr<ui::WebView> view;
    std::unique_ptr<Listener> listener;
    Plan plan;
    std::atomic<int> page{-1};
    quint64 generation = 0;
};

PageFuzzer::PageFuzzer(const FuzzPages &pages, zt::FakeServer &server, int first, int count, int views)
    : m_pages(pages), m_server(server), m_first(first), m_count(count)
{
    for (int i = 0; i < views; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->listener = std::make_unique<Listener>(*this, size_t(i));
        m_slots.push_back(std::move(slot));
    }
}

PageFuzzer::~PageFuzzer()
{
    // The views go before the delegates they point at.
    for (auto &slot : m_slots)
        slot->view.reset();
}

void PageFuzzer::start()
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        QTimer::singleShot(0, this, [this, i] { next(i); });
}

void PageFuzzer::resume()
{
    start();
}

std::vector<int> PageFuzzer::pagesUnderWay() const
{
    std::vector<int> pages;
    for (const auto &slot : m_slots)
        pages.push_back(slot->page.load());
    return pages;
}

QString PageFuzzer::pagesUnderWayText() const
{
    QStringList pages;
    for (const int page : pagesUnderWay())
        pages << (page < 0 ? QStringLiteral("-") : QString::number(page));
    return pages.join(QLatin1Char(' '));
}

void PageFuzzer::next(size_t index)
{
    Slot &slot = *m_slots[index];
    ++slot.generation;
    slot.listener->generation = slot.generation;
    slot.listener->finished = slot.listener->failed = false;
    if (m_issued >= m_count) {
        slot.view.reset();
        slot.page = -1;
        for (const auto &other : m_slots)
            if (other->view)
                return;
        emit allLeft();
        return;
    }
    if (m_restEvery > 0 && m_issued > m_restedAt && m_issued % m_restEvery == 0) {
        if (m_resting == 0)
            emit restDue();
        // The view goes with its page, whatever is still under way for it.
        slot.view.reset();
        slot.page = -1;
        if (++m_resting == m_slots.size()) {
            m_restedAt = m_issued;
            m_resting = 0;
            emit resting();
        }
        return;
    }
    const int page = m_first + m_issued++;
    slot.page = page;
    slot.plan = m_pages.plan(page);
    // The last page's view goes with it, its page (and pictures) still
    // being worked on, as when a screen is popped.
    if (!slot.view || slot.plan.newView) {
        slot.view = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        slot.view->setDelegate(slot.listener.get());
        slot.view->show();
    }
    const QUrl address = m_server.baseUrl().resolved(QUrl(FuzzPages::pagePath(page)));
    if (slot.plan.asText)
        slot.view->loadHTMLStringBaseURL(TurnWatch::notTheApps([&] { return m_pages.markup(page); }),
                                         m_server.baseUrl());
    else
        slot.view->loadRequest(address);
    if (m_quit && m_quit->page == page)
        countDownToQuit(m_quit->turns);
    switch (slot.plan.leave) {
    case Plan::AtOnce:
        leave(index);
        break;
    case Plan::MidLoad:
        turn(index, slot.generation, slot.plan.turns);
        break;
    case Plan::WhenDone:
        break;
    }
}

void PageFuzzer::loaded(size_t index, quint64 generation)
{
    // Off the delegate's call: the view may be deleted by what follows.
    QTimer::singleShot(0, this, [this, index, generation] {
        Slot &slot = *m_slots[index];
        if (slot.generation != generation || slot.plan.leave != Plan::WhenDone)
            return;
        if (slot.plan.scroll && slot.view) {
            if (auto *scroller = slot.view->findChild<ui::ScrollView *>())
                scroller->setContentOffsetAnimated(scroller->maximumContentOffset(), false);
            turn(index, generation, slot.plan.turns);
            return;
        }
        leave(index);
    });
}

void PageFuzzer::turn(size_t index, quint64 generation, int turnsLeft)
{
    QTimer::singleShot(0, this, [this, index, generation, turnsLeft] {
        if (m_slots[index]->generation != generation)
            return;
        if (turnsLeft <= 1)
            leave(index);
        else
            turn(index, generation, turnsLeft - 1);
    });
}

void PageFuzzer::countDownToQuit(int turnsLeft)
{
    if (turnsLeft <= 0) {
        emit quitNow();
        return;
    }
    QTimer::singleShot(0, this, [this, turnsLeft] { countDownToQuit(turnsLeft - 1); });
}

void PageFuzzer::leave(size_t index)
{
    Slot &slot = *m_slots[index];
    ++slot.generation; // nothing more of this page is heard
    const Listener &heard = *slot.listener;
    ++m_counts.left;
    if (heard.finished)
        ++m_counts.finished;
    else if (heard.failed)
        ++m_counts.failed;
    else
        ++m_counts.cut;
    if (slot.plan.stop && slot.view)
        slot.view->stopLoading();
    m_server.clearRequests(); // a long run keeps no record of them
    ++m_progress;
    QTimer::singleShot(0, this, [this, index] { next(index); });
}

} // namespace pagefuzz
