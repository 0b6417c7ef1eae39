// The settings page (设置): the passcode lock's page, the image cache's size
// and clearing, the first-use tips brought back, the task-reminder switch,
// the about page and the store rating, with the app's version below. All it
// changes lives on the device; it sends no request of its own.
#pragma once

#include "app/screens/RootViewController.h"

#include <QPointer>

#include "platform/ui/Switch.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ui {
class Label;
class ScrollView;
class Switch;
class View;
} // namespace ui

class MySetViewController : public RootViewController
{
    Q_OBJECT
public:
    static constexpr int kClearCacheAlertTag = 1000;
    static constexpr int kOpenTipsAlertTag = 2000;
    static constexpr int kSwitchTag = 3000;
    static constexpr int kCloseClockAlertTag = 4000;

    explicit MySetViewController(QObject *parent = nullptr);
    ~MySetViewController() override;

    void viewDidLoad() override;

    void handleSoftPasswordButtonClickEvent();
    void handleClearCacheButtonClickEvent();
    void handleOpenTipsButtonClickEvent();
    void handleSwitchEvent();
    void handleAboutUsButtonClickEvent();
    void handleSoftReviewButtonClickEvent();
    void handleSoftUpdateButtonClickEvent();

    // The image cache's size: "%.2fK" up to 1 MiB, "%.2fM" above.
    static QString cacheImageSizeToString();
    static QString sizeText(qint64 bytes);

    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    ui::Label *cacheSizeLabel() const { return m_cacheSizeLabel.data(); }
    ui::Switch *switchClock() const { return m_switchClock.data(); }
    ui::View *appRankBadgeRootView() const { return m_appRankBadgeRootView.data(); }
    ui::ScrollView *rootScrollView() const { return m_rootScrollView.data(); }

private:
    void answerCloseClock(int buttonIndex);
    void rebuildReminders();
    void clearCache();
    void openTips();
    void showQuestion(const QString &message, int tag);

    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::View> m_rootView;
    QPointer<ui::Label> m_cacheSizeLabel;
    QPointer<ui::View> m_appRankBadgeRootView;
    QPointer<ui::Switch> m_switchClock;
    bool m_switchClockCancelHuitan = false;
};
