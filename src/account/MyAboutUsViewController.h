// The about page (关于我们): a fixed introduction of the app and two contact
// addresses, in one white panel that scrolls. No actions, no request.
#pragma once

#include "app/screens/RootViewController.h"

#include <QPointer>

namespace ui {
class ScrollView;
class View;
} // namespace ui

class MyAboutUsViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit MyAboutUsViewController(QObject *parent = nullptr);
    ~MyAboutUsViewController() override;

    void viewDidLoad() override;

    ui::ScrollView *rootScrollView() const { return m_rootScrollView.data(); }
    ui::View *panel() const { return m_panel.data(); }

private:
    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::View> m_panel;
};
