#include "forum/BBSDetailSubjectTableViewCell.h"

#include "forum/BBSDetailTitleView.h"
#include "forum/BBSRowKit.h"

#include "app/util/Function.h"
#include "app/widgets/WebImage.h"

#include "platform/ui/Image.h"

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
    m_face = new ui::Button(ui::ButtonType::Custom, m_panel);
    m_face->setBackgroundColor(Function::colorWithHexString(QStringLiteral("#cccccc")));
    m_face->setCornerRadius(18);
    m_face->setClipsToBounds(true);
    m_face->onTouchUpInside([this](ui::Button *b) {
        if (auto *d = delegate())
            d->bbsDetailSubjectHandleFaceButtonClickEvent(b, this);
    });
    m_name = bbsrow::makeLabel(m_panel, 14, Function::getColorForTitle2());
    m_floor = bbsrow::makeLabel(m_panel, 13, Function::getColorForMemo1(), ui::TextAlignment::Right);
    m_time = bbsrow::makeLabel(m_panel, 12, Function::getColorForMemo2());
    m_source = bbsrow::makeLabel(m_panel, 12, Function::getColorForMemo2());
    m_text = bbsrow::makeTextLabel(m_panel, this);
    m_grid = new ui::View(m_panel);
    m_grid->setBackgroundColor(Qt::transparent);
    m_topLine = bbsrow::makeLine(m_panel, Function::getColorForLine());
    m_bottomLine = bbsrow::makeLine(m_panel, Function::getColorForLine());
}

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
    const qreal t = bbsrow::textHeight(subject.content(), w - 20);
    const qreal g = bbsrow::photoGridHeight(int(subject.images().size()));

    m_header->setFrame(QRectF(0, 0, w, h));
    qDeleteAll(m_header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *title = new BBSDetailTitleView(m_header);
    title->setBbsDetailSubject(subject);
    title->show();

    m_panel->setFrame(QRectF(0, h + 10, w, height - h - 10));
    m_face->setFrame(QRectF(10, 10, 36, 36));
    m_face->setBackgroundImageForState(ui::Image());
    WebImage::setBackgroundImageForState(m_face, ui::ControlState::Normal, subject.userBase().face());
    m_name->setFrame(QRectF(60, 10, 120, 18));
    m_name->setText(subject.userBase().username());
    m_floor->setFrame(QRectF(w - 70, 10, 60, 14));
    m_floor->setText(bbsrow::floorLabel(tag()));
    m_time->setFrame(QRectF(60, 32, 100, 14));
    m_time->setText(bbsrow::timeText(subject.datetime()));
    bbsrow::setSourceText(m_source, subject.from());
    m_text->setFrame(QRectF(10, 55, w - 20, t));
    m_text->setEmojiText(subject.content());
    m_grid->setFrame(QRectF(10, t + 65, w - 20, g));
    bbsrow::layoutPhotoGrid(m_grid, subject.images(), this, this);
    const qreal line = ui::View::hairline();
    m_topLine->setFrame(QRectF(0, 0, w, line));
    m_bottomLine->setFrame(QRectF(0, m_panel->frame().height() - line, w, line));
}

void BBSDetailSubjectTableViewCell::tappedWithObject(TapImageView *view)
{
    if (auto *d = delegate())
        d->bbsDetailSubjectHandleFullScreenPicturesEvent(view, this);
}

void BBSDetailSubjectTableViewCell::emojiLabelDidSelectLinkWithType(EmojiLabel *, const QString &link,
                                                                    EmojiLinkType type)
{
    const QString name = bbsrow::atNameOrNote(link, type);
    if (type == EmojiLinkType::At)
        if (auto *d = delegate())
            d->bbsDetailSubjectHandleAtClickEventWithUsername(name);
}
