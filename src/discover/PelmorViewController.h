// The shop's product page (Pelmor代餐): the server's banner above the
// product pictures that ship with the app, a bottom bar with the
// customer-service chat and "立即购买" (the order form), and "订单查询" (the
// order inquiry) in the navigation bar. Opened from a dotted menu entry it
// clears the shop's red point once per visit.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

namespace ui {
class Button;
class ImageView;
class ScrollView;
class View;
} // namespace ui

class PelmorViewController : public RootViewController
{
    Q_OBJECT
public:
    static inline const QString kNoticeName = QStringLiteral("Pelmor");
    static constexpr int kPictureCount = 18;
    static constexpr qreal kBarHeight = 49;

    explicit PelmorViewController(QObject *parent = nullptr);
    ~PelmorViewController() override;

    bool removeNotice() const { return m_removeNotice; }
    void setRemoveNotice(bool remove) { m_removeNotice = remove; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void handleBuyButtonClickEvent();
    void handleTalkButtonClickEvent();
    void handleRightItemClickEvent();

    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::View *contentView() const { return m_contentView; }
    ui::ImageView *activityImageView() const { return m_activityImageView; }
    ui::View *pelmorView() const { return m_pelmorView; }
    ui::Button *buyButton() const { return m_buyButton; }
    ui::Button *talkButton() const { return m_talkButton; }

    // The banner's picture arrived: the banner takes its proportions and
    // everything under it moves down.
    void bannerArrived(const QSizeF &pictureSize);

private:
    void addBanner();
    void addPictures();
    void createBottom();
    void clearRedPoint();

    bool m_removeNotice = false;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::ImageView> m_activityImageView;
    QPointer<ui::View> m_pelmorView;
    QPointer<ui::Button> m_buyButton;
    QPointer<ui::Button> m_talkButton;
};
