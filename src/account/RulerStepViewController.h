// What the height and weight steps of the sign-up share: the face of the
// chosen sex, a heading with the value label standing in its gap, the
// sliding ruler that writes the value while it moves and settles at rest,
// and the wide button at the bottom. Each step gives the layout of these
// and what its button does.
#pragma once

#include "RegisterDataClass.h"
#include "app/screens/RootViewController.h"
#include "app/widgets/SlidingRuler.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

namespace ui {
enum class TextAlignment;
} // namespace ui

class RulerStepViewController : public RootViewController,
                                public ui::ScrollViewDelegate
{
    Q_OBJECT
public:
    ~RulerStepViewController() override;

    RegisterDataPtr registerData() const { return m_registerData; }
    void setRegisterData(RegisterDataPtr registerData) { m_registerData = std::move(registerData); }

    // The ruler's scroll view and its length in points.
    ui::ScrollView *sv() const { return m_sv; }
    int keduLength() const { return m_keduLength; }
    ui::ImageView *faceView() const { return m_faceView.data(); }

    void viewDidLoad() override;

    // The bottom button.
    virtual void handleButtonClickEvent() = 0;

    // The ruler settles on its steps by itself (RulerRest).
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;

protected:
    // Where the parts stand and what they say.
    struct Layout
    {
        QRectF face;
        QString heading; // its run of blanks is the value's gap
        QRectF headingFrame;
        ui::TextAlignment headingAlignment;
        QString value; // the value label's text at the start
        QRectF valueFrame;
        QRectF ruler;
        QString buttonTitle;
    };

    RulerStepViewController(SlidingRuler::Kind kind, QObject *parent);

    // For a screen `width` wide with `usable` height under the bars, and
    // the face picture's size.
    virtual Layout layout(float width, float usable, const QSizeF &faceSize) const = 0;

    ui::Label *valueLabel() const { return m_value.data(); }
    ui::Button *bottomButton() const { return m_bottomButton.data(); }
    // The sign-up record, made here when the step was given none.
    RegisterDataClass &record();

private:
    const SlidingRuler::Kind m_kind;
    QPointer<ui::ScrollView> m_sv;
    int m_keduLength;
    // Guarded: the view tree may go before the screen does.
    QPointer<ui::Label> m_value;
    QPointer<ui::ImageView> m_faceView;
    QPointer<ui::Button> m_bottomButton;
    RegisterDataPtr m_registerData;
};
