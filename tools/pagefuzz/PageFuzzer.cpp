#include "PageFuzzer.h"

#include "EngineProcesses.h"
#include "HeldClock.h"
#include "TurnWatch.h"

#include "platform/sys/Memory.h"
#include "platform/ui/Button.h"
#include "platform/ui/PageGuard.h"
#include "platform/ui/WebView.h"

#include <QTest>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <signal.h>

#include <algorithm>
#include <cstdio>

namespace pagefuzz {

namespace {

// A view waited on that is neither loading nor showing its error for this
// long has stopped without telling its end.
constexpr qint64 kIdleMs = 5000;

qint64 nowMs()
{
    return HeldClock::wallNs() / 1000000;
}

const char *terminationText(int status)
{
    switch (status) {
    case QWebEnginePage::AbnormalTerminationStatus:
        return "abnormally";
    case QWebEnginePage::CrashedTerminationStatus:
        return "crashed";
    case QWebEnginePage::KilledTerminationStatus:
        return "killed";
    default:
        return "normally";
    }
}

QString scriptNames(const PageScripts::Kinds &kinds)
{
    QStringList names;
    for (const PageScripts::Kind kind : kinds.list)
        names << QLatin1String(PageScripts::name(kind));
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char(' '));
}

// Runs a call to a web view, timed for the turn watch to name.
template <typename Call> void timed(const char *what, int page, Call &&call)
{
    const qint64 from = HeldClock::wallNs();
    call();
    TurnWatch::noteCall(what, page, HeldClock::wallNs() - from);
}

} // namespace

// Tells the fuzzer that its view's page has ended; the fuzzer knows which
// wait it ends.
class PageFuzzer::Listener : public ui::WebViewDelegate
{
public:
    Listener(PageFuzzer &fuzzer, size_t slot) : m_fuzzer(fuzzer), m_slot(slot) { }

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView *, const QUrl &url,
                                                         ui::WebViewNavigationType type) override
    {
        if (m_fuzzer.m_trace)
            m_fuzzer.say(
                m_slot,
                QStringLiteral("delegate asked for %1 (navigation type %2)").arg(url.toString()).arg(int(type)));
        return true;
    }
    void webViewDidStartLoad(ui::WebView *) override
    {
        if (m_fuzzer.m_trace)
            m_fuzzer.say(m_slot, QStringLiteral("delegate told started"));
    }
    void webViewDidFinishLoad(ui::WebView *) override { m_fuzzer.heard(m_slot, 0, true); }
    void webViewDidFailLoadWithError(ui::WebView *, const QString &) override { m_fuzzer.heard(m_slot, 0, false); }

private:
    PageFuzzer &m_fuzzer;
    size_t m_slot;
};

struct PageFuzzer::Slot
{
    std::unique_ptr<ui::WebView> view;
    std::unique_ptr<Listener> listener;
    Plan plan;
    std::atomic<int> page{-1};
    // The watchdog's: since when the view waits for its page to end.
    std::atomic<qint64> awaitingSinceMs{-1};
    std::atomic<const char *> step{""};
    std::atomic<qint64> slowerMs{0};
    // The page's: a new one when it is left, so nothing of it acts later.
    quint64 generation = 0;
    // The wait for an end under way: a new one at each load, reload, kill.
    quint64 wait = 0;
    // The wait the delegate last told of an end in.
    quint64 toldWait = 0;
    std::function<void()> onEnd;
    bool finished = false;
    bool failed = false;
    bool errorAtWaitStart = false;
    // The pages the view had before this one, the last first (a page that
    // does not end may be its predecessor's doing: a process left hung).
    std::vector<int> before;
    // Whether the engine's page behind the view is watched.
    bool attached = false;
    // Since when the view, waited on, is neither loading nor showing its error.
    qint64 idleSinceMs = -1;
    // The page's process, as last told.
    qint64 pid = 0;
    // The process of the page its view shows, as last sampled (the view
    // may have made a new engine page since): the watchdog reads it.
    std::atomic<qint64> shownPid{0};
    // The plan's act has come (a greedy page's may come two ways).
    bool acted = false;
    // Its load ended without the guard's error: the guard's end is awaited.
    bool guarding = false;
    // The fuzz ended the page's process: the view says of it what it says
    // of the guard's ends.
    bool killedByFuzz = false;
    // The guard ended the page (and why, as it said).
    bool guardEnded = false;
    QString guardWhy;
    // The error its view last showed.
    QString error;
    qint64 startedMs = 0;
    qint64 guardEndedMs = 0;
    // The most its process held.
    qint64 mostResident = 0;
    // The kind drawn apart among its scripts (KindCount: none).
    PageScripts::Kind apart = PageScripts::KindCount;
    // Its load given up by the view's stall rule (what it came to kept, or
    // the stall's error shown), and when its load first ended.
    bool stalled = false;
    qint64 endedMs = 0;
    // Given up with what it drew kept, it still had its process.
    bool liveAfterStall = false;
};

const QString &PageFuzzer::guardError()
{
    static const QString text = QStringLiteral("网页占用的资源太多，已被停止。");
    return text;
}

const QString &PageFuzzer::stallError()
{
    static const QString text = QStringLiteral("网页很久没有加载完，已停止加载。");
    return text;
}

PageFuzzer::PageFuzzer(const FuzzPages &pages, const QUrl &baseUrl, int first, int count, int views)
    : m_pages(pages), m_baseUrl(baseUrl), m_first(first), m_count(count)
{
    for (int i = 0; i < views; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->listener = std::make_unique<Listener>(*this, size_t(i));
        m_slots.push_back(std::move(slot));
    }
    m_pagesText = pagesUnderWayText();
    // An error shown without the delegate told ends the page too, as does
    // a view that stopped loading without telling an end: both are failures
    // of the view, counted, and the run goes on.
    auto *errors = new QTimer(this);
    connect(errors, &QTimer::timeout, this, &PageFuzzer::watchEnds);
    errors->start(100);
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

std::vector<PageFuzzer::Waiting> PageFuzzer::waiting() const
{
    std::vector<Waiting> views;
    for (const auto &slot : m_slots)
        views.push_back({slot->page.load(), slot->awaitingSinceMs.load(), slot->step.load(), slot->slowerMs.load(),
                         slot->shownPid.load()});
    return views;
}

void PageFuzzer::setPage(Slot &slot, int page)
{
    slot.page = page;
    m_pagesText = pagesUnderWayText();
}

void PageFuzzer::next(size_t index)
{
    Slot &slot = *m_slots[index];
    ++slot.generation;
    ++slot.wait;
    slot.onEnd = nullptr;
    slot.awaitingSinceMs = -1;
    slot.finished = slot.failed = false;
    slot.acted = slot.guarding = slot.guardEnded = slot.killedByFuzz = false;
    slot.guardWhy.clear();
    slot.error.clear();
    slot.mostResident = 0;
    slot.stalled = false;
    slot.endedMs = 0;
    slot.apart = PageScripts::KindCount;
    slot.slowerMs = 0;
    slot.startedMs = nowMs();
    if (m_issued >= m_count) {
        timed("~WebView", slot.page.load(), [&] { slot.view.reset(); });
        setPage(slot, -1);
        slot.step = "";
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
        timed("~WebView", slot.page.load(), [&] { slot.view.reset(); });
        setPage(slot, -1);
        slot.step = "resting";
        if (++m_resting == m_slots.size()) {
            m_restedAt = m_issued;
            m_resting = 0;
            emit resting();
        }
        return;
    }
    const int previous = slot.page.load();
    const int page = m_first + m_issued++;
    setPage(slot, page);
    slot.plan = m_pages.plan(page);
    slot.apart = m_pages.scriptKinds(page).apart();
    // Loads that never come end at the stall rule, found within a third of
    // its window past it.
    if (slot.plan.hung)
        slot.slowerMs = qint64(ui::WebView::kStallMs) * 4 / 3;
    const Plan &plan = slot.plan;
    // The last page's view goes with it, its page still under way, as when
    // a screen is popped; otherwise the next page leaves it by loading.
    if (slot.view && !plan.newView && previous >= 0) {
        slot.before.insert(slot.before.begin(), previous);
        slot.before.resize(std::min<size_t>(slot.before.size(), 4));
    }
    if (!slot.view || plan.newView) {
        timed("~WebView", previous, [&] { slot.view.reset(); });
        slot.before.clear();
        slot.pid = 0;
        timed("WebView()", page, [&] {
            slot.view = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
            slot.view->setDelegate(slot.listener.get());
            slot.view->show();
        });
        // A reason said for an earlier view at the same address, whose end
        // was never told, is not this one's.
        if (m_whyGuardEnded)
            m_whyGuardEnded(slot.view.get());
        slot.attached = false;
        attach(index);
    }
    std::function<void()> onEnd;
    if (plan.when == Plan::WhenDone && plan.greedy) {
        // Its load's end, then the guard's, up to guardMs from here.
        onEnd = [this, index] { awaitGuard(index); };
        after(index, plan.guardMs, [this, index] { act(index); });
    } else if (plan.when == Plan::WhenDone) {
        onEnd = [this, index] { after(index, m_slots[index]->plan.settleMs, [this, index] { act(index); }); };
    }
    awaitEnd(index, "loading", std::move(onEnd));
    if (plan.asText) {
        const QString html = TurnWatch::notTheApps([&] { return m_pages.markup(page); });
        timed("loadHTMLStringBaseURL", page, [&] { slot.view->loadHTMLStringBaseURL(html, m_baseUrl); });
    } else {
        timed("loadRequest", page,
              [&] { slot.view->loadRequest(m_baseUrl.resolved(QUrl(FuzzPages::pagePath(page)))); });
    }
    if (m_quit && m_quit->page == page) {
        QTimer::singleShot(m_quit->ms, this, [this] { emit quitNow(); });
        m_quit.reset();
    }
    switch (plan.when) {
    case Plan::AtOnce:
        act(index);
        break;
    case Plan::AfterTurns:
        afterTurns(index, plan.turns, [this, index] { act(index); });
        break;
    case Plan::AfterMs:
        after(index, plan.ms, [this, index] { act(index); });
        break;
    case Plan::WhenDone:
        break;
    }
}

void PageFuzzer::attach(size_t index)
{
    Slot &slot = *m_slots[index];
    if (slot.attached || !slot.view)
        return;
    // The engine's page behind the view, through the engine's view that
    // draws it (the page may come later than the view, with the engine).
    auto *engineView = slot.view->findChild<QWebEngineView *>();
    QWebEnginePage *engine = engineView ? engineView->page() : slot.view->findChild<QWebEnginePage *>();
    if (!engine)
        return;
    slot.attached = true;
    slot.pid = engine->renderProcessPid();
    // The downloads the engine asks the app about (which it refuses): what
    // a download flood hands the app's thread. The request is not touched.
    if (QWebEngineProfile *profile = engine->profile(); profile && !m_profiles.contains(profile)) {
        m_profiles.insert(profile);
        connect(profile, &QWebEngineProfile::downloadRequested, this, [this] { ++m_counts.downloads; });
    }
    connect(engine, &QWebEnginePage::renderProcessTerminated, this,
            [this, index](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                processEnded(index, int(status), exitCode);
            });
    connect(engine, &QWebEnginePage::renderProcessPidChanged, this, [this, index](qint64 pid) {
        if (pid <= 0)
            return;
        m_slots[index]->pid = pid;
        if (m_pagesOfPids.size() > 1000)
            m_pagesOfPids.clear();
        m_pagesOfPids[pid] = m_slots[index]->page.load();
    });
    if (m_trace)
        traceEngine(index, engine);
}

void PageFuzzer::say(size_t index, const QString &what) const
{
    const Slot &slot = *m_slots[index];
    static const qint64 startMs = nowMs();
    std::printf("pagefuzz: trace %.3f s view %zu page %d (%s): %s\n", double(nowMs() - startMs) / 1000, index,
                slot.page.load(), slot.step.load(), qPrintable(what.left(300)));
    std::fflush(stdout);
}

void PageFuzzer::traceEngine(size_t index, QWebEnginePage *engine)
{
    const auto say = [this, index](const QString &what) { this->say(index, what); };
    connect(engine, &QWebEnginePage::loadProgress, this,
            [say](int percent) { say(QStringLiteral("progress %1").arg(percent)); });
    connect(engine, &QWebEnginePage::loadingChanged, this, [say](const QWebEngineLoadingInfo &info) {
        say(QStringLiteral("loading %1 %2, error %3/%4 %5")
                .arg(int(info.status()))
                .arg(info.url().toString())
                .arg(int(info.errorDomain()))
                .arg(info.errorCode())
                .arg(info.errorString()));
    });
    connect(engine, &QWebEnginePage::urlChanged, this, [say](const QUrl &url) { say("url " + url.toString()); });
    connect(engine, &QWebEnginePage::navigationRequested, this, [say](QWebEngineNavigationRequest &request) {
        say(QStringLiteral("engine navigation (accepted) %1, type %2, main frame %3")
                .arg(request.url().toString())
                .arg(int(request.navigationType()))
                .arg(request.isMainFrame()));
    });
    connect(engine, &QWebEnginePage::renderProcessTerminated, this,
            [say](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                say(QStringLiteral("process ended %1 %2").arg(int(status)).arg(code));
            });
    connect(engine, &QWebEnginePage::renderProcessPidChanged, this,
            [say](qint64 pid) { say(QStringLiteral("process %1").arg(pid)); });
    connect(engine, &QWebEnginePage::newWindowRequested, this,
            [say](QWebEngineNewWindowRequest &request) { say("new window " + request.requestedUrl().toString()); });
}

void PageFuzzer::awaitEnd(size_t index, const char *step, std::function<void()> then)
{
    Slot &slot = *m_slots[index];
    ++slot.wait;
    slot.onEnd = std::move(then);
    slot.step = step;
    slot.errorAtWaitStart = slot.view && slot.view->isShowingError();
    slot.awaitingSinceMs = nowMs();
}

void PageFuzzer::heard(size_t index, quint64, bool finished)
{
    Slot &slot = *m_slots[index];
    if (finished && slot.view && slot.view->isShowingError()) {
        ++m_counts.untold;
        std::fprintf(stderr,
                     "pagefuzz: FAILED: page %d: its delegate is told the load finished while the view shows its "
                     "error (%s)\n",
                     slot.page.load(), qPrintable(slot.view->errorReason()));
    }
    if (m_trace)
        say(index, QStringLiteral("delegate told %1, error shown %2")
                       .arg(QLatin1String(finished ? "finished" : "failed"))
                       .arg(slot.view ? slot.view->isShowingError() : -1));
    // Said inside the view's own call: the view may not go before it returns.
    if (!finished && slot.view && !slot.view->isShowingError()) {
        ++m_counts.untold;
        std::fprintf(stderr,
                     "pagefuzz: FAILED: page %d: its delegate is told of a failure, but the view shows no error\n",
                     slot.page.load());
    }
    if (!finished && slot.view && slot.view->errorReason() == guardError() && !slot.killedByFuzz && !slot.guardEnded) {
        ++m_counts.guardEnds;
        slot.guardEnded = true;
        slot.guardEndedMs = nowMs();
        slot.guardWhy = m_whyGuardEnded ? m_whyGuardEnded(slot.view.get()) : QString();
    }
    if (!finished && slot.view)
        slot.error = slot.view->errorReason();
    if (slot.endedMs == 0) {
        slot.endedMs = nowMs();
        // Nothing but the stall rule ends a load that waits on an address
        // that never answers: given up, its page stays as far as it came.
        slot.stalled = finished ? slot.plan.hung && slot.endedMs - slot.startedMs >= ui::WebView::kStallMs
                                : slot.error == stallError();
        slot.liveAfterStall = slot.stalled && finished && slot.view && slot.view->renderProcessPid() > 0;
    }
    slot.toldWait = slot.wait;
    const quint64 wait = slot.wait;
    QTimer::singleShot(0, this, [this, index, wait, finished] { ended(index, wait, finished); });
}

void PageFuzzer::ended(size_t index, quint64 wait, bool finished)
{
    Slot &slot = *m_slots[index];
    if (wait != slot.wait)
        return;
    (finished ? slot.finished : slot.failed) = true;
    ++slot.wait;
    slot.awaitingSinceMs = -1;
    slot.step = "ended";
    if (auto then = std::exchange(slot.onEnd, nullptr))
        then();
}

void PageFuzzer::watchEnds()
{
    TurnWatch::notTheApps([this] { sampleProcesses(); });
    const qint64 now = nowMs();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot &slot = *m_slots[i];
        attach(i);
        if (slot.guarding && slot.view && slot.view->isShowingError()) {
            act(i);
            continue;
        }
        if (!slot.view || slot.awaitingSinceMs.load() < 0) {
            slot.idleSinceMs = -1;
            continue;
        }
        const ui::WebView &view = *slot.view;
        const bool showing = view.isShowingError();
        if (!showing) {
            slot.errorAtWaitStart = false;
        } else if (!slot.errorAtWaitStart && slot.toldWait != slot.wait) {
            ++m_counts.untold;
            std::fprintf(stderr, "pagefuzz: FAILED: page %d: its view shows its error (%s), its delegate not told\n",
                         slot.page.load(), qPrintable(view.errorReason()));
            std::fflush(stderr);
            ended(i, slot.wait, false);
            continue;
        }
        if (view.isLoading() || showing) {
            slot.idleSinceMs = -1;
        } else if (slot.idleSinceMs < 0) {
            slot.idleSinceMs = now;
        } else if (now - slot.idleSinceMs >= kIdleMs) {
            // What she sees: a page that stopped, neither shown as loaded nor
            // as failed, while the app waits on its delegate for good.
            ++m_counts.idle;
            std::fprintf(stderr,
                         "pagefuzz: FAILED: page %d: its view stopped loading (%s, progress %d%%) and for %d s has "
                         "told its delegate neither a finish nor a failure, and shows no error; at %s\n",
                         slot.page.load(), slot.step.load(), view.progress(), int(kIdleMs / 1000),
                         qPrintable(view.url().toString().left(200)));
            std::fflush(stderr);
            slot.idleSinceMs = -1;
            ended(i, slot.wait, false);
        }
    }
}

void PageFuzzer::after(size_t index, int ms, std::function<void()> then)
{
    const quint64 generation = m_slots[index]->generation;
    QTimer::singleShot(ms, this, [this, index, generation, then = std::move(then)] {
        if (m_slots[index]->generation == generation)
            then();
    });
}

void PageFuzzer::afterTurns(size_t index, int turns, std::function<void()> then)
{
    const quint64 generation = m_slots[index]->generation;
    QTimer::singleShot(0, this, [this, index, generation, turns, then = std::move(then)]() mutable {
        if (m_slots[index]->generation != generation)
            return;
        if (turns <= 1)
            then();
        else
            afterTurns(index, turns - 1, std::move(then));
    });
}

void PageFuzzer::awaitGuard(size_t index)
{
    Slot &slot = *m_slots[index];
    if (!slot.view || slot.view->isShowingError()) {
        act(index);
        return;
    }
    // Not a wait for an end the watchdog sees: guardMs ends it.
    slot.guarding = true;
    slot.step = "guarded";
}

void PageFuzzer::sampleProcesses()
{
    // The renderers of pages left too (a page's process may outlive its
    // view a while), listed once a second.
    if (m_ticks++ % 10 == 0)
        m_renderers = EngineProcesses::renderers();
    const qint64 now = nowMs();
    for (auto &[pid, over] : m_over)
        over.seen = false;
    const auto sample = [&](qint64 pid, Slot *slot) {
        if (pid <= 0)
            return;
        Over &over = m_over[pid];
        if (over.seen)
            return;
        over.seen = true;
        if (slot && slot->page.load() >= 0)
            over.page = slot->page.load();
        else if (const auto known = m_pagesOfPids.find(pid); over.page < 0 && known != m_pagesOfPids.end())
            over.page = known->second;
        const qint64 resident = sys::Memory::residentBytes(pid);
        const qint64 bound = ui::PageGuard::pageBoundBytes(resident);
        if (slot)
            slot->mostResident = std::max(slot->mostResident, resident);
        if (resident > m_mostResident) {
            m_mostResident = resident;
            m_mostResidentPage = over.page;
            m_mostResidentBound = bound;
        }
        if (resident * 100 <= bound * (100 + kOverBoundPercent)) {
            over.sinceMs = -1;
            return;
        }
        if (over.sinceMs < 0)
            over.sinceMs = now;
        if (now - over.sinceMs > kOverBoundMs && !over.said) {
            over.said = true;
            ++m_counts.overBound;
            const int page = over.page;
            QString whose = page >= 0 ? QStringLiteral("page %1's process").arg(page)
                                      : QStringLiteral("a process no view showed");
            if (!slot && page >= 0)
                whose += QStringLiteral(" (the page left, no view shows it)");
            std::fprintf(stderr,
                         "pagefuzz: FAILED: %s (process %lld) has held more than its bound by over %d %% for %.1f s: "
                         "%lld MB, its bound %lld MB; its scripts: %s; error shown %d; pages under way: %s\n",
                         qPrintable(whose), (long long)pid, kOverBoundPercent, double(now - over.sinceMs) / 1000,
                         (long long)(resident >> 20), (long long)(bound >> 20),
                         page >= 0 ? qPrintable(scriptNames(m_pages.scriptKinds(page))) : "?",
                         slot && slot->view ? int(slot->view->isShowingError()) : -1, qPrintable(pagesUnderWayText()));
            std::fflush(stderr);
        }
    };
    for (auto &slot : m_slots) {
        slot->shownPid = slot->view ? slot->view->renderProcessPid() : 0;
        sample(slot->shownPid, slot.get());
    }
    for (const qint64 pid : m_renderers)
        sample(pid, nullptr);
    for (auto it = m_over.begin(); it != m_over.end();)
        it = it->second.seen ? std::next(it) : m_over.erase(it);
}

void PageFuzzer::act(size_t index)
{
    Slot &slot = *m_slots[index];
    if (std::exchange(slot.acted, true))
        return;
    slot.guarding = false;
    if (!slot.view) {
        leave(index);
        return;
    }
    if (slot.plan.finger != Plan::NoFinger) {
        fingerLeaves(index);
        return;
    }
    if (slot.plan.scroll)
        drag(index);
    switch (slot.plan.act) {
    case Plan::Leave:
        leave(index);
        break;
    case Plan::Stop:
        ++m_counts.stops;
        timed("stopLoading", slot.page.load(), [&] { slot.view->stopLoading(); });
        leave(index);
        break;
    case Plan::Reload:
        reload(index, [this, index] { leave(index); });
        break;
    case Plan::Kill:
        kill(index);
        break;
    }
}

void PageFuzzer::reload(size_t index, std::function<void()> then)
{
    Slot &slot = *m_slots[index];
    ++m_counts.reloads;
    slot.killedByFuzz = false;
    // A page that may never end is left a while after, ended or not.
    if (slot.plan.endless) {
        awaitEnd(index, "reloading", nullptr);
        after(index, slot.plan.ms, std::move(then));
    } else {
        awaitEnd(index, "reloading", std::move(then));
    }
    // From the view's error, as she would: its "重新加载".
    if (slot.view->isShowingError()) {
        for (ui::Button *button : slot.view->findChildren<ui::Button *>()) {
            if (button->isVisibleTo(slot.view.get()) && button->currentTitle() == ui::WebView::reloadTitle()) {
                timed("重新加载", slot.page.load(), [&] { QTest::mouseClick(button, Qt::LeftButton); });
                return;
            }
        }
        std::fprintf(stderr, "pagefuzz: page %d: the view shows its error without \"%s\"\n", slot.page.load(),
                     qPrintable(ui::WebView::reloadTitle()));
    }
    timed("reload", slot.page.load(), [&] { slot.view->reload(); });
}

void PageFuzzer::kill(size_t index)
{
    Slot &slot = *m_slots[index];
    const qint64 pid = slot.view->renderProcessPid();
    // No process yet, or one that is not the engine's under this one.
    if (pid <= 0 || !EngineProcesses::isOurs(pid)) {
        leave(index);
        return;
    }
    ++m_counts.kills;
    slot.pid = pid;
    slot.killedByFuzz = true;
    m_killed.push_back(pid);
    if (m_killed.size() > 64)
        m_killed.erase(m_killed.begin());
    // The view must show its error; then it is left, or reloaded from there.
    awaitEnd(index, "killed", [this, index] {
        if (m_slots[index]->plan.reloadAfterKill && m_slots[index]->view)
            reload(index, [this, index] { leave(index); });
        else
            leave(index);
    });
    ::kill(pid_t(pid), SIGKILL);
}

void PageFuzzer::drag(size_t index)
{
    Slot &slot = *m_slots[index];
    QWidget *widget = slot.view->pageWidget();
    // The engine's own widget comes with the first page.
    if (!widget || widget->inherits("QWebEngineView") || !widget->isVisible())
        return;
    // One finger: one still down on a page left lifts first.
    lift(m_finger.id);
    // Up the page, by steps the finger's events carry one after another:
    // a drag, or with few steps a flick.
    const int moves = slot.plan.turns % 2 ? 8 : 3;
    const QPoint from(160, 400);
    const QPoint to(slot.plan.turns % 3 ? 160 : 40, 60);
    timed("the finger", slot.page.load(), [&] {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        for (int i = 1; i <= moves; ++i)
            QTest::mouseMove(widget, from + (to - from) * i / moves);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    });
}

void PageFuzzer::fingerLeaves(size_t index)
{
    Slot &slot = *m_slots[index];
    lift(m_finger.id);
    QWidget *widget = slot.view->pageWidget();
    // Nothing drawn yet to press on (the page's widget comes with its load).
    if (!widget || widget->inherits("QWebEngineView") || !widget->isVisible()) {
        ++m_counts.fingersMissed;
        leave(index);
        return;
    }
    const bool flung = slot.plan.finger == Plan::FingerFlung;
    ++(flung ? m_counts.fingersFlung : m_counts.fingersDown);
    m_finger.widget = widget;
    m_finger.slot = index;
    m_finger.at = QPoint(160, flung ? 440 : 400);
    m_finger.id = m_finger.id + 1;
    m_finger.down = true;
    timed("the finger", slot.page.load(), [&] { QTest::mousePress(widget, Qt::LeftButton, {}, m_finger.at); });
    fingerStep(index, 1);
}

void PageFuzzer::fingerStep(size_t index, int step)
{
    Slot &slot = *m_slots[index];
    const Plan &plan = slot.plan;
    const bool flung = plan.finger == Plan::FingerFlung;
    QWidget *widget = m_finger.widget;
    // Its page's widget went under it (its process ended), or the finger
    // was lifted for another page's: the page is left as planned.
    if (!widget || !m_finger.down || m_finger.slot != index) {
        leave(index);
        return;
    }
    // A fling: a few long steps a few milliseconds apart; a drag: a step a
    // frame, or a step an event-loop turn.
    const int steps = flung ? std::min(plan.fingerSteps, 3) : plan.fingerSteps;
    if (step <= steps) {
        const QPoint from(160, flung ? 440 : 400);
        const QPoint to(plan.turns % 3 ? 160 : 40, flung ? 20 : 60);
        m_finger.at = from + (to - from) * step / steps;
        timed("the finger", slot.page.load(), [&] { QTest::mouseMove(widget, m_finger.at); });
        after(index, flung ? 8 : plan.turns % 2 ? 16 : 0, [this, index, step] { fingerStep(index, step + 1); });
        return;
    }
    if (flung) {
        // Released as it flies: the page glides on as it is left, at once.
        m_finger.down = false;
        timed("the finger", slot.page.load(), [&] { QTest::mouseRelease(widget, Qt::LeftButton, {}, m_finger.at); });
    }
    // Held: the page goes with the finger still down on it (leave()).
    leave(index);
}

void PageFuzzer::lift(quint64 finger)
{
    if (!m_finger.down || m_finger.id != finger)
        return;
    m_finger.down = false;
    // Onto whatever is under it now: the page its view shows there (the
    // next one, or a new view's), or nothing that takes it.
    Slot &slot = *m_slots[m_finger.slot];
    QWidget *under = slot.view ? slot.view->pageWidget() : nullptr;
    if (under && !under->inherits("QWebEngineView") && under->isVisible()) {
        ++m_counts.liftsOnPage;
        timed("the finger", slot.page.load(), [&] { QTest::mouseRelease(under, Qt::LeftButton, {}, m_finger.at); });
        return;
    }
    ++m_counts.liftsOnNothing;
    // The kit's pointer is up again all the same, so the next press starts
    // a finger of its own.
    QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);
}

void PageFuzzer::leave(size_t index)
{
    Slot &slot = *m_slots[index];
    // A finger still down on the page stays down as it goes (however it is
    // left), and lifts a while later.
    if (m_finger.down && m_finger.slot == index)
        QTimer::singleShot(slot.plan.liftMs, this, [this, finger = m_finger.id] { lift(finger); });
    ++slot.generation; // nothing more of this page acts
    ++slot.wait;
    slot.onEnd = nullptr;
    slot.awaitingSinceMs = -1;
    slot.step = "leaving";
    ++m_counts.left;
    if (slot.finished)
        ++m_counts.finished;
    else if (slot.failed)
        ++m_counts.failed;
    else
        ++m_counts.cut;
    if (slot.apart != PageScripts::KindCount)
        sayApart(slot);
    ++m_progress;
    QTimer::singleShot(0, this, [this, index] { next(index); });
}

PageFuzzer::Outcomes PageFuzzer::outcomes(PageScripts::Kind kind) const
{
    const auto found = m_apart.find(kind);
    return found == m_apart.end() ? Outcomes() : found->second;
}

void PageFuzzer::sayApart(const Slot &slot)
{
    const int page = slot.page.load();
    const PageScripts::Kinds kinds = m_pages.scriptKinds(page);
    Outcomes &outcomes = m_apart[slot.apart];
    ++outcomes.pages;
    outcomes.mostResident = std::max(outcomes.mostResident, slot.mostResident);
    const double endedS = double(slot.endedMs - slot.startedMs) / 1000;
    QString how;
    if (slot.guardEnded) {
        ++outcomes.byGuard;
        how = QStringLiteral("ended by the guard (%1) %2 s into it")
                  .arg(slot.guardWhy.isEmpty() ? QStringLiteral("?") : slot.guardWhy)
                  .arg(double(slot.guardEndedMs - slot.startedMs) / 1000, 0, 'f', 1);
    } else if (slot.stalled) {
        ++outcomes.stalled;
        how = QStringLiteral("its load given up by the stall rule %1 s into it (%2)")
                  .arg(endedS, 0, 'f', 1)
                  .arg(!slot.finished        ? QStringLiteral("its error shown")
                       : slot.liveAfterStall ? QStringLiteral("its page kept, live")
                                             : QStringLiteral("its page kept, without its process"));
    } else if (slot.finished) {
        ++outcomes.finished;
        how = QStringLiteral("finished %1 s into it").arg(endedS, 0, 'f', 1);
    } else if (slot.failed) {
        ++outcomes.otherError;
        how = QStringLiteral("error shown %1 s into it: %2").arg(endedS, 0, 'f', 1).arg(slot.error);
    } else {
        ++outcomes.cut;
        how = QStringLiteral("left before either");
    }
    std::printf("pagefuzz: page %d (%s; plan: when %d, act %d, finger %d): %s; left %.1f s into it, its process held "
                "at most %lld MB\n",
                page, qPrintable(scriptNames(kinds)), int(slot.plan.when), int(slot.plan.act), int(slot.plan.finger),
                qPrintable(how), double(nowMs() - slot.startedMs) / 1000, (long long)(slot.mostResident >> 20));
    std::fflush(stdout);
}

void PageFuzzer::processEnded(size_t index, int status, int exitCode)
{
    Slot &slot = *m_slots[index];
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    if (std::find(m_killed.begin(), m_killed.end(), slot.pid) != m_killed.end())
        return;
    // The guard's (counted as its error is told, heard()).
    if (status == QWebEnginePage::KilledTerminationStatus && slot.view && slot.view->errorReason() == guardError())
        return;
    if (slot.plan.bomb) {
        ++m_counts.bombs;
        return;
    }
    ++m_counts.unasked;
    std::fprintf(stderr, "pagefuzz: page %d's process ended %s (code %d), not by the fuzz; its scripts: %s\n",
                 slot.page.load(), terminationText(status), exitCode,
                 qPrintable(scriptNames(m_pages.scriptKinds(slot.page.load()))));
    std::fflush(stderr);
}

void PageFuzzer::giveUp(int page)
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot &slot = *m_slots[i];
        if (slot.page.load() == page && slot.awaitingSinceMs.load() >= 0) {
            ++m_counts.stalled;
            leave(i);
        }
    }
}

void PageFuzzer::sayView(int page) const
{
    for (const auto &slot : m_slots) {
        if (slot->page.load() != page)
            continue;
        const ui::WebView *view = slot->view.get();
        QStringList before;
        for (const int earlier : slot->before)
            before << QStringLiteral("%1 (%2)").arg(earlier).arg(scriptNames(m_pages.scriptKinds(earlier)));
        // Another view's page in the same process may be what holds it.
        const qint64 pid = view ? view->renderProcessPid() : 0;
        for (const auto &other : m_slots)
            if (other != slot && other->view && pid > 0 && other->view->renderProcessPid() == pid)
                before << QStringLiteral("(its process shared with page %1)").arg(other->page.load());
        std::printf("pagefuzz: page %d not ended after %d s: %s; loading %d, progress %d%%, error shown %d (%s), "
                    "process %lld, at %s; its scripts: %s; the view's pages before it: %s\n",
                    page, int((nowMs() - slot->awaitingSinceMs.load()) / 1000), slot->step.load(),
                    view ? view->isLoading() : -1, view ? view->progress() : -1, view ? view->isShowingError() : -1,
                    view ? qPrintable(view->errorReason()) : "", view ? (long long)view->renderProcessPid() : -1LL,
                    view ? qPrintable(view->url().toString().left(200)) : "",
                    qPrintable(scriptNames(m_pages.scriptKinds(page))),
                    before.isEmpty() ? "none (a new view)" : qPrintable(before.join(QStringLiteral(", "))));
        std::fflush(stdout);
    }
}

} // namespace pagefuzz
