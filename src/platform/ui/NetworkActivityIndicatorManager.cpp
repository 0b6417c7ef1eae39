/*
 * Turns changes in the count of active requests into the application's indicator flag. A positive
 * count shows it at once; zero starts a single-shot timer whose timeout hides it. Nothing reacts
 * to the count until setEnabled(true).
 */
#include "NetworkActivityIndicatorManager.h"

#include "Application.h"

#include "platform/net/NetworkActivity.h"

#include <QPointer>
#include <QTimer>

namespace ui {

NetworkActivityIndicatorManager *NetworkActivityIndicatorManager::sharedManager()
{
    // A child of the application object, so it never outlives the flag it drives.
    static QPointer<NetworkActivityIndicatorManager> shared;
    // The pointer clears itself when the application deletes the manager, so a later call builds a
    // fresh one, disabled again.
    if (!shared)
        shared = new NetworkActivityIndicatorManager(Application::sharedApplication());
    return shared;
}

NetworkActivityIndicatorManager::NetworkActivityIndicatorManager(QObject *parent) : QObject(parent)
{
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kHideDelayMs);
    connect(m_hideTimer, &QTimer::timeout, this, &NetworkActivityIndicatorManager::hideIfIdle);
    connect(net::NetworkActivity::instance(), &net::NetworkActivity::activeCountChanged, this,
            &NetworkActivityIndicatorManager::activeCountChanged);
}

void NetworkActivityIndicatorManager::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // A hide left pending from before the switch must not fire into the new state.
    m_hideTimer->stop();
    // Requests already running send no new count on enabling, so the current count is read here.
    if (!enabled)
        Application::sharedApplication()->setNetworkActivityIndicatorVisible(false);
    else if (net::NetworkActivity::instance()->activeCount() > 0)
        Application::sharedApplication()->setNetworkActivityIndicatorVisible(true);
}

// Unlike setEnabled(false), leaves the application's flag as it stands.
void NetworkActivityIndicatorManager::reset()
{
    m_hideTimer->stop();
    m_enabled = false;
}

void NetworkActivityIndicatorManager::activeCountChanged(int count)
{
    if (!m_enabled)
        return;
    if (count > 0) {
        m_hideTimer->stop();
        Application::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    } else {
        // Each return to zero restarts the full delay: idle at 0 ms, a request from 100 to 150 ms,
        // hidden at 320 ms.
        m_hideTimer->start();
    }
}

void NetworkActivityIndicatorManager::hideIfIdle()
{
    if (m_enabled && net::NetworkActivity::instance()->activeCount() == 0)
        Application::sharedApplication()->setNetworkActivityIndicatorVisible(false);
}

} // namespace ui
