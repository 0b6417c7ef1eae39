// One broadcast's page: its HTML text in the kit's web view, which runs no
// scripts and follows only http and https links.
#pragma once

#include "messages/SystemMessage.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/WebView.h"

#include <QPointer>

#include <optional>

class GuangboDetailViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit GuangboDetailViewController(QObject *parent = nullptr);
    ~GuangboDetailViewController() override;

    int systemMessageId() const { return m_systemMessageId; }
    void setSystemMessageId(int id) { m_systemMessageId = id; }

    void viewDidLoad() override;

    const std::optional<SystemMessage> &systemMessage() const { return m_systemMessage; }
    ui::WebView *webView() const { return m_webView.data(); }

private:
    void createPageContent();

    int m_systemMessageId = 0;
    std::optional<SystemMessage> m_systemMessage;
    QPointer<ui::WebView> m_webView;
};
