// The phone's alert: a centred rounded card with a title, a message and its
// buttons (two side by side, more stacked) over the dimmed key window. The
// cancel button has index 0, the other buttons follow in order. Nothing
// waits for the answer: a tap tells the delegate (or the clicked handler)
// and the alert goes away; tests find the shown alerts with visibleAlerts()
// and answer them with pressButtonAtIndex(). When several are up, the newest
// is on top and the others come back as it goes.
#pragma once

#include "DelegatePointer.h"
#include "View.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

namespace ui {

class AlertView;
class Label;

class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate();
    virtual void alertViewClickedButtonAtIndex(AlertView *, int) { }
    virtual void alertViewWillDismissWithButtonIndex(AlertView *, int) { }
    virtual void alertViewDidDismissWithButtonIndex(AlertView *, int) { }
};

// A button of an alert, sheet or alert controller.
class AlertButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { Default, Cancel, Destructive };
    AlertButton(const QString &title, Kind kind, qreal fontSize, QWidget *parent = nullptr);
    Kind kind() const { return m_kind; }
    void setBoldTitle(bool bold)
    {
        m_bold = bold;
        update();
    }
    // Hairlines drawn along the top and the left edge.
    void setSeparators(bool top, bool left)
    {
        m_topLine = top;
        m_leftLine = left;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    qreal m_fontSize;
    bool m_bold = false;
    bool m_topLine = false;
    bool m_leftLine = false;
};

class AlertView : public View
{
    Q_OBJECT
public:
    AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
              const QString &cancelButtonTitle, const QStringList &otherButtonTitles, QWidget *parent = nullptr);
    ~AlertView() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);

    AlertViewDelegate *delegate() const;
    void setDelegate(AlertViewDelegate *delegate);
    // Called with the index after the delegate, for code without one.
    void setClickedHandler(std::function<void(AlertView *, int)> handler) { m_handler = std::move(handler); }

    int addButtonWithTitle(const QString &title);
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    int cancelButtonIndex() const { return m_cancelIndex; }
    int firstOtherButtonIndex() const;

    // Lays the alert over the key window.
    void show();
    bool isShowing() const { return m_showing; }
    // Goes away as if that button was tapped, without telling clickedButtonAtIndex.
    void dismissWithClickedButtonIndexAnimated(int index, bool animated);

    // A tap on a button: the delegate and handler hear the index, then the
    // alert goes (at once; a real tap fades it out).
    void pressButtonAtIndex(int index) { tap(index, false); }

    // Shown alerts, oldest first.
    static QList<AlertView *> visibleAlerts();

    // The card and the widget of a button, as laid out (tests, screenshots).
    View *card() const { return m_card; }
    AlertButton *buttonAtIndex(int index) const;

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void rebuildButtons();
    void tap(int index, bool animated);
    void finishDismiss(int index);
    static void restackAlerts();

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    DelegatePointer<AlertViewDelegate> m_delegate;
    std::function<void(AlertView *, int)> m_handler;

    View *m_card = nullptr;
    Label *m_titleLabel = nullptr;
    Label *m_messageLabel = nullptr;
    QList<AlertButton *> m_buttons; // by index
    bool m_showing = false;
    bool m_dismissing = false;
};

} // namespace ui
