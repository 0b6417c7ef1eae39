// The full-screen photo viewer of the screens that show posts: a tapped
// thumbnail grows into a page of the post's photos over the whole window,
// the user pages between them, saves the one at rest to the photo album,
// and a tap shrinks the photo back into its thumbnail. Built on first use,
// then only shown and hidden; the screen owns it as a member.
#pragma once

#include "app/records/QuanziImage.h"
#include "app/widgets/ImgScrollView.h"

#include "platform/Owned.h"

#include <QList>
#include <QPointer>

class RootViewController;
class TapImageView;

namespace ui {
class Button;
class ScrollView;
class View;
} // namespace ui

class QuanziPhotoViewer : public QObject,
                          public ImgScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kThumbnailTagBase = 5000;
    static constexpr int kPageTagBase = 2000;
    static constexpr int kOpenMs = 400;
    static constexpr int kCloseMs = 500;

    explicit QuanziPhotoViewer(RootViewController *screen);
    ~QuanziPhotoViewer() override;

    // Opens at the tapped thumbnail (tag 5000 + its index) among the photos.
    void open(TapImageView *thumbnail, const QList<QuanziImage> &photos);
    // Saves the photo of the page at rest: nothing while between pages.
    void saveImaButtonClick();
    // A tap on the page closes the viewer.
    void tapImageViewTappedWithObject(ImgScrollView *page) override;

    bool isOpen() const;
    int currentIndex() const { return m_currentIndex; }
    ui::View *scrollPanel() const { return m_panel.get(); }
    ui::ScrollView *myScrollView() const { return m_scrollView; }
    ui::Button *saveImgButton() const { return m_saveButton; }
    ImgScrollView *page(int index) const;

private:
    void build(QWidget *host);
    QRectF rectOfThumbnail(int index) const;
    void removePages();
    void setDragBack(bool enabled);

    QPointer<RootViewController> m_screen;
    platform::Owned<ui::View> m_panel;
    QPointer<ui::View> m_markView;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::Button> m_saveButton;
    QPointer<QWidget> m_tapCell;
    int m_currentIndex = 0;
};
