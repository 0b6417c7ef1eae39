// The review composer of a floor, plain or answering one of its reviews: a
// full-height text with @friends and the follow box, no photos.
#pragma once

#include "forum/BBSComposerViewController.h"

class BBSPostAndReviewViewController : public BBSComposerViewController
{
    Q_OBJECT
public:
    static constexpr int kContentTag = 1000;

    explicit BBSPostAndReviewViewController(QObject *parent = nullptr) : BBSComposerViewController(parent) { }

    int bbsPostId() const { return m_bbsPostId; }
    void setBbsPostId(int id) { m_bbsPostId = id; }
    // The review answered (0: the floor itself).
    int quoteReviewId() const { return m_quoteReviewId; }
    void setQuoteReviewId(int id) { m_quoteReviewId = id; }

    // A line break puts the keyboard away (and stays in the text).
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView *textView, const ui::Range &range,
                                                        const QString &text) override;

protected:
    Shape shape() const override;
    qreal buildContent(ui::View *container) override;
    QString checkBeforeSending() const override;
    void send(ApiRequest::ErrorBlock block) override;
    void keyboardMoved(qreal menuTop) override;

private:
    int m_bbsPostId = 0;
    int m_quoteReviewId = 0;
};
