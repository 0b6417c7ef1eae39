/*
 * Runs the devserver as a child process and turns its output into an address and a request log.
 * start() launches it and waits while readLines(), called by the process's output signal, looks
 * for the address line; the lines after that are matched as requests, and failures go to the
 * callback.
 */
#include "DevServerRun.h"

#include "devserver/DevServerProcess.h"

#include "Waits.h"

#include <QRegularExpression>
#include <QTest>

namespace jt {

DevServerRun::DevServerRun(FailedRequest onFailure, QObject *parent) : QObject(parent), m_onFailure(std::move(onFailure))
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &DevServerRun::readLines);
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_stderr += m_process.readAllStandardError(); });
}

DevServerRun::~DevServerRun()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Waiting can still deliver output, so readLines() may call m_onFailure here; what the
    // callback uses must outlive this object.
    m_process.terminate();
    if (!m_process.waitForFinished(zt::waitMs())) {
        m_process.kill();
        m_process.waitForFinished(zt::waitMs());
    }
}

bool DevServerRun::start()
{
    m_process.setProgram(DevServerProcess::binary());
    m_process.setArguments(
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--payment-key-file"), paymentKeyFile()});
    DevServerProcess::endsWithThisProcess(m_process);
    m_process.start();
    if (!m_process.waitForStarted(zt::waitMs()))
        return false;
    // A process that exits ends the wait early; the address alone decides the result.
    return zt::waitFor([this] { return m_base.isValid() || m_process.state() == QProcess::NotRunning; })
           && m_base.isValid();
}

QString DevServerRun::paymentKeyFile() const
{
    return m_keyFolder.filePath(QStringLiteral("demo_payment_key.pem"));
}

void DevServerRun::readLines()
{
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+/)"));
    // "HH:mm:ss METHOD /path -> status"
    static const QRegularExpression request(QStringLiteral("^\\S+ (\\S+) (\\S+) -> (\\d+)$"));
    // A read may stop mid-line, so the tail stays until its newline: "-> 4" then "04\n" gives one
    // 404.
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (!m_base.isValid()) {
            const QRegularExpressionMatch m = listening.match(line);
            if (m.hasMatch())
                m_base = QUrl(m.captured(1));
            continue;
        }
        const QRegularExpressionMatch m = request.match(line);
        if (!m.hasMatch())
            continue;
        const QString entry = QStringLiteral("%1 %2 -> %3").arg(m.captured(1), m.captured(2), m.captured(3));
        m_requests << entry;
        const int status = m.captured(3).toInt();
        // Other statuses, such as 401, are listed in m_requests without being reported.
        if ((status == 404 || status >= 500) && m_onFailure)
            m_onFailure(entry);
    }
}

} // namespace jt
