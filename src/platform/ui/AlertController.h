// The later phone system's alert controller: a title, a message and actions
// (default, cancel, destructive), shown as a centred alert or as a sheet
// rising from the bottom, presented by a screen like any controller but laid
// over it (the presenter does not disappear). view() is the card itself, so
// a picker added at (0, 30) sits on it; a message of line feeds makes room.
// Tapping an action closes the controller and then runs the action's handler.
#pragma once

#include "ViewController.h"

#include <QPointer>

#include "platform/Owned.h"

namespace ui {

class AlertAction;
class AlertButton;
class Label;

class AlertAction : public QObject
{
    Q_OBJECT
public:
    enum class Style { Default, Cancel, Destructive };

    AlertAction(const QString &title, Style style, std::function<void(AlertAction *)> handler,
                QObject *parent = nullptr);
    static AlertAction *actionWithTitleStyleHandler(const QString &title, Style style,
                                                    std::function<void(AlertAction *)> handler = {});

    QString title() const { return m_title; }
    Style style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void changed();

private:
    friend class AlertController;
    QString m_title;
    Style m_style;
    bool m_enabled = true;
    std::function<void(AlertAction *)> m_handler;
};

class AlertController : public ViewController
{
    Q_OBJECT
public:
    enum class Style { ActionSheet, Alert };

    AlertController(const QString &title, const QString &message, Style preferredStyle, QObject *parent = nullptr);
    ~AlertController() override;
    static AlertController *alertControllerWithTitleMessagePreferredStyle(const QString &title, const QString &message,
                                                                          Style preferredStyle);

    QString message() const { return m_message; }
    void setMessage(const QString &message);
    Style preferredStyle() const { return m_style; }

    // The controller takes a parentless action.
    void addAction(AlertAction *action);
    QList<AlertAction *> actions() const;

    // A tap on the action at that index (in the order added): closes the
    // controller (at once) and runs the handler. False when not shown or
    // the action is disabled.
    bool pressActionAtIndex(int index) { return press(index, false); }

    // Presented alert controllers, oldest first.
    static QList<AlertController *> visibleAlertControllers();

    AlertButton *buttonForAction(AlertAction *action) const;

protected:
    void loadView() override;
    QWidget *presentationWidget() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildButtons();
    void layout();
    bool press(int index, bool animated);
    bool isOwnWidget(QObject *object) const;

    QString m_message;
    Style m_style;
    QList<QPointer<AlertAction>> m_actions;
    // Shown in the window, owned here.
    platform::Owned<View> m_backdrop;
    // The backdrop's and the card's identities for the event filter: it hears
    // the backdrop's children die while the backdrop is half destroyed, when
    // reading a guarded View pointer would cast a mere QWidget to View.
    const QObject *m_backdropObject = nullptr;
    const QObject *m_cardObject = nullptr;
    View *m_cancelCard = nullptr;
    Label *m_titleLabel = nullptr;
    Label *m_messageLabel = nullptr;
    QList<QPair<QPointer<AlertAction>, AlertButton *>> m_buttons;
    bool m_closing = false;
    bool m_laying = false;
};

} // namespace ui
