#include "FrameShedding.h"

#include "platform/sys/EngineProcess.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcShedding, "zelvara.webview.frames", QtWarningMsg)

FrameShedding::Counts g_counts;

} // namespace

FrameShedding::Counts FrameShedding::counts()
{
    return g_counts;
}

FrameShedding::FrameShedding(QWebEnginePage *page, qint64 pid, int busyWindows, std::function<void()> done,
                             QObject *parent)
    : QObject(parent), m_page(page), m_pid(pid), m_done(std::move(done)), m_mostBusyWindows(busyWindows)
{
    m_window.setInterval(kWindowMs);
    connect(&m_window, &QTimer::timeout, this, &FrameShedding::look);
    m_window.start();
    m_last.setSingleShot(true);
    connect(&m_last, &QTimer::timeout, this, [this] { finish(false); });
    m_last.start(kMostMs);
    m_cpu = sys::processWork(m_pid).cpuTicks;
    m_since.start();
    ++g_counts.going;
    shedSome();
}

FrameShedding::~FrameShedding()
{
    --g_counts.going;
}

void FrameShedding::shedSome()
{
    // The frames it can reach, a batch at a time: [frames left, frames
    // taken] ([-1, 0]: none it could reach). Those its frames listed as
    // they came (WebEngine's scripts), wherever they are (in a closed
    // shadow root too), then its document's frame elements. Then the whole
    // document, which takes with it what no script of the app's reaches (a
    // frame of another origin in a closed shadow root): the page's process
    // lets go of them in one go, which may take it seconds on a busy
    // device, and tells the app of each one's going in a task of its own.
    static const QString batch
        = QStringLiteral("(function(){var b=%1,t=[],s=new Set,l=(window.%2||[]).filter(function(r){"
                         "var e=r.deref();return e&&e.isConnected});window.%2=l;"
                         "for(var i=l.length-1;i>=0&&t.length<b;i--){var e=l[i].deref();if(e&&!s.has(e)){s.add(e);t.push(e)}}"
                         "var q=document.querySelectorAll('iframe,frame,object,embed'),all=Math.max(l.length,q.length);"
                         "for(var j=0;j<q.length&&t.length<b;j++)if(!s.has(q[j])){s.add(q[j]);t.push(q[j])}"
                         "if(!t.length)return[-1,0];"
                         "t.forEach(function(e){e.remove()});return[Math.max(all-t.length,0),t.length]})()")
              .arg(kFramesABatch)
              .arg(QLatin1String(kFrameList));
    static const QString whole
        = QStringLiteral("(function(){var d=document.documentElement;if(d)d.remove();return[0,0]})()");
    m_page->runJavaScript(m_reachableGone ? whole : batch, QWebEngineScript::ApplicationWorld,
                          [self = QPointer<FrameShedding>(this)](const QVariant &answer) {
                              if (!self || self->m_finished)
                                  return;
                              const QVariantList said = answer.toList();
                              const int left = said.size() == 2 ? said.at(0).toInt() : 0;
                              g_counts.framesReached += said.size() == 2 ? std::max(said.at(1).toInt(), 0) : 0;
                              ++self->m_batches;
                              if (left >= 0 && left < self->m_leastLeft) {
                                  self->m_leastLeft = left;
                                  self->m_progressed = true;
                              }
                              if (left == 0 && self->m_reachableGone) {
                                  QTimer::singleShot(0, self, [self] {
                                      if (self)
                                          self->finish(true);
                                  });
                                  return;
                              }
                              // A page that could not say (its document
                              // gone already) is done with as one with
                              // nothing left to reach.
                              if (left <= 0)
                                  self->m_reachableGone = true;
                              QTimer::singleShot(0, self, [self] {
                                  if (self && !self->m_finished)
                                      self->shedSome();
                              });
                          });
}

void FrameShedding::look()
{
    const qint64 cpu = sys::processWork(m_pid).cpuTicks;
    const bool worked = cpu > m_cpu;
    m_cpu = cpu;
    if (std::exchange(m_progressed, false)) {
        m_busyWindows = 0;
        return;
    }
    // No frame fewer: a process still working (making its thousand frames,
    // letting go of a shadow root's together) is waited for a few windows;
    // one that sits still, or spins past that (a script making frames as
    // fast as they go), has stopped answering.
    if (worked && ++m_busyWindows <= m_mostBusyWindows)
        return;
    finish(false);
}

void FrameShedding::finish(bool letGo)
{
    if (std::exchange(m_finished, true))
        return;
    ++(letGo ? g_counts.letGo : g_counts.cutShort);
    // A page of few frames that answered goes unsaid: most pages with
    // scripts go this way.
    if (!letGo || m_mostBusyWindows > 0) {
        qCDebug(lcShedding).nospace() << m_page << (letGo ? " let go of its frames" : " cut short") << " after "
                                      << m_since.elapsed() << " ms, " << m_batches << " batches answered, "
                                      << (m_leastLeft == std::numeric_limits<int>::max() ? -1 : m_leastLeft)
                                      << " reachable frames left";
    }
    m_window.stop();
    m_last.stop();
    // From the event loop: `done` may delete this, and the page.
    QTimer::singleShot(0, parent(), std::move(m_done));
}

} // namespace ui
