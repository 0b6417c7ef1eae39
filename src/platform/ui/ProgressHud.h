// The loading HUD: a dark rounded square in the middle of the view it covers,
// with a spinner, a custom view (a picture) or only text, and a label. While
// shown it covers the whole view and takes every touch meant for it. Shown
// and hidden with or without a fade; it can hide itself after a delay and
// then tells its delegate and completion block.
//
// Added to a view it stays hidden until show(): screens keep one and show it
// around their requests. A HUD that has no superview after it was hidden
// (removeFromSuperViewOnHide, or its delegate took it out) is deleted.
#pragma once

#include "DelegatePointer.h"
#include "Font.h"
#include "View.h"

#include <QPointer>

#include "platform/Owned.h"

#include <functional>

class QTimer;

namespace ui {

class ProgressHud;

class ProgressHudDelegate
{
public:
    virtual ~ProgressHudDelegate();
    virtual void hudWasHidden(ProgressHud *) { }
};

class ProgressHud : public View
{
    Q_OBJECT
public:
    enum class Mode { Indeterminate, CustomView, Text };

    // A HUD over `view` (made its child, hidden until shown).
    explicit ProgressHud(QWidget *view);
    ~ProgressHud() override;

    // Makes a HUD on the view, shows it and returns it; it removes itself
    // from the view when hidden.
    static ProgressHud *showHUDAddedToAnimated(QWidget *view, bool animated);
    static ProgressHud *showHUDAddedTo(QWidget *view, bool animated) { return showHUDAddedToAnimated(view, animated); }
    // Hides the newest HUD on the view; false when there is none.
    static bool hideHUDForViewAnimated(QWidget *view, bool animated);
    static bool hideHUDForView(QWidget *view, bool animated) { return hideHUDForViewAnimated(view, animated); }
    static int hideAllHUDsForViewAnimated(QWidget *view, bool animated);
    // The newest HUD on the view, shown or not.
    static ProgressHud *HUDForView(QWidget *view);

    void show(bool animated);
    void hide(bool animated);
    void hideAfterDelay(bool animated, double seconds);
    bool isShowing() const { return m_showing; }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // Owned by the HUD.
    QWidget *customView() const;
    void setCustomView(QWidget *view);
    QString labelText() const { return m_labelText; }
    void setLabelText(const QString &text);
    QString detailsLabelText() const { return m_detailsText; }
    void setDetailsLabelText(const QString &text);
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor &color);
    Font labelFont() const { return m_labelFont; }
    void setLabelFont(const Font &font);
    // The square's colour (black at 80% by default).
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Darkens the covered view as well.
    bool dimBackground() const { return m_dimBackground; }
    void setDimBackground(bool dim);
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    ProgressHudDelegate *delegate() const;
    void setDelegate(ProgressHudDelegate *delegate);
    // Runs once the HUD has hidden, before the delegate hears of it.
    void setCompletionBlock(std::function<void()> block) { m_completion = std::move(block); }

    // The square, in the HUD's coordinates.
    QRectF boxFrame();

    // Added as a subview the HUD stays hidden until shown.
    void setVisible(bool visible) override;
    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void done();
    void layoutNow();
    void followParent();
    QSizeF labelSize(const QString &text, const QFont &font, qreal maxWidth) const;

    Mode m_mode = Mode::Indeterminate;
    platform::Owned<QWidget> m_customView;
    QString m_labelText;
    QString m_detailsText;
    QColor m_labelColor = Qt::white;
    Font m_labelFont = Font::boldSystemFontOfSize(16);
    QColor m_color = QColor(0, 0, 0, 204);
    bool m_dimBackground = false;
    bool m_removeOnHide = false;
    qreal m_margin = 20;

    QRectF m_box;
    bool m_layoutStale = true;
    QRectF m_indicatorRect;
    QRectF m_labelRect;
    QRectF m_detailsRect;

    DelegatePointer<ProgressHudDelegate> m_delegate;
    std::function<void()> m_completion;

    bool m_showing = false;
    bool m_allowVisible = false;
    int m_generation = 0;
    int m_spin = 0;
    QTimer *m_spinTimer = nullptr;
    QPointer<QWidget> m_watchedParent;
};

} // namespace ui
