// A photo thumbnail that reports taps to its delegate: the community and
// forum rows build their photo grids from it and open the photo viewer
// when one is tapped.
#pragma once

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/ImageView.h"

#include <QPointer>

class TapImageView;

class TapImageViewDelegate
{
public:
    virtual ~TapImageViewDelegate() = default;
    virtual void tappedWithObject(TapImageView *) { }
};

class TapImageView : public ui::ImageView
{
    Q_OBJECT
public:
    explicit TapImageView(QWidget *parent = nullptr);
    explicit TapImageView(const QRectF &frame, QWidget *parent = nullptr);
    ~TapImageView() override;

    // Set by the owner to find its way back to its data (usually the row
    // that holds the thumbnail, which owns it in turn: so not kept alive).
    QObject *identifier() const { return m_identifier.data(); }
    void setIdentifier(QObject *identifier) { m_identifier = identifier; }

    // Weak: a QObject delegate is forgotten when it is destroyed.
    TapImageViewDelegate *t_delegate() const;
    void setT_delegate(TapImageViewDelegate *delegate);

    // The tap's action: tells the delegate.
    void Tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void init();

    QPointer<QObject> m_identifier;
    ui::DelegatePointer<TapImageViewDelegate> m_delegate;
    bool m_pressed = false;
};
