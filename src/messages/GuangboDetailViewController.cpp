/*
 * Loads one broadcast by its id and shows its HTML. The id has to be set before the view loads,
 * because viewDidLoad puts it straight into the request.
 */
#include "messages/GuangboDetailViewController.h"

#include "app/util/Function.h"

#include "platform/ui/WebView.h"

GuangboDetailViewController::GuangboDetailViewController(QObject *parent) : RootViewController(parent) { }

GuangboDetailViewController::~GuangboDetailViewController() = default;

void GuangboDetailViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Function::getColorForRootBg());
    request(&SystemMessage::getWithParameters, {{QStringLiteral("systemMessageId"), m_systemMessageId}},
            [this](const SystemMessage &message) {
                m_systemMessage = message;
                createPageContent();
            });
}

// Runs from the answer's callback after m_systemMessage is filled, since the page text is read
// from it without a check.
void GuangboDetailViewController::createPageContent()
{
    if (!view())
        return;
    m_webView = new ui::WebView(QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this)));
    m_webView->setBackgroundColor(Function::getColorForRootBg());
    m_webView->loadHTMLStringBaseURL(m_systemMessage->content());
    view()->addSubview(m_webView);
}
