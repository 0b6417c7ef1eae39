// The phone's action sheet: buttons in a rounded card rising from the
// bottom of the key window (or of the view it is shown in), the destructive
// button first and in red, the others in order, the cancel button apart at
// the bottom. Indices follow the phone's order: destructive, others, cancel.
// The sheet itself is the area at the bottom (full width), so a picker added
// at (8, 5) sits on the card; a title of line feeds makes room for it.
// Tapping the dimmed area counts as the cancel button.
#pragma once

#include "DelegatePointer.h"
#include "View.h"

#include <QPointer>

#include "platform/Owned.h"

#include <functional>

namespace ui {

class ActionSheet;
class AlertButton;
class Label;

class ActionSheetDelegate
{
public:
    virtual ~ActionSheetDelegate();
    virtual void actionSheetClickedButtonAtIndex(ActionSheet *, int) { }
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet *, int) { }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet *, int) { }
};

class ActionSheet : public View
{
    Q_OBJECT
public:
    ActionSheet(const QString &title, ActionSheetDelegate *delegate, const QString &cancelButtonTitle,
                const QString &destructiveButtonTitle, const QStringList &otherButtonTitles, QWidget *parent = nullptr);
    ~ActionSheet() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    ActionSheetDelegate *delegate() const;
    void setDelegate(ActionSheetDelegate *delegate);
    void setClickedHandler(std::function<void(ActionSheet *, int)> handler) { m_handler = std::move(handler); }

    int addButtonWithTitle(const QString &title);
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    int cancelButtonIndex() const { return m_cancelIndex; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    int firstOtherButtonIndex() const;

    // Shown over a view (it fills that view, the sheet at its bottom).
    void showInView(QWidget *view);
    // Over the key window.
    void show();
    bool isShowing() const { return m_showing; }
    // The view it was shown in.
    QWidget *hostView() const;
    void dismissWithClickedButtonIndexAnimated(int index, bool animated);

    // A tap on a button: the delegate hears the index, the sheet goes.
    void pressButtonAtIndex(int index) { tap(index, false); }

    static QList<ActionSheet *> visibleActionSheets();

    AlertButton *buttonAtIndex(int index) const;

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildButtons();
    void tap(int index, bool animated);
    void finishDismiss(int index);
    bool isOwnWidget(QObject *object) const;

    QString m_title;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    DelegatePointer<ActionSheetDelegate> m_delegate;
    std::function<void(ActionSheet *, int)> m_handler;

    // Shown over the host, owned here.
    platform::Owned<View> m_backdrop;
    const QObject *m_backdropObject = nullptr;
    View *m_card = nullptr;
    View *m_cancelCard = nullptr;
    Label *m_titleLabel = nullptr;
    QList<AlertButton *> m_buttons;
    QPointer<QWidget> m_host;
    bool m_showing = false;
    bool m_dismissing = false;
    bool m_laying = false;
};

} // namespace ui
