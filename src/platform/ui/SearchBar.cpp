/*
 * Builds a text field and a cancel button inside one bar and turns what happens in them into
 * SearchBarDelegate calls. Questions and editing events come through FieldDelegate, text changes
 * through the field's editingChanged signal and cancel taps through the button's handler. Each of
 * these paths checks m_delegate first, so a bar without a delegate still works and allows editing.
 * Text, placeholder and responder calls go straight to the field, which holds that state; the bar
 * itself keeps only whether the cancel button shows.
 */
#include "SearchBar.h"

#include "Button.h"
#include "ImageView.h"
#include "TextField.h"

#include <QPainter>

namespace ui {

namespace {
// The magnifier drawn for the field's left side.
Image magnifier()
{
    // Drawn on the first call and shared by later ones. The picture has 56 x 28 pixels for 28 x 14
    // points, and the painter is scaled by the same 2, so the coordinates below are in points.
    static const Image image = [] {
        const int scale = 2;
        QImage picture(QSize(28, 14) * scale, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(scale, scale);
        painter.setPen(QPen(QColor(0x8e, 0x8e, 0x93), 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(QRectF(8, 1.5, 8, 8));
        // The handle starts on the rim: the circle has its centre at (12, 5.5) and radius 4, and
        // (14.8, 8.3) lies 2.8 right and 2.8 down, about 3.96 away.
        painter.drawLine(QPointF(14.8, 8.3), QPointF(18.5, 12));
        painter.end();
        return Image(picture, scale);
    }();
    return image;
}
} // namespace

// Passes the field's events on as the bar's.
class SearchBar::FieldDelegate : public TextFieldDelegate
{
public:
    explicit FieldDelegate(SearchBar *bar) : m_bar(bar) { }
    bool textFieldShouldBeginEditing(TextField *) override
    {
        // With no delegate the answer is yes, without the call being made.
        return !m_bar->m_delegate || m_bar->m_delegate->searchBarShouldBeginEditing(m_bar);
    }
    void textFieldDidBeginEditing(TextField *) override
    {
        if (m_bar->m_delegate)
            m_bar->m_delegate->searchBarTextDidBeginEditing(m_bar);
    }
    void textFieldDidEndEditing(TextField *) override
    {
        if (m_bar->m_delegate)
            m_bar->m_delegate->searchBarTextDidEndEditing(m_bar);
    }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField *, const Range &range,
                                                                 const QString &text) override
    {
        return !m_bar->m_delegate
               || m_bar->m_delegate->searchBarShouldChangeTextInRangeReplacementText(m_bar, range.location,
                                                                                     range.length, text);
    }
    bool textFieldShouldReturn(TextField *) override
    {
        if (m_bar->m_delegate)
            m_bar->m_delegate->searchBarSearchButtonClicked(m_bar);
        // The delegate only hears of the search key; it has no say in this answer.
        return true;
    }

private:
    SearchBar *m_bar;
};

SearchBar::SearchBar(QWidget *parent) : View(parent)
{
    setBackgroundColor(QColor(0xc9, 0xc9, 0xce));
    m_fieldDelegate = std::make_unique<FieldDelegate>(this);
    m_field = new TextField(this);
    m_field->setBackgroundColor(Qt::white);
    m_field->setCornerRadius(5);
    m_field->setFont(Font::systemFontOfSize(14));
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    auto *icon = new ImageView(magnifier());
    m_field->setLeftView(icon);
    m_field->setLeftViewMode(TextFieldViewMode::Always);
    // The field gets a plain pointer while m_fieldDelegate keeps ownership, so the field has to be
    // gone before that member is destroyed.
    m_field->setDelegate(m_fieldDelegate.get());
    connect(m_field, &TextField::editingChanged, this, [this] {
        if (m_delegate)
            m_delegate->searchBarTextDidChange(this, m_field->text());
    });
    m_cancel = new Button(this);
    m_cancel->setTitleForState(QStringLiteral("取消"));
    m_cancel->setTitleColorForState(QColor(0x00, 0x7a, 0xff));
    m_cancel->setTitleColorForState(QColor(0x00, 0x7a, 0xff, 0x66), ControlState::Highlighted);
    m_cancel->setTitleFont(Font::systemFontOfSize(16));
    m_cancel->setHidden(true);
    m_cancel->onTouchUpInside([this] {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(this);
    });
    // Comes last because layoutSubviews places both the field and the button.
    setFrame(QRectF(0, 0, 320, 44));
}

SearchBar::SearchBar(const QRectF &frame, QWidget *parent) : SearchBar(parent)
{
    setFrame(frame);
}

// Deleting the field can still send searchBarTextDidEndEditing, so a delegate that dies before the
// bar must first be taken off with setDelegate(nullptr).
SearchBar::~SearchBar()
{
    // Before the field delegate and the other children: the field may still report its end of editing.
    delete m_field;
    m_field = nullptr;
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString &text)
{
    m_field->setText(text);
}

QString SearchBar::placeholder() const
{
    return m_field->placeholder();
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    m_field->setPlaceholder(placeholder);
}

void SearchBar::setShowsCancelButton(bool shows)
{
    setShowsCancelButtonAnimated(shows, false);
}

// The second argument has no effect: the button appears or goes at once, and the direct layout
// call gives the field its new width in the same step.
void SearchBar::setShowsCancelButtonAnimated(bool shows, bool)
{
    m_showsCancel = shows;
    m_cancel->setHidden(!shows);
    layoutSubviews();
}

bool SearchBar::becomeFirstResponder()
{
    return m_field->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder()
{
    return m_field->resignFirstResponder();
}

bool SearchBar::isFirstResponder() const
{
    return m_field->isFirstResponder();
}

void SearchBar::layoutSubviews()
{
    // The field is null until the constructor has made it, and there is nothing to place before
    // that.
    if (!m_field)
        return;
    const QSizeF size = bounds().size();
    const qreal cancelWidth = m_showsCancel ? 54 : 0;
    // At 320 x 44 the field is 304 wide at y = 8. With the cancel button shown it shrinks to 250
    // and ends at 258, and the button runs from 262 to 316.
    m_field->setFrame(QRectF(8, (size.height() - 28) / 2, size.width() - 16 - cancelWidth, 28));
    m_cancel->setFrame(QRectF(size.width() - cancelWidth - 4, 0, cancelWidth, size.height()));
}

} // namespace ui
