/*
 * Lays out a thread's first row: a title block, a gap of 10 and a white panel with the author,
 * text and photos. The constructor makes the lasting parts once, and setBbsDetailSubject refills
 * them for each subject. The static height method needs no cell, and the layout uses its result,
 * so the row and its contents stay the same size.
 */
#include "forum/BBSDetailSubjectTableViewCell.h"

#include "forum/BBSDetailTitleView.h"
#include "forum/BBSRowKit.h"

#include "app/util/Function.h"

BBSDetailSubjectTableViewCell::BBSDetailSubjectTableViewCell(QWidget *parent)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_header = new ui::View(contentView());
    m_header->setBackgroundColor(Qt::transparent);
    m_panel = new ui::View(contentView());
    m_panel->setBackgroundColor(Qt::white);
    m_head.build(m_panel, true, this, [this](ui::Button *b) {
        if (auto *d = delegate())
            d->bbsDetailSubjectHandleFaceButtonClickEvent(b, this);
    });
}

// The fixed 75 includes the gap of 10 above the panel, and a photo grid adds its own 10 only when
// there is one. A title block of 60, a text of 40 and a grid of 100 give 60 + 40 + 110 + 75 = 285.
qreal BBSDetailSubjectTableViewCell::heightForCellWithClass(const BBSDetailSubject &subject)
{
    const qreal w = Function::getScreenWidth();
    const qreal g = bbsrow::photoGridHeight(int(subject.images().size()));
    return BBSDetailTitleView::heightWithClass(subject) + bbsrow::textHeight(subject.content(), w - 20)
           + (g > 0 ? g + 10 : 0) + 75;
}

void BBSDetailSubjectTableViewCell::setBbsDetailSubject(const BBSDetailSubject &subject)
{
    m_subject = subject;
    const qreal w = Function::getScreenWidth();
    const qreal height = heightForCellWithClass(subject);
    const qreal h = BBSDetailTitleView::heightWithClass(subject);

    m_header->setFrame(QRectF(0, 0, w, h));
    // A reused cell still holds the previous title block. Only direct children are deleted,
    // because each takes its own children with it and none may be deleted twice.
    qDeleteAll(m_header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *title = new BBSDetailTitleView(m_header);
    title->setBbsDetailSubject(subject);
    // Qt keeps a child hidden when it is added to a parent already on screen, so the block must be
    // shown explicitly.
    title->show();

    // Takes what the title block leaves: a height of 285 with h at 60 gives a panel of 215.
    m_panel->setFrame(QRectF(0, h + 10, w, height - h - 10));
    m_head.fill(subject.userBase(), tag(), subject.datetime(), subject.from(), subject.content(), subject.images(),
                this, this);
}

void BBSDetailSubjectTableViewCell::tappedWithObject(TapImageView *view)
{
    if (auto *d = delegate())
        d->bbsDetailSubjectHandleFullScreenPicturesEvent(view, this);
}

void BBSDetailSubjectTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link,
                                                                    EmojiLinkType type)
{
    // Called for every link type, before the test; only an at link goes on to the delegate.
    const QString name = bbsrow::atNameOrNote(link, type);
    if (type == EmojiLinkType::At)
        if (auto *d = delegate())
            d->bbsDetailSubjectHandleAtClickEventWithUsername(name);
}
