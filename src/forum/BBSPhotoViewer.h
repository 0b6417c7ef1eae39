// The forum's full-screen photo viewer: a pager over the navigation bars
// opened at the tapped thumbnail, each photo growing from its own thumbnail.
// It goes when closed or when its owner (the page) goes.
#pragma once

#include "app/records/QuanziImage.h"
#include "app/widgets/ImgScrollView.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

class BBSPhotoViewer
{
public:
    BBSPhotoViewer() = default;
    ~BBSPhotoViewer() { close(); }
    BBSPhotoViewer(const BBSPhotoViewer &) = delete;
    BBSPhotoViewer &operator=(const BBSPhotoViewer &) = delete;

    // Opens over `host` (the navigation container's view) at the thumbnail's
    // photo; `cell` holds every thumbnail of these photos.
    void open(QWidget *host, TapImageView *thumb, const QList<QuanziImage> &images, QWidget *cell,
              ImgScrollViewDelegate *delegate);
    void close();

    ui::View *panel() const { return m_panel; }
    ui::ScrollView *pager() const { return m_pager; }
    int currentIndex() const { return m_currentIndex; }

private:
    QPointer<ui::View> m_panel;
    QPointer<ui::ScrollView> m_pager;
    int m_currentIndex = 0;
};
