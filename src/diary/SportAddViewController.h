// The adder of one sport to a diary day: the sport's summary with what this
// user burns per minute, and the minutes on the ruler (60 at first).
// Saving posts the entry and tells the picker.
#pragma once

#include "diary/AmountPanel.h"
#include "diary/DiaryChildScreen.h"
#include "diary/Sport.h"

class SportAddViewController : public DiaryChildScreen
{
    Q_OBJECT
public:
    static constexpr int kStartMinutes = 60;

    explicit SportAddViewController(QObject *parent = nullptr);
    ~SportAddViewController() override;

    QString dateTime() const { return m_dateTime; }
    void setDateTime(const QString &dateTime) { m_dateTime = dateTime; }
    const Sport &sport() const { return m_sport; }
    void setSport(const Sport &sport) { m_sport = sport; }

    void viewDidLoad() override;
    void handleRightItemClickEvent();

    AmountPanel &amountPanel() { return m_panel; }
    // The burn per minute shown in the summary.
    QString burnText() const;

private:
    void createPageContent();

    QString m_dateTime;
    Sport m_sport;
    AmountPanel m_panel;
};
