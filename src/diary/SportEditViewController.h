// The editor of one sport entry of a diary day: its minutes on the ruler,
// changed with "修改", or the entry deleted. The day is told to reload after
// either.
#pragma once

#include "diary/AmountPanel.h"
#include "diary/DiaryChildScreen.h"

#include <QPointer>

#include "platform/ui/Label.h"

class SportEditViewController : public DiaryChildScreen
{
    Q_OBJECT
public:
    static constexpr int kDeleteAlertTag = 1000;

    explicit SportEditViewController(QObject *parent = nullptr);
    ~SportEditViewController() override;

    int sportRecordItemId() const { return m_sportRecordItemId; }
    void setSportRecordItemId(int id) { m_sportRecordItemId = id; }
    int calRecordId() const { return m_calRecordId; }
    void setCalRecordId(int id) { m_calRecordId = id; }
    // The entry's minutes, then whatever the ruler shows.
    int time() const { return m_time; }
    void setTime(int minutes) { m_time = minutes; }

    void viewDidLoad() override;
    void handleRightItemClickEvent();
    void handleDelButtonClickEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    AmountPanel &amountPanel() { return m_panel; }
    ui::Label *summaryLabel() const { return m_weight2.data(); }

private:
    int m_sportRecordItemId = 0;
    int m_calRecordId = 0;
    int m_time = 0;
    QPointer<ui::Label> m_weight2;
    AmountPanel m_panel;
};
