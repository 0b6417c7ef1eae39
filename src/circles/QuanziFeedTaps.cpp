#include "circles/QuanziFeedTaps.h"

#include "circles/QuanziPhotoViewer.h"
#include "circles/QuanziPostActions.h"
#include "circles/QuanziShare.h"

void QuanziFeedTaps::quanziHandleFaceButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    feedActions().openSpaceWithUserId(cell->quanzi().userId(), cell->quanzi().userBase().username());
}

void QuanziFeedTaps::quanziHandleMenuButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    feedActions().showMenu(cell->quanzi().thisId());
}

void QuanziFeedTaps::quanziHandleHuifuButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    feedActions().openDetail(cell->quanzi(), feedOpener());
}

void QuanziFeedTaps::quanziHandleZhichiButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    feedActions().like(cell->quanzi().thisId(), cell->zanImageView());
}

void QuanziFeedTaps::quanziHandleAtClickEventWithUsername(const QString &username)
{
    feedActions().openSpaceWithUsername(username);
}

void QuanziFeedTaps::quanziHandleUrlClickEventWithLink(const QString &link, QuanziTableViewCell *)
{
    feedActions().openUrl(link);
}

void QuanziFeedTaps::quanziHandlePoundSignClickEventWithLink(const QString &link, QuanziTableViewCell *)
{
    feedActions().openTopic(link);
}

void QuanziFeedTaps::quanziHandleShareButtonClickEvent(ui::Button *, QuanziTableViewCell *cell)
{
    QuanziShare::sharePost(feedScreen(), cell->quanzi(), cell->contentView());
}

void QuanziFeedTaps::quanziHandleFullScreenPicturesEvent(TapImageView *thumbnail, QuanziTableViewCell *cell)
{
    feedPhotoViewer().open(thumbnail, cell->quanzi().images());
}
