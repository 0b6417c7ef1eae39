// The welcome pager: five full-screen welcome pictures the user swipes
// through, a page indicator and the button to the login screen (from which
// registration is reached). Shown when the app holds no login, titled "导视",
// without a back item or drag-back.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

class DaoshiViewController : public RootViewController,
                             public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;
    // The "登录 / 注册" button.
    static constexpr int kLoginButtonTag = 100;

    explicit DaoshiViewController(QObject *parent = nullptr);
    ~DaoshiViewController() override;

    void viewDidLoad() override;

    void scrollViewDidEndDecelerating(ui::ScrollView *scrollView) override;

    // "登录 / 注册": the login screen, bottom bar hidden.
    void handleLoginButtonClickEvent();
    // Guest entry: marks the guest, every tab for refresh, and enters the
    // main tabs with the passcode check armed.
    void handleRegisterButtonClickEvent();

    ui::ScrollView *scrollView() const { return m_scrollView.data(); }
    // The page indicator (five pages).
    ui::PageControl *pageControl() const { return m_pageControl.data(); }

private:
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::PageControl> m_pageControl;
};
