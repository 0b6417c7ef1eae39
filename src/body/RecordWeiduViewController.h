// The form of one day's six girths in cm: a new record for today, or the
// correction of a listed record. All six are required and must be positive
// numbers; "保存" writes them in one request, tells the list that opened the
// form and goes back.
#pragma once

#include "body/Weidu.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class RecordWeiduViewController : public RootViewController,
                                  public ui::ScrollViewDelegate,
                                  public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("记录围度");

    explicit RecordWeiduViewController(QObject *parent = nullptr);
    ~RecordWeiduViewController() override;

    // The record to correct (its day is the one saved); none: today's new one.
    void setWeidu(const Weidu &weidu) { m_weidu = weidu; }
    const std::optional<Weidu> &weidu() const { return m_weidu; }
    // Where a corrected record's saved girths go (the list that lent it),
    // before the opener is told reloadThePage(true).
    void setWriteBack(std::function<void(const Weidu &)> writeBack) { m_writeBack = std::move(writeBack); }
    // Told reloadThePage(true) after a correction, reloadTheData(true) after a new record.
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    void viewDidLoad() override;

    // The fields in row order: bust, waist, hip, thigh, calf, arm.
    ui::TextField *field(Weidu::Girth girth) const { return m_fields.value(girth); }
    ui::Button *saveButton() const { return m_saveButton; }

    // Checks the six texts, then saves.
    void handleSaveButtonClickEvent();
    // Puts the keyboard away.
    void viewTapped();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;
    bool textFieldShouldReturn(ui::TextField *textField) override;
    void scrollViewWillBeginDragging(ui::ScrollView *scrollView) override;

private:
    void saved(const Weidu &girths);

    std::optional<Weidu> m_weidu;
    std::function<void(const Weidu &)> m_writeBack;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QList<QPointer<ui::TextField>> m_fields;
    QPointer<ui::Button> m_saveButton;
};
