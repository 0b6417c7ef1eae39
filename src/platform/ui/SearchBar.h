// A search bar: a rounded field with a magnifier and a placeholder on a
// grey bar, and a "取消" button that can be shown beside it. Its delegate
// hears when editing begins and ends, each change of the text, the search
// key and the cancel button.
#pragma once

#include "View.h"

#include <memory>

namespace ui {

class Button;
class SearchBar;
class TextField;

class SearchBarDelegate
{
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar *) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar *) { }
    virtual void searchBarTextDidEndEditing(SearchBar *) { }
    virtual void searchBarTextDidChange(SearchBar *, const QString &) { }
    virtual bool searchBarShouldChangeTextInRangeReplacementText(SearchBar *, int location, int length, const QString &)
    {
        Q_UNUSED(location)
        Q_UNUSED(length)
        return true;
    }
    virtual void searchBarSearchButtonClicked(SearchBar *) { }
    virtual void searchBarCancelButtonClicked(SearchBar *) { }
};

class SearchBar : public View
{
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);
    explicit SearchBar(const QRectF &frame, QWidget *parent = nullptr);
    ~SearchBar() override;

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    QColor barTintColor() const { return backgroundColor(); }
    void setBarTintColor(const QColor &color) { setBackgroundColor(color); }

    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows);
    void setShowsCancelButtonAnimated(bool shows, bool animated);
    Button *cancelButton() const { return m_cancel; }

    SearchBarDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(SearchBarDelegate *delegate) { m_delegate = delegate; }

    TextField *textField() const { return m_field; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    void layoutSubviews() override;

private:
    class FieldDelegate;
    friend class FieldDelegate;

    TextField *m_field = nullptr;
    Button *m_cancel = nullptr;
    bool m_showsCancel = false;
    SearchBarDelegate *m_delegate = nullptr;
    std::unique_ptr<FieldDelegate> m_fieldDelegate;
};

} // namespace ui
