// The reply composer of a thread: a new floor with text, @friends and up to
// nine photos, and the box that follows the subject's author.
#pragma once

#include "forum/BBSComposerViewController.h"

class BBSReplyViewController : public BBSComposerViewController
{
    Q_OBJECT
public:
    static constexpr qreal kContentTextViewHeight = 150;

    explicit BBSReplyViewController(QObject *parent = nullptr) : BBSComposerViewController(parent) { }

    int bbsSubjectId() const { return m_bbsSubjectId; }
    void setBbsSubjectId(int id) { m_bbsSubjectId = id; }

protected:
    Shape shape() const override;
    qreal buildContent(ui::View *container) override;
    QString checkBeforeSending() const override;
    void send(ApiRequest::ErrorBlock block) override;

private:
    int m_bbsSubjectId = 0;
};
