// Drives the application's network activity indicator (the status-bar
// spinner) from the count of HTTP requests in flight: shown as soon as one
// is on the wire, hidden a moment after the last is over, so a burst of
// requests one after another does not make it flicker.
#pragma once

#include <QObject>

class QTimer;

namespace ui {

class NetworkActivityIndicatorManager : public QObject
{
    Q_OBJECT
public:
    static NetworkActivityIndicatorManager *sharedManager();

    // How long the indicator stays after the count drops to zero.
    static constexpr int kHideDelayMs = 170;

    // Off by default. While off the application's flag is left to whoever
    // sets it; switching off hides it.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Tests: off, nothing pending.
    void reset();

private:
    explicit NetworkActivityIndicatorManager(QObject *parent);
    void activeCountChanged(int count);
    void hideIfIdle();

    bool m_enabled = false;
    QTimer *m_hideTimer = nullptr;
};

} // namespace ui
