// HTTPS keeps the system's certificate checks: a server with a self-signed
// certificate is refused before any request reaches it.
#include "TestRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PendingReplies.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// PEM text of a private key and its certificate, handed from selfSigned() to the server's TLS
// configuration. Both stay empty when the key or the certificate object could not be created,
// which the test checks before it listens.
struct Credentials
{
    QByteArray keyPem;
    QByteArray certificatePem;
};

// The pointer leads into the BIO's own buffer, which has no terminating zero, so the length goes
// along. QByteArray copies the bytes, and the result stays valid after BIO_free.
QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, length);
}

// A throw-away self-signed certificate for 127.0.0.1.
Credentials selfSigned()
{
    Credentials out;
    EVP_PKEY *key = EVP_RSA_gen(2048);
    X509 *cert = X509_new();
    if (!key || !cert)
        return out;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead (3600 seconds each way), so the dates give no reason
    // for a refusal and the missing trust is what gets tested.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed. The signature covers these fields, so X509_sign has to come last.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());

    BIO *keyBio = BIO_new(BIO_s_mem());
    // No cipher and no passphrase: the key is written unencrypted, and QSslKey can read it back
    // without one.
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.keyPem = bioText(keyBio);
    BIO *certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    out.certificatePem = bioText(certBio);
    BIO_free(keyBio);
    BIO_free(certBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

} // namespace

class TestNetTls : public QObject
{
    Q_OBJECT
private slots:
    void selfSignedServerIsRefused()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        const Credentials credentials = selfSigned();
        QVERIFY(!credentials.certificatePem.isEmpty());

        QSslServer server;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(credentials.certificatePem));
        config.setPrivateKey(QSslKey(credentials.keyPem, QSsl::Rsa));
        server.setSslConfiguration(config);
        // Counts the connections the server hands out as pending, which QSslServer does only after
        // a completed handshake.
        int encrypted = 0;
        connect(&server, &QSslServer::startedEncryptionHandshake, this, [](QSslSocket *socket) {
            // Whatever the client sends after a handshake would be a request.
            connect(socket, &QSslSocket::readyRead, socket, [] { QFAIL("a request got through"); });
        });
        connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] {
            while (server.hasPendingConnections()) {
                server.nextPendingConnection();
                ++encrypted;
            }
        });
        QVERIFY(server.listen(QHostAddress::LocalHost));

        net::HttpClient client(QUrl(QString("https://127.0.0.1:%1/").arg(server.serverPort())));
        client.setDefaultHeader("Authorization", "secret");
        QObject context;
        bool succeeded = false;
        net::Error error;
        client.get(
            "/api/x", {}, &context, [&](const QJsonValue &) { succeeded = true; },
            [&](const net::Error &e) { error = e; });
        // Either outcome ends the wait, so a wrongly accepted certificate fails on the next line
        // instead of running into the time-out.
        QTRY_VERIFY(succeeded || error);
        QVERIFY(!succeeded);
        QCOMPARE(error.domain, net::kURLErrorDomain);
        QCOMPARE(error.code, int(net::URLErrorServerCertificateUntrusted));
        QCOMPARE(encrypted, 0);
        // After the failure is told, no reply may still be registered for the context.
        QCOMPARE(net::PendingReplies::instance()->count(&context), 0);
    }
};

ZELVARA_TEST(TestNetTls)
#include "tst_NetTls.moc"
