/*
 * Supplies the composer base with a fixed-height text area inside the scrolling content, a minimum
 * length, and the request that adds a floor with its photos to the subject.
 */
#include "forum/BBSReplyViewController.h"

#include "forum/BBSSubject.h"

#include "app/util/Function.h"

BBSComposerViewController::Shape BBSReplyViewController::shape() const
{
    return {QStringLiteral("写内容..."), true, true, 1000, 3000};
}

qreal BBSReplyViewController::buildContent(ui::View *)
{
    const qreal width = Function::getScreenWidth();
    ui::View *content = scrollContent();
    ui::TextView *text = makeContent(QRectF(0, 10, width, kContentTextViewHeight), 16, QPointF(8, 3));
    content->addSubview(text);
    // Hairlines mark the top and the bottom of the text area.
    const qreal line = ui::View::hairline();
    // The text spans y 10 to 160, so the lower edge starts one hairline above 160. Both edges are
    // added after the text and lie on top of it.
    for (qreal y : {qreal(10), 10 + kContentTextViewHeight - line}) {
        auto *edge = new ui::View(QRectF(0, y, width, line));
        edge->setBackgroundColor(Function::getColorForLine());
        content->addSubview(edge);
    }
    // The text's 150 plus a gap of 10 above and 10 below: 170.
    return kContentTextViewHeight + 20;
}

QString BBSReplyViewController::checkBeforeSending() const
{
    // The limit is two characters, lower than for a new subject; an empty string means the reply
    // may go out.
    return contentView()->text().size() < 2 ? QStringLiteral("回复内容不能少于2个字符。") : QString();
}

void BBSReplyViewController::send(ApiRequest::ErrorBlock block)
{
    const QVariantMap parameters{{QStringLiteral("BBSSubjectId"), m_bbsSubjectId},
                                 {QStringLiteral("Content"), contentView()->text()},
                                 {QStringLiteral("From"), 1}};
    BBSSubject::addPostWithParameters(parameters, picArray(), this, std::move(block));
}
