// The first row of a thread: the subject under its title block, with the
// author, floor label, time and source, the text and the photo grid. Taps go
// to the delegate; the row sends nothing itself.
#pragma once

#include "forum/BBSDetailSubject.h"
#include "forum/BBSRowKit.h"

#include "app/widgets/EmojiLabel.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

class BBSDetailSubjectTableViewCell;
class BBSDetailTitleView;

// What the first row reports; every operation is optional.
class BBSDetailSubjectTableViewCellDelegate
{
public:
    virtual ~BBSDetailSubjectTableViewCellDelegate() = default;
    virtual void bbsDetailSubjectHandleFaceButtonClickEvent(ui::Button *, BBSDetailSubjectTableViewCell *) { }
    virtual void bbsDetailSubjectHandleFullScreenPicturesEvent(TapImageView *, BBSDetailSubjectTableViewCell *) { }
    // The tapped name without its at signs.
    virtual void bbsDetailSubjectHandleAtClickEventWithUsername(const QString &) { }
};

class BBSDetailSubjectTableViewCell : public ui::TableViewCell,
                                      public TapImageViewDelegate,
                                      public EmojiLabelDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellFirstIdentifier");

    explicit BBSDetailSubjectTableViewCell(QWidget *parent = nullptr);

    static qreal heightForCellWithClass(const BBSDetailSubject &subject);

    const BBSDetailSubject &bbsDetailSubject() const { return m_subject; }
    // Lays the row out; the tag (the row) must be set first.
    void setBbsDetailSubject(const BBSDetailSubject &subject);

    BBSDetailSubjectTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(BBSDetailSubjectTableViewCellDelegate *delegate) { m_delegate.set(delegate); }

    // The parts a test reads.
    ui::View *panel() const { return m_panel; }
    ui::View *photoGrid() const { return m_head.grid; }
    ui::Label *floorLabel() const { return m_head.floor; }
    EmojiLabel *textLabel() const { return m_head.text; }
    ui::Button *faceButton() const { return m_head.face; }

    void tappedWithObject(TapImageView *view) override;
    void emojiLabelDidSelectLinkWithType(EmojiLabel *label, const QString &link, EmojiLinkType type) override;

private:
    BBSDetailSubject m_subject;
    ui::DelegatePointer<BBSDetailSubjectTableViewCellDelegate> m_delegate;
    QPointer<ui::View> m_header;
    QPointer<ui::View> m_panel;
    bbsrow::PostHead m_head;
};
