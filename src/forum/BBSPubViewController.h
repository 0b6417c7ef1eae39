// The new-subject composer of a board: a title, a text, @friends and up to
// nine photos.
#pragma once

#include "forum/BBSComposerViewController.h"

#include "platform/ui/TextField.h"

// Adds a title field to the composer base and serves as that field's delegate, which is why it
// needs its own destructor.
class BBSPubViewController : public BBSComposerViewController,
                             public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    // buildContent() derives the text's frame, the lower hairline and the returned height from
    // this value.
    static constexpr qreal kContentTextViewHeight = 120;
    // The two tags differ so that the title and the text can be told apart.
    static constexpr int kTitleTag = 1000;
    static constexpr int kContentTag = 2000;

    explicit BBSPubViewController(QObject *parent = nullptr) : BBSComposerViewController(parent) { }
    ~BBSPubViewController() override;

    int bbsCategoryId() const { return m_bbsCategoryId; }
    // Set this before sending: send() passes it on as the subject's board.
    void setBbsCategoryId(int id) { m_bbsCategoryId = id; }
    ui::TextField *titleField() const { return m_title.data(); }

    bool textFieldShouldReturn(ui::TextField *textField) override;

protected:
    Shape shape() const override;
    qreal buildContent(ui::View *container) override;
    QString checkBeforeSending() const override;
    void send(ApiRequest::ErrorBlock block) override;
    void hideKeyboard() override;
    ui::View *initialResponder() const override;

private:
    int m_bbsCategoryId = 0;
    // Null until buildContent() has run, and again once the field is destroyed.
    QPointer<ui::TextField> m_title;
};
