// Sharing a circle post: the share sheet with the post's text and a
// snapshot, linking to the post's web page.
#pragma once

#include "app/records/Quanzi.h"

#include <QImage>

class RootViewController;
class QWidget;

class QuanziShare
{
public:
    // The post's web page on the main site.
    static QString linkForPost(int postId);
    // Presents the sheet over the screen with a snapshot of `shown` (a card,
    // or the whole detail page).
    static void sharePost(RootViewController *screen, const Quanzi &post, QWidget *shown);
};
