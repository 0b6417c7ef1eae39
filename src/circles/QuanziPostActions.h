// The actions on a circle post, written once for every screen that shows
// posts (the feeds, the community tab, the detail page): the row menu
// (report, favourite, delete one's own post, follow the author), the like,
// and the screens a tap on a post opens. The screen owns it as a member and
// gives it three things: how to find a post it shows by id, how to redraw
// one, and how to drop a deleted one. Every reply finds its post again by
// id, so nothing is written into a row that now shows another post.
#pragma once

#include "app/records/Quanzi.h"
#include "app/widgets/ToggleGuard.h"

#include <QPointer>

#include <functional>

class QuanziTableViewCell;
class RootViewController;
class ReloadTheDataDelegate;

namespace ui {
class ImageView;
class AlertView;
} // namespace ui

class QuanziPostActions
{
public:
    // Alert tags of the row menu and the delete confirmation.
    static constexpr int kOwnMenuTag = 1000;
    static constexpr int kOtherMenuTag = 1001;
    static constexpr int kDeleteConfirmTag = 2000;
    static constexpr int kMenuReport = 1;
    static constexpr int kMenuFavourite = 2;
    static constexpr int kMenuDeleteOrFollow = 3;
    // How long the like icon grows and shrinks back (ms).
    static constexpr int kLikeAnimationMs = 300;

    struct Host
    {
        std::function<Quanzi *(int postId)> find;
        std::function<void(int postId)> changed;
        std::function<void(int postId)> removed;
        // A page that carries its own follow button (a space) leaves
        // "关注" out of the menu of another user's post.
        bool menuOffersFollow = true;
        // Said instead of the success tip after a favourite (none: the tip).
        QString favouriteAlert;
    };

    QuanziPostActions(RootViewController *screen, Host host);

    // ---- The row menu -------------------------------------------------------------
    void showMenu(int postId);
    void deletePost(int postId);
    void favourite(int postId);
    void follow(int authorId);
    void report(const Quanzi &post);

    // ---- The like: the icon grows, the post counts the like, the icon
    // shrinks back, then the like is sent; a refused like is taken back. --
    void like(int postId, ui::ImageView *icon = nullptr);
    bool isLiking(int postId) const { return m_liking.isOut(postId); }

    // ---- Screens a tap opens (pushed with the bottom bar hidden) ------------------
    void openSpaceWithUserId(int userId, const QString &username);
    void openSpaceWithUsername(const QString &username);
    // The detail page, told to report to `opener` and to update the post here.
    void openDetail(const Quanzi &post, ReloadTheDataDelegate *opener);
    // A topic's feed; every "#" is removed from the text.
    void openTopic(const QString &topicText);
    // Only web pages (http, https) open; anything else does nothing.
    void openUrl(const QString &link);

    // The user id stored at log-in (0 when none).
    static int storedUserId();

private:
    void push(RootViewController *page, const QString &title);
    void menuAnswered(int tag, int index, int postId);
    void confirmDelete(int postId);
    void sendLike(int postId);

    QPointer<RootViewController> m_screen;
    Host m_host;
    // Likes, favourites (by post) and follows (by user) on their way.
    ToggleGuard m_liking;
    ToggleGuard m_favouring;
    ToggleGuard m_following;
};
