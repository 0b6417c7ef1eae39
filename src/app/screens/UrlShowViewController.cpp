#include "app/screens/UrlShowViewController.h"

#include "app/util/Function.h"

#include "platform/ui/ProgressView.h"
#include "platform/ui/WebView.h"

#include <QRegularExpression>

UrlShowViewController::UrlShowViewController(QObject *parent) : RootViewController(parent) { }

UrlShowViewController::~UrlShowViewController() = default;

ui::WebView *UrlShowViewController::webView() const
{
    return m_webView.data();
}

QUrl UrlShowViewController::requestUrlForAddress(const QString &address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return QUrl();
    if (!text.contains(QLatin1String("://"), Qt::CaseInsensitive)) {
        // "javascript:", "data:" or "mailto:" name a scheme of their own and
        // are not bare addresses; "host:8080/path" is one, with a port.
        static const QRegularExpression ownScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
        if (ownScheme.match(text).hasMatch())
            return QUrl();
        text.prepend(QLatin1String("http://"));
    }
    const QUrl url(text);
    // Links come from users' posts: nothing but web pages is opened.
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}

void UrlShowViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    m_webView = new ui::WebView(QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this)));
    m_webView->setBackgroundColor(Function::getColorForRootBg());
    // The load's progress runs along the navigation bar's lower edge, as a
    // phone's browser shows it, and goes when the page is in.
    m_progressView = new ui::ProgressView(QRectF(0, 0, Function::getScreenWidth(), 2));
    m_progressView->setProgressTintColor(Function::getColorForTitle3());
    m_progressView->setTrackTintColor(Qt::transparent);
    m_progressView->setHidden(true);
    m_webView->onProgress([this](int percent) {
        m_progressView->setProgress(float(percent) / 100);
        m_progressView->setHidden(percent >= 100 || !m_webView->isLoading());
    });
    m_requestedUrl = requestUrlForAddress(m_url);
    // A refused address leaves the page empty: no load, no message.
    if (!m_requestedUrl.isEmpty())
        m_webView->loadRequest(m_requestedUrl);
    view()->addSubview(m_webView);
    view()->addSubview(m_progressView);
}
