// One row of a table: a content view for the row's own subviews, the
// standard text label, detail label and image view (made on first use and
// laid out by the cell style), an accessory (disclosure chevron, check mark
// or a view), selection and highlight looks, and a separator line.
#pragma once

#include "View.h"

#include <QString>

namespace ui {

class Button;
class ImageView;
class Label;
class TableView;

// A row's place: section and row within it.
struct IndexPath
{
    int section = -1;
    int row = -1;

    static IndexPath indexPathForRowInSection(int row, int section) { return IndexPath{section, row}; }
    bool isValid() const { return section >= 0 && row >= 0; }
    bool operator==(const IndexPath &o) const { return section == o.section && row == o.row; }
    bool operator!=(const IndexPath &o) const { return !(*this == o); }
    bool operator<(const IndexPath &o) const { return section != o.section ? section < o.section : row < o.row; }
};

inline size_t qHash(const IndexPath &path, size_t seed = 0)
{
    return ::qHash((quint64(quint32(path.section)) << 32) | quint32(path.row), seed);
}

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View
{
    Q_OBJECT
    Q_PROPERTY(qreal selectionAlpha READ selectionAlpha WRITE setSelectionAlpha)
public:
    explicit TableViewCell(QWidget *parent = nullptr);
    TableViewCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    TableViewCellStyle style() const { return m_style; }

    // The row's own subviews go here; it narrows for the accessory and
    // slides aside when the row is swiped.
    View *contentView() const { return m_contentView; }
    Label *textLabel();
    Label *detailTextLabel();
    ImageView *imageView();

    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A view at the right instead of the standard accessory (owned by the cell).
    QWidget *accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget *view);

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    // The table selects and highlights through these; a cell may refuse.
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Shown under the content when set (owned by the cell).
    QWidget *backgroundView() const { return m_backgroundView; }
    void setBackgroundView(QWidget *view);
    QWidget *selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(QWidget *view);

    // The cell's own inset, or the table's until one is set.
    EdgeInsets separatorInset() const { return m_customSeparatorInset ? m_separatorInset : m_separator.inset; }
    void setSeparatorInset(const EdgeInsets &inset);
    bool hasCustomSeparatorInset() const { return m_customSeparatorInset; }

    // Called before a reused cell is handed out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;

    // Set by the table.
    struct Separator
    {
        bool bottom = false;
        bool top = false;
        bool bottomFullWidth = false;
        QColor color;
        EdgeInsets inset; // the table's, used unless the cell has its own
    };
    void setSeparator(const Separator &separator);
    qreal swipeOffset() const { return m_swipeOffset; }
    // Slides the content left by `offset`, showing the delete button.
    void setSwipeOffset(qreal offset, const QString &title = QString());
    Button *deleteButton() const { return m_deleteButton; }
    qreal selectionAlpha() const { return m_selectionAlpha; }
    void setSelectionAlpha(qreal alpha);

signals:
    void deleteButtonTapped(ui::TableViewCell *cell);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void init();
    qreal accessoryWidth() const;
    void updateBackgroundViews();

    TableViewCellStyle m_style = TableViewCellStyle::Default;
    QString m_reuseIdentifier;
    View *m_contentView = nullptr;
    Label *m_textLabel = nullptr;
    Label *m_detailTextLabel = nullptr;
    ImageView *m_imageView = nullptr;
    TableViewCellAccessoryType m_accessoryType = TableViewCellAccessoryType::None;
    QWidget *m_accessoryView = nullptr;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    bool m_selected = false;
    bool m_highlighted = false;
    qreal m_selectionAlpha = 0;
    QWidget *m_backgroundView = nullptr;
    QWidget *m_selectedBackgroundView = nullptr;
    EdgeInsets m_separatorInset;
    bool m_customSeparatorInset = false;
    Separator m_separator;
    qreal m_swipeOffset = 0;
    Button *m_deleteButton = nullptr;
};

} // namespace ui
