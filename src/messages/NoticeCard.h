// The parts the mention and like rows share: the author's avatar, name and
// time at the top of the card, and the block with the post or subject they
// concern ("@" its author and its text, a transparent button over it).
#pragma once

#include "messages/AtAndLikeMessage.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ui {
class Button;
}

class NoticeCard
{
public:
    // Tags inside the card's inner area.
    enum Tag { AvatarTag = 12, NameTag = 13, TimeTag = 14 };
    // Tags inside the block.
    enum BlockTag { BlockAuthorTag = 0, BlockTextTag = 1, BlockButtonTag = 2 };
    static constexpr qreal kBlockHeight = 70;

    // Avatar (40 x 40 at the top left), name and relative time of `author`;
    // an absent author draws the grey circle without a picture or name. The
    // name ends by `nameRight` (what the card puts after it, or its edge).
    static ui::Button *drawAuthor(QWidget *inner, const std::optional<AtAndLikeSection> &author,
                                  const QString &datetime, qreal nameRight);
    // The block at `frame` in `inner`; its tags are firstTag + BlockTag.
    static ui::Button *drawBlock(QWidget *inner, int blockTag, int firstTag, const QRectF &frame,
                                 const std::optional<AtAndLikeSection> &subject);
    // The card's top and bottom hairlines.
    static void drawEdges(QWidget *card, int topTag, int bottomTag);
};
