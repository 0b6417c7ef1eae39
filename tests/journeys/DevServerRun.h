// A devserver process for a whole journey: the real binary on a free port of
// 127.0.0.1, read line by line while it runs, so every request it answers
// with 404 or 5xx is reported the moment it is logged (the journey names the
// screen that was showing).
#pragma once

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace jt {

class DevServerRun : public QObject
{
    Q_OBJECT
public:
    // Told "GET /api/x -> 404" for every answer of 404 or 5xx.
    using FailedRequest = std::function<void(const QString &line)>;

    explicit DevServerRun(FailedRequest onFailure, QObject *parent = nullptr);
    ~DevServerRun() override;

    // Starts the server and waits for its address line; false when it ended
    // first or never said where it listens.
    bool start();
    QUrl baseUrl() const { return m_base; }
    // Everything it wrote to standard error (a refused start says why there).
    QString errorOutput() const { return QString::fromUtf8(m_stderr); }
    // Requests logged so far, as "METHOD /path -> status".
    QStringList requests() const { return m_requests; }
    // The demo merchant's private key the server made for this run (the
    // app's payment key), in a folder of the run.
    QString paymentKeyFile() const;

private:
    void readLines();

    QProcess m_process;
    QTemporaryDir m_keyFolder;
    FailedRequest m_onFailure;
    QByteArray m_pending;
    QByteArray m_stderr;
    QStringList m_requests;
    QUrl m_base;
};

} // namespace jt
