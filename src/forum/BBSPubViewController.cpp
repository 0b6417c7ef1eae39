/*
 * Lays out a title row above a text area, checks both and sends them with the chosen photos as a
 * new subject of the board. The title field reports to this object as its delegate, so the two are
 * tied until the destructor unties them. send() reads the title field without a null test and
 * relies on checkBeforeSending() having passed.
 */
#include "forum/BBSPubViewController.h"

#include "forum/BBSSubject.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"

BBSPubViewController::~BBSPubViewController()
{
    // The field may outlive this part of the object, since base classes are destroyed later; it
    // must not call a delegate that is gone.
    if (m_title)
        m_title->setDelegate(nullptr);
}

BBSComposerViewController::Shape BBSPubViewController::shape() const
{
    return {QStringLiteral("写内容..."), true, false, 3000, 4000};
}

qreal BBSPubViewController::buildContent(ui::View *)
{
    const qreal width = Function::getScreenWidth();
    const qreal line = ui::View::hairline();
    ui::View *content = scrollContent();
    auto *row = new ui::View(QRectF(0, 10, width, 44));
    row->setBackgroundColor(Qt::white);
    content->addSubview(row);
    // Top and bottom hairlines; the lower one starts at 44 - line so that it stays inside the row.
    for (qreal y : {qreal(0), 44 - line}) {
        auto *edge = new ui::View(QRectF(0, y, width, line));
        edge->setBackgroundColor(Function::getColorForLine());
        row->addSubview(edge);
    }
    m_title = new ui::TextField(QRectF(5, 0, width - 10, 44));
    m_title->setPlaceholder(QStringLiteral("请输入主题名称"));
    m_title->setFont(ui::Font::systemFontOfSize(15));
    m_title->setTextColor(Function::getColorForTitle2());
    m_title->setTag(kTitleTag);
    m_title->setDelegate(this);
    m_title->setReturnKeyType(ui::ReturnKeyType::Done);
    row->addSubview(m_title);

    ui::TextView *text = makeContent(QRectF(0, 54, width, kContentTextViewHeight), 15, QPointF(5, 2));
    text->setTag(kContentTag);
    content->addSubview(text);
    // Added after the text view so that it is drawn over the text's last pixels, ending at y 174.
    auto *bottom = new ui::View(QRectF(0, 54 + kContentTextViewHeight - line, width, line));
    bottom->setBackgroundColor(Function::getColorForLine());
    content->addSubview(bottom);
    // Title row 44, text 120 and a gap of 10 above and below make 184; change this sum together
    // with the frames.
    return 44 + 10 + kContentTextViewHeight + 10;
}

ui::View *BBSPubViewController::initialResponder() const
{
    return m_title;
}

bool BBSPubViewController::textFieldShouldReturn(ui::TextField *textField)
{
    textField->resignFirstResponder();
    return true;
}

void BBSPubViewController::hideKeyboard()
{
    // The base class does not know the title field, so its focus is given up here first.
    if (m_title)
        m_title->resignFirstResponder();
    BBSComposerViewController::hideKeyboard();
}

QString BBSPubViewController::checkBeforeSending() const
{
    // A missing field counts as too short. The title is checked first, so when both are short only
    // its message is returned.
    if (!m_title || m_title->text().size() < 5)
        return QStringLiteral("标题不能少于5个字符。");
    if (contentView()->text().size() < 10)
        return QStringLiteral("内容不能少于10个字符。");
    return QString();
}

void BBSPubViewController::send(ApiRequest::ErrorBlock block)
{
    const QVariantMap parameters{{QStringLiteral("BBSCategoryId"), m_bbsCategoryId},
                                 {QStringLiteral("Title"), m_title->text()},
                                 {QStringLiteral("Content"), contentView()->text()},
                                 {QStringLiteral("From"), 1}};
    BBSSubject::addWithParameters(parameters, picArray(), this, std::move(block));
}
