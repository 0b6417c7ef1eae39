// One devserver process for a test: the real binary on a free port of
// 127.0.0.1 (or the arguments given), its address read from its first output
// line, and small HTTP helpers that send the demo user's ticket. Every wait
// (the start, a reply, the stop) runs within the shared test deadline: a
// reply given up early would read as an empty one.
#pragma once

#include "Waits.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <string>

#include <sys/prctl.h>

#include <csignal>

class DevServerProcess
{
public:
    static constexpr const char *kDemoTicket = "demo-ticket-10086";

    explicit DevServerProcess(const QStringList &args = {QStringLiteral("--port"), QStringLiteral("0")})
    {
        m_process.setProgram(binary());
        m_process.setArguments(args);
        endsWithThisProcess(m_process);
        m_process.start();
    }
    ~DevServerProcess() { stop(); }
    DevServerProcess(const DevServerProcess &) = delete;
    DevServerProcess &operator=(const DevServerProcess &) = delete;

    // A server on the world file `world`, listening (else its output is
    // warned of; the test's requests then fail).
    static std::unique_ptr<DevServerProcess> onWorld(const QString &world, const QStringList &more = {})
    {
        auto server = std::make_unique<DevServerProcess>(
            QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--world"), world} + more);
        if (!server->waitListening())
            qWarning("%s", server->stop().constData());
        return server;
    }

    // A test that crashes or is killed runs no destructor: its server is
    // told by the kernel to stop, rather than listening on for good.
    static void endsWithThisProcess(QProcess &process)
    {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    // ZELVARA_DEVSERVER, or the binary built beside the tests.
    static QString binary()
    {
        const QString fromEnv = qEnvironmentVariable("ZELVARA_DEVSERVER");
        if (!fromEnv.isEmpty())
            return fromEnv;
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("../tools/devserver/zelvara_devserver"));
    }

    // Waits for the address line; false when the process ended first. No
    // deadline: drawing the pictures at start takes long on a busy machine.
    bool waitListening()
    {
        static const QRegularExpression line(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
        while (true) {
            const QRegularExpressionMatch m = line.match(QString::fromUtf8(m_stdout));
            if (m.hasMatch()) {
                m_port = m.captured(1).toInt();
                return true;
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(1000);
            m_stdout += m_process.readAllStandardOutput();
        }
    }

    // Terminates the server and returns everything it printed.
    QByteArray stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(zt::waitMs())) {
                m_process.kill();
                m_process.waitForFinished(zt::waitMs());
            }
        }
        m_stdout += m_process.readAllStandardOutput();
        m_stderr += m_process.readAllStandardError();
        return m_stdout + m_stderr;
    }

    // For a process expected to end by itself (a refused start).
    int waitExit()
    {
        if (!m_process.waitForFinished(zt::waitMs()))
            return -1;
        m_stderr += m_process.readAllStandardError();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QByteArray errorOutput() const { return m_stderr; }
    // The server's process id (0 when it does not run).
    qint64 pid() const { return m_process.processId(); }
    int port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // A client of this server that waits for its replies as long as the
    // tests wait for anything (httplib's own 5 s gives up on a busy machine).
    httplib::Client client() const
    {
        httplib::Client client("127.0.0.1", m_port);
        const auto deadline = std::chrono::milliseconds(zt::waitMs());
        client.set_connection_timeout(deadline);
        client.set_read_timeout(deadline);
        client.set_write_timeout(deadline);
        return client;
    }

    // The reply envelope of GET, DELETE, or a multipart POST, sent with
    // `ticket` (the demo user's unless another user's is given).
    QJsonObject send(const char *method, const std::string &pathAndQuery,
                     const httplib::MultipartFormDataItems &parts = {}, const std::string &ticket = kDemoTicket) const
    {
        httplib::Client client = this->client();
        const httplib::Headers headers{{"Authorization", ticket}};
        const std::string m(method);
        return envelope(m == "GET"      ? client.Get(pathAndQuery, headers)
                        : m == "DELETE" ? client.Delete(pathAndQuery, headers)
                                        : client.Post(pathAndQuery, headers, parts));
    }

    // The same with a url-encoded form for POST and PUT, as the app sends
    // every change without photos.
    QJsonObject send(const char *method, const std::string &pathAndQuery, const std::string &form,
                     const std::string &ticket = kDemoTicket) const
    {
        const std::string m(method);
        if (m != "POST" && m != "PUT")
            return send(method, pathAndQuery, httplib::MultipartFormDataItems{}, ticket);
        httplib::Client client = this->client();
        const httplib::Headers headers{{"Authorization", ticket}};
        const char *type = "application/x-www-form-urlencoded";
        return envelope(m == "PUT" ? client.Put(pathAndQuery, headers, form, type)
                                   : client.Post(pathAndQuery, headers, form, type));
    }
    QJsonObject postForm(const std::string &path, const std::string &form) const { return send("POST", path, form); }

private:
    static QJsonObject envelope(const httplib::Result &r)
    {
        return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
    }

    QProcess m_process;
    QByteArray m_stdout;
    QByteArray m_stderr;
    int m_port = 0;
};
