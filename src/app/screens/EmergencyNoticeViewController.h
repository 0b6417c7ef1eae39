// Shows the emergency notice of the user state: its title in the accent
// colour, a line, and the content below, in a page that scrolls when the
// content is long. The task home opens it titled "通知".
#pragma once

#include "app/records/EmergencyNotice.h"
#include "app/screens/RootViewController.h"

#include <QPointer>

namespace ui {
class Label;
class ScrollView;
class View;
} // namespace ui

class EmergencyNoticeViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit EmergencyNoticeViewController(QObject *parent = nullptr);
    ~EmergencyNoticeViewController() override;

    // Set before the screen is shown.
    const EmergencyNotice &emergencyNotice() const { return m_emergencyNotice; }
    void setEmergencyNotice(const EmergencyNotice &notice) { m_emergencyNotice = notice; }

    // The page and its content (made when the view loads).
    ui::ScrollView *scrollView() const;
    ui::View *contentView() const;
    ui::Label *titleLabel() const;
    ui::View *lineView() const;
    ui::Label *contentLabel() const;

    void viewDidLoad() override;

private:
    EmergencyNotice m_emergencyNotice;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::View> m_lineView;
    QPointer<ui::Label> m_contentLabel;
};
