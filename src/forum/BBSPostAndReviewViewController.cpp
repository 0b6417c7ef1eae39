/*
 * Fills in the composer base's hooks for a review: one text view over the whole area above the
 * menu, a length check, and a request that carries the floor and the quoted review. The text
 * view's frame follows the menu as the keyboard moves, so buildContent() and keyboardMoved() must
 * agree on its origin and width.
 */
#include "forum/BBSPostAndReviewViewController.h"

#include "forum/BBSSubject.h"

#include "app/util/Function.h"

#include "platform/ui/Animation.h"

#include <QTimer>

BBSComposerViewController::Shape BBSPostAndReviewViewController::shape() const
{
    return {QStringLiteral("写评论..."), false, true, 1000, 3000};
}

qreal BBSPostAndReviewViewController::buildContent(ui::View *container)
{
    const QRectF frame(0, 0, Function::getScreenWidth(), container->frame().height() - kMenuViewHeight);
    ui::TextView *text = makeContent(frame, 16, QPointF(8, 3));
    text->setTag(kContentTag);
    container->addSubview(text);
    // The text sits directly in the container, not in scrollContent(), so there is no content
    // height to report.
    return 0;
}

bool BBSPostAndReviewViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView,
                                                                                    const ui::Range &,
                                                                                    const QString &text)
{
    // With this object as the timer's context, the pending call is dropped if the composer is
    // destroyed first.
    if (textView->tag() == kContentTag && text == QStringLiteral("\n"))
        QTimer::singleShot(0, this, [this] { hideKeyboard(); }); // after the break went in
    return true;
}

void BBSPostAndReviewViewController::keyboardMoved(qreal menuTop)
{
    // The whole text stays visible above the tool bar.
    if (contentView())
        ui::Animation::animate(contentView(), "frame", QRectF(0, 0, Function::getScreenWidth(), menuTop), 300);
}

QString BBSPostAndReviewViewController::checkBeforeSending() const
{
    // One character is refused and two pass; an empty result means the text may be sent.
    return contentView()->text().size() < 2 ? QStringLiteral("评论内容不能少于2个字符。") : QString();
}

void BBSPostAndReviewViewController::send(ApiRequest::ErrorBlock block)
{
    const QVariantMap parameters{{QStringLiteral("Content"), contentView()->text()},
                                 {QStringLiteral("From"), 1},
                                 {QStringLiteral("BBSPostId"), m_bbsPostId},
                                 {QStringLiteral("QuoteReviewId"), m_quoteReviewId}};
    BBSSubject::addReviewWithParameters(parameters, this, std::move(block));
}
