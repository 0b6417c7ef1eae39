#include "PageBound.h"

#include "TextWeight.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <vector>
#include <cmath>
#include <initializer_list>

namespace ui {

namespace {

using P = PageBound;

// A flattened row's cells go on one line up to this length, on lines of
// their own past it.
constexpr int kLongestJoinedLine = 1000;
// A cell's padding and border, and the spacing between cells, at most.
constexpr qreal kMaxCellPadding = 16;
constexpr qreal kMaxBorder = 8;
constexpr qreal kMaxCellSpacing = 16;
// No font family this side knows has a longer name.
constexpr qsizetype kLongestFamilyName = 256;
constexpr qsizetype kFamiliesLookedAt = 16;

// ---- What the bound keeps of a format --------------------------------------------

// How a property's value is read and clamped.
enum class Value {
    Flag,          // a bool
    Int,           // an int in [low, high]
    Mask,          // an int, only the bits of high
    Real,          // a finite real in [low, high]
    LetterSpacing, // a percentage or pixels, as the format's spacing type says
    LineHeight,    // a percentage or pixels, as the format's height type says
    Length,        // a QTextLength: pixels up to high, or a percentage
    Widths,        // a table's column widths, each a Length of at least a narrow column
    Brush,         // a plain colour or none
    Color,         // a colour
    Text,          // a string of at most high characters
    Texts,         // at most low strings of at most high characters
    Families,      // at most low font families this machine has, by their own names
};

// A bound that stands for the page's width, or for the columns it holds.
constexpr qreal kPageWidth = -1;
constexpr qreal kPageColumns = -2;

struct Rule
{
    int property;
    Value value;
    qreal low = 0;
    qreal high = 0;
};

using Rules = std::initializer_list<Rule>;
using F = QTextFormat;

// A run of text: its font, colours, link and vertical place.
const Rules kCharRules = {
    {F::ForegroundBrush, Value::Brush},
    {F::BackgroundBrush, Value::Brush},
    {F::FontCapitalization, Value::Int, 0, 4},
    {F::FontLetterSpacing, Value::LetterSpacing},
    {F::FontWordSpacing, Value::Real, -4, 16},
    {F::FontStyleHint, Value::Int, 0, 8},
    {F::FontStyleStrategy, Value::Mask, 0, 0xffff},
    {F::FontKerning, Value::Flag},
    {F::FontHintingPreference, Value::Int, 0, 3},
    {F::FontFamilies, Value::Families, P::kMaxFamilies, 0},
    {F::FontStyleName, Value::Text, 0, 64},
    {F::FontLetterSpacingType, Value::Int, 0, 1},
    {F::FontStretch, Value::Int, 0, 200},
    {F::FontPointSize, Value::Real, P::kMinFontSize, P::kMaxFontSize},
    {F::FontSizeAdjustment, Value::Int, -3, 4},
    {F::FontWeight, Value::Int, 1, 1000},
    {F::FontItalic, Value::Flag},
    {F::FontUnderline, Value::Flag},
    {F::FontOverline, Value::Flag},
    {F::FontStrikeOut, Value::Flag},
    {F::FontFixedPitch, Value::Flag},
    {F::FontPixelSize, Value::Int, P::kMinFontSize, P::kMaxFontSize},
    {F::TextUnderlineColor, Value::Color},
    {F::TextVerticalAlignment, Value::Int, 0, 6},
    {F::TextUnderlineStyle, Value::Int, 0, 7},
    {F::TextSuperScriptBaseline, Value::Real, 0, 100},
    {F::TextSubScriptBaseline, Value::Real, 0, 100},
    {F::TextBaselineOffset, Value::Real, -100, 100},
    {F::IsAnchor, Value::Flag},
    {F::AnchorHref, Value::Text, 0, 8192},
    {F::AnchorName, Value::Texts, 8, 256},
};

// A picture, beside its text's properties.
const Rules kImageRules = {
    {F::ImageName, Value::Text, 0, 8192},
    {F::ImageTitle, Value::Text, 0, 1024},
    {F::ImageAltText, Value::Text, 0, 1024},
    {F::ImageWidth, Value::Real, 0, kPageWidth},
    {F::ImageHeight, Value::Real, 0, P::kMaxHeight},
};

// A table cell, beside its text's properties (its spans are the table's own,
// made by merging its cells).
const Rules kCellRules = {
    {F::TableCellRowSpan, Value::Int, 1, P::kTableCellBudget},
    {F::TableCellColumnSpan, Value::Int, 1, kPageColumns},
    {F::TableCellTopPadding, Value::Real, 0, kMaxCellPadding},
    {F::TableCellBottomPadding, Value::Real, 0, kMaxCellPadding},
    {F::TableCellLeftPadding, Value::Real, 0, kMaxCellPadding},
    {F::TableCellRightPadding, Value::Real, 0, kMaxCellPadding},
    {F::TableCellTopBorder, Value::Real, 0, kMaxBorder},
    {F::TableCellBottomBorder, Value::Real, 0, kMaxBorder},
    {F::TableCellLeftBorder, Value::Real, 0, kMaxBorder},
    {F::TableCellRightBorder, Value::Real, 0, kMaxBorder},
    {F::TableCellTopBorderStyle, Value::Int, 0, 10},
    {F::TableCellBottomBorderStyle, Value::Int, 0, 10},
    {F::TableCellLeftBorderStyle, Value::Int, 0, 10},
    {F::TableCellRightBorderStyle, Value::Int, 0, 10},
    {F::TableCellTopBorderBrush, Value::Brush},
    {F::TableCellBottomBorderBrush, Value::Brush},
    {F::TableCellLeftBorderBrush, Value::Brush},
    {F::TableCellRightBorderBrush, Value::Brush},
};

const Rules kBlockRules = {
    {F::LayoutDirection, Value::Int, 0, 2},
    {F::BackgroundBrush, Value::Brush},
    {F::ForegroundBrush, Value::Brush},
    {F::BlockAlignment, Value::Mask, 0, 0x1ff},
    {F::BlockTopMargin, Value::Real, 0, P::kMaxSpacing},
    {F::BlockBottomMargin, Value::Real, 0, P::kMaxSpacing},
    {F::BlockLeftMargin, Value::Real, 0, P::kMaxSpacing},
    {F::BlockRightMargin, Value::Real, 0, P::kMaxSpacing},
    {F::TextIndent, Value::Real, -P::kMaxSpacing, P::kMaxSpacing},
    {F::BlockIndent, Value::Int, 0, P::kMaxIndent},
    {F::LineHeight, Value::LineHeight},
    {F::LineHeightType, Value::Int, 0, 4},
    {F::BlockNonBreakableLines, Value::Flag},
    {F::BlockTrailingHorizontalRulerWidth, Value::Length, 0, kPageWidth},
    {F::HeadingLevel, Value::Int, 0, 6},
    {F::BlockQuoteLevel, Value::Int, 0, P::kMaxIndent},
    {F::BlockMarker, Value::Int, 0, 2},
};

const Rules kListRules = {
    {F::ListStyle, Value::Int, -8, -1},
    {F::ListIndent, Value::Int, 0, P::kMaxIndent},
    {F::ListNumberPrefix, Value::Text, 0, 8},
    {F::ListNumberSuffix, Value::Text, 0, 8},
};

// A frame: the document's root frame, and every table.
const Rules kFrameRules = {
    {F::LayoutDirection, Value::Int, 0, 2},
    {F::BackgroundBrush, Value::Brush},
    {F::FrameBorder, Value::Real, 0, kMaxBorder},
    {F::FrameMargin, Value::Real, 0, P::kMaxSpacing},
    {F::FramePadding, Value::Real, 0, P::kMaxSpacing},
    {F::FrameWidth, Value::Length, 0, kPageWidth},
    {F::FrameHeight, Value::Length, 0, P::kMaxHeight},
    {F::FrameTopMargin, Value::Real, 0, P::kMaxSpacing},
    {F::FrameBottomMargin, Value::Real, 0, P::kMaxSpacing},
    {F::FrameLeftMargin, Value::Real, 0, P::kMaxSpacing},
    {F::FrameRightMargin, Value::Real, 0, P::kMaxSpacing},
    {F::FrameBorderBrush, Value::Brush},
    {F::FrameBorderStyle, Value::Int, 0, 10},
};

// A table, beside its frame's properties (its column count is Qt's own).
const Rules kTableRules = {
    {F::BlockAlignment, Value::Mask, 0, 0x1ff},
    {F::TableColumns, Value::Int, 0, kPageColumns}, // Qt writes one column as 0
    {F::TableColumnWidthConstraints, Value::Widths, 0, kPageWidth},
    {F::TableCellSpacing, Value::Real, 0, kMaxCellSpacing},
    {F::TableCellPadding, Value::Real, 0, kMaxCellPadding},
    {F::TableHeaderRowCount, Value::Int, 0, 8},
    {F::TableBorderCollapse, Value::Flag},
};

// The most columns a table of a page `width` wide keeps.
int columnsIn(int width)
{
    return std::max(1, width / P::kNarrowestColumn);
}

qreal highOf(const Rule &rule, int width)
{
    if (rule.high == kPageWidth)
        return width;
    if (rule.high == kPageColumns)
        return columnsIn(width);
    return rule.high;
}

QTextLength keptLength(const QTextLength &length, qreal least, qreal most)
{
    const qreal value = length.rawValue();
    switch (length.type()) {
    case QTextLength::FixedLength:
        return QTextLength(QTextLength::FixedLength, std::isfinite(value) ? std::clamp(value, least, most) : least);
    case QTextLength::PercentageLength:
        return QTextLength(QTextLength::PercentageLength, std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0);
    case QTextLength::VariableLength:
        break;
    }
    return QTextLength();
}

QVariant keptReal(const QVariant &value, qreal low, qreal high)
{
    bool ok = false;
    const qreal real = value.toDouble(&ok);
    return ok && std::isfinite(real) ? QVariant(std::clamp(real, low, high)) : QVariant();
}

QVariant keptText(const QString &text, qreal most)
{
    return text.left(qsizetype(most));
}

// The font families this machine has, by their lower-case names, and the
// generic ones the parser names (<code> asks for "monospace"): any other
// family costs the layout a font configuration search for each run of text
// that names it, on the screen's thread. Read once, from any page's thread.
const QHash<QString, QString> &knownFamilies()
{
    static const QHash<QString, QString> known = [] {
        QHash<QString, QString> byName;
        for (const QString &family : QFontDatabase::families())
            byName.insert(family.toLower(), family);
        for (const char *generic : {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui"})
            byName.insert(QLatin1String(generic), QLatin1String(generic));
        return byName;
    }();
    return known;
}

// The first `most` of `families` this machine has, as it names them; none
// when it has none of them.
QVariant keptFamilies(const QStringList &families, qsizetype most)
{
    const QHash<QString, QString> &known = knownFamilies();
    QStringList kept;
    // The first few a page names are looked at: a list of thousands is not
    // gone through for each of its formats.
    for (const QString &family : families.mid(0, kFamiliesLookedAt)) {
        if (kept.size() >= most)
            break;
        // Longer than any family's name: no lower-case copy of a page's
        // 100,000 characters is made to look it up.
        if (family.size() > kLongestFamilyName)
            continue;
        const auto it = known.constFind(family.trimmed().toLower());
        if (it != known.cend() && !kept.contains(it.value()))
            kept.append(it.value());
    }
    return kept.isEmpty() ? QVariant() : QVariant(kept);
}

// The value the bound keeps of `rule`'s property in `format` (none: it is
// dropped), of one type whatever the page gave.
QVariant keptValue(const Rule &rule, const QTextFormat &format, int width)
{
    const QVariant value = format.property(rule.property);
    const qreal high = highOf(rule, width);
    bool ok = false;
    switch (rule.value) {
    case Value::Flag:
        return value.typeId() == QMetaType::Bool || value.canConvert<int>() ? QVariant(value.toBool()) : QVariant();
    case Value::Int: {
        const int number = value.toInt(&ok);
        return ok ? QVariant(std::clamp(number, int(rule.low), int(high))) : QVariant();
    }
    case Value::Mask: {
        const int number = value.toInt(&ok);
        return ok ? QVariant(number & int(high)) : QVariant();
    }
    case Value::Real:
        return keptReal(value, rule.low, high);
    case Value::LetterSpacing:
        if (format.intProperty(F::FontLetterSpacingType) == QFont::AbsoluteSpacing)
            return keptReal(value, -4, 16);
        return keptReal(value, 50, 300);
    case Value::LineHeight:
        if (format.intProperty(F::LineHeightType) == QTextBlockFormat::ProportionalHeight)
            return keptReal(value, 50, 300);
        return keptReal(value, 0, 2 * P::kMaxFontSize);
    case Value::Length:
        if (value.metaType() != QMetaType::fromType<QTextLength>())
            return QVariant();
        return QVariant::fromValue(keptLength(value.value<QTextLength>(), 0, high));
    case Value::Widths: {
        if (value.typeId() != QMetaType::QVariantList)
            return QVariant();
        QVariantList widths;
        for (const QVariant &column : value.toList()) {
            if (widths.size() >= columnsIn(width))
                break;
            const QTextLength length
                = column.metaType() == QMetaType::fromType<QTextLength>() ? column.value<QTextLength>() : QTextLength();
            widths.append(QVariant::fromValue(keptLength(length, P::kNarrowestColumn, high)));
        }
        return widths;
    }
    case Value::Brush: {
        if (value.typeId() != QMetaType::QBrush)
            return QVariant();
        const QBrush brush = value.value<QBrush>();
        if (brush.style() == Qt::SolidPattern)
            return QBrush(brush.color());
        return brush.style() == Qt::NoBrush ? QVariant(QBrush()) : QVariant();
    }
    case Value::Color:
        return value.typeId() == QMetaType::QColor && value.value<QColor>().isValid() ? value : QVariant();
    case Value::Text:
        return value.typeId() == QMetaType::QString ? keptText(value.toString(), high) : QVariant();
    case Value::Texts: {
        if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QStringList)
            return QVariant();
        QStringList texts = value.toStringList().mid(0, qsizetype(rule.low));
        for (QString &text : texts)
            text.truncate(qsizetype(high));
        return texts;
    }
    case Value::Families:
        if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QStringList)
            return QVariant();
        return keptFamilies(value.toStringList(), qsizetype(rule.low));
    }
    return QVariant();
}

// Copies into `into` the properties of `from` that `rules` know, clamped.
void copyKnown(const QTextFormat &from, QTextFormat &into, const Rules &rules, int width)
{
    for (const Rule &rule : rules) {
        if (!from.hasProperty(rule.property))
            continue;
        const QVariant kept = keptValue(rule, from, width);
        if (kept.isValid())
            into.setProperty(rule.property, kept);
    }
}

// The rules a format of the output is held to, by its kind, and the object
// type it must have (-1: none).
struct Kind
{
    const Rules *rules[2] = {};
    int objectType = -1;

    const Rule *ruleFor(int property) const
    {
        for (const Rules *set : rules) {
            if (!set)
                continue;
            for (const Rule &rule : *set)
                if (rule.property == property)
                    return &rule;
        }
        return nullptr;
    }
};

bool kindOf(const QTextFormat &format, Kind *kind)
{
    switch (format.type()) {
    case F::BlockFormat:
        *kind = {{&kBlockRules}};
        return true;
    case F::ListFormat:
        *kind = {{&kListRules}};
        return true;
    case F::CharFormat:
        switch (format.objectType()) {
        case F::NoObject:
            *kind = {{&kCharRules}};
            return true;
        case F::ImageObject:
            *kind = {{&kCharRules, &kImageRules}, F::ImageObject};
            return true;
        case F::TableCellObject:
            *kind = {{&kCharRules, &kCellRules}, F::TableCellObject};
            return true;
        default:
            return false;
        }
    case F::FrameFormat:
        if (format.objectType() == F::TableObject)
            *kind = {{&kFrameRules, &kTableRules}, F::TableObject};
        else
            *kind = {{&kFrameRules}, format.hasProperty(F::ObjectType) ? int(F::NoObject) : -1};
        return true;
    case F::InvalidFormat:
        *kind = {};
        return true;
    default:
        return false;
    }
}

// ---- The bounded formats ---------------------------------------------------------

// A fresh format of type `Format` with what `source` has that the rules of
// its kind know, clamped; nothing else.
template <class Format>
Format boundedAs(const QTextFormat &source, int width, std::initializer_list<const Rules *> kinds)
{
    Format format;
    for (const Rules *rules : kinds)
        copyKnown(source, format, *rules, width);
    return format;
}

QTextCharFormat boundedChars(const QTextFormat &source, int width)
{
    return boundedAs<QTextCharFormat>(source, width, {&kCharRules});
}

// A picture no wider than the page and no taller than the bound, its
// proportions kept. A side the parser could not read (a percentage, a
// negative number) is left to the picture's own. Sized by its height alone,
// a picture stands in a square box until it comes (its placeholder has no
// shape of its own): that height is no more than the page is wide.
QTextImageFormat boundedPicture(const QTextFormat &source, int width)
{
    QTextImageFormat format = boundedAs<QTextImageFormat>(source, width, {&kCharRules, &kImageRules});
    const auto side = [&source, &format](int property) {
        const qreal value = source.doubleProperty(property);
        if (std::isfinite(value) && value >= 0)
            return value;
        format.clearProperty(property);
        return qreal(-1);
    };
    const qreal w = source.hasProperty(F::ImageWidth) ? side(F::ImageWidth) : -1;
    const qreal h = source.hasProperty(F::ImageHeight) ? side(F::ImageHeight) : -1;
    if (w > width && h > 0)
        format.setHeight(std::min(P::kMaxHeight, h * width / w));
    else if (w < 0 && h > width)
        format.setHeight(width);
    return format;
}

QTextTableCellFormat boundedCell(const QTextFormat &source, int width)
{
    QTextTableCellFormat format = boundedAs<QTextTableCellFormat>(source, width, {&kCharRules, &kCellRules});
    format.clearProperty(F::TableCellRowSpan);
    format.clearProperty(F::TableCellColumnSpan);
    return format;
}

QTextBlockFormat boundedBlock(const QTextFormat &source, int width)
{
    return boundedAs<QTextBlockFormat>(source, width, {&kBlockRules});
}

QTextListFormat boundedList(const QTextFormat &source, int width)
{
    return boundedAs<QTextListFormat>(source, width, {&kListRules});
}

// A table's format for `room` pixels: widths that leave each of its
// `columns` a readable width, or none.
QTextTableFormat boundedTable(const QTextTableFormat &source, int rows, int columns, qreal room, int width)
{
    QTextTableFormat format = boundedAs<QTextTableFormat>(source, width, {&kFrameRules, &kTableRules});
    format.clearProperty(F::TableColumns);
    format.setHeaderRowCount(std::min(rows, format.headerRowCount()));
    const qreal least = qreal(columns) * P::kNarrowestColumn;
    const QTextLength total = format.width();
    if ((total.type() == QTextLength::FixedLength && total.rawValue() < least)
        || (total.type() == QTextLength::PercentageLength && total.rawValue() * room / 100 < least))
        format.clearProperty(F::FrameWidth);
    // Column widths that do not fit the room the page has are the author's
    // for a wider screen: the columns then share it by their content.
    QList<QTextLength> widths = format.columnWidthConstraints().mid(0, columns);
    qreal asked = 0;
    for (QTextLength &column : widths) {
        if (column.type() == QTextLength::PercentageLength && column.rawValue() * room / 100 < P::kNarrowestColumn)
            column = QTextLength();
        if (column.type() == QTextLength::FixedLength)
            asked += column.rawValue();
        else if (column.type() == QTextLength::PercentageLength)
            asked += column.rawValue() * room / 100;
        else
            asked += P::kNarrowestColumn;
    }
    asked += qreal(columns - widths.size()) * P::kNarrowestColumn;
    if (asked > room)
        widths.clear();
    if (widths.isEmpty())
        format.clearProperty(F::TableColumnWidthConstraints);
    else
        format.setColumnWidthConstraints(widths);
    return format;
}

// ---- What the copy weighs -----------------------------------------------------------

// The most a line takes, as a multiple of its tallest font's pixel size (the
// tallest font this side has takes about 2 with its leading).
constexpr qreal kLineOfFont = 2.25;
// The widest a character reaches along a line, as a multiple of its font's
// pixel size (a wide emoji takes about 1.2).
constexpr qreal kWidestCharacter = 1.25;
// Pixels a point may take (1.33 at 96 dots an inch, 2 at 144).
constexpr qreal kPixelsPerPoint = 2;
// Qt's indent step and tab stop (QTextDocument's indentWidth(), QTextOption's
// tabStopDistance()).
constexpr qreal kIndentStep = 40;
constexpr qreal kTabStop = 80;
// What a kept table takes around its cells, and each cell around its text,
// above and below.
constexpr qreal kAroundTable = 2 * (2 * P::kMaxSpacing + kMaxBorder);
constexpr qreal kAroundCell = 2 * (kMaxCellPadding + kMaxBorder) + kMaxCellSpacing;

// The largest pixel size text of `format` may take, `base` the page's own.
qreal pixelsOf(const QTextFormat &format, qreal base)
{
    // An HTML font size scales the page's font, whatever else the format says.
    if (format.hasProperty(F::FontSizeAdjustment)) {
        static constexpr qreal kScales[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        return base * kScales[std::clamp(format.intProperty(F::FontSizeAdjustment) + 2, 0, 6)];
    }
    if (format.hasProperty(F::FontPixelSize))
        return format.intProperty(F::FontPixelSize);
    if (format.hasProperty(F::FontPointSize))
        return format.doubleProperty(F::FontPointSize) * kPixelsPerPoint;
    return base;
}

// The farthest a character of `format`'s text at `pixels` reaches along a
// line, its letter and word spacing included.
qreal advanceOf(const QTextFormat &format, qreal pixels)
{
    qreal advance = kWidestCharacter * pixels;
    if (format.hasProperty(F::FontLetterSpacing)) {
        const qreal spacing = format.doubleProperty(F::FontLetterSpacing);
        if (format.intProperty(F::FontLetterSpacingType) == QFont::AbsoluteSpacing)
            advance += std::max<qreal>(0, spacing);
        else
            advance *= std::max<qreal>(1, spacing / 100);
    }
    return advance + std::max<qreal>(0, format.doubleProperty(F::FontWordSpacing));
}

// The height a line takes in a block of `format` when its tallest content
// takes `natural` (a proportion under 100 % taken as 100 %).
qreal lineHeightOf(const QTextBlockFormat &format, qreal natural)
{
    const qreal value = std::max<qreal>(0, format.lineHeight());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return natural * std::max<qreal>(1, value / 100);
    case QTextBlockFormat::FixedHeight:
    case QTextBlockFormat::MinimumHeight:
        return std::max(natural, value);
    case QTextBlockFormat::LineDistanceHeight:
        return natural + value;
    default:
        return natural;
    }
}

// The width a line of a block of `format` has in `room` pixels, `listIndent`
// the indent of the list it is an item of.
qreal lineWidthOf(const QTextBlockFormat &format, qreal room, int listIndent)
{
    const qreal taken = format.leftMargin() + format.rightMargin() + std::max<qreal>(0, format.textIndent())
                        + (format.indent() + listIndent) * kIndentStep;
    return std::max<qreal>(1, room - taken);
}

// Whether `value`, as the bound reads it, is a positive size.
bool isPositive(const QVariant &value)
{
    bool ok = false;
    const qreal real = value.toDouble(&ok);
    return ok && std::isfinite(real) && real > 0;
}

// How a table's cells are drawn, as laying them out costs Qt: borders take
// it more passes over their text, collapsed ones a look at their neighbours.
enum class Borders { None, Drawn, Collapsed };

// `table`'s borders when `format` (bounded) is its format.
Borders bordersOf(const QTextTable &table, const QTextTableFormat &format)
{
    if (format.borderCollapse())
        return Borders::Collapsed;
    if (isPositive(format.property(F::FrameBorder)))
        return Borders::Drawn;
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns();) {
            const QTextTableCell cell = table.cellAt(row, column);
            const QTextFormat cellFormat = cell.format();
            for (const int side : {F::TableCellTopBorder, F::TableCellBottomBorder, F::TableCellLeftBorder,
                                   F::TableCellRightBorder})
                if (isPositive(cellFormat.property(side)))
                    return Borders::Drawn;
            column = std::max(column + 1, cell.column() + cell.columnSpan());
        }
    }
    return Borders::None;
}

// What a picture weighs in a table at the least: Qt asks for its size and
// places it as an object of its own each time it lays the cell out.
constexpr qint64 kPictureWeight = 32;

// The characters `table` lays out (as TextWeight weighs them), each picture
// as its alt text (what shows when it does not come) or kPictureWeight,
// whichever is more.
qint64 textOf(const QTextTable &table)
{
    const QTextDocument *document = table.document();
    qint64 text = 0;
    for (QTextBlock block = document->findBlock(table.firstPosition());
         block.isValid() && block.position() <= table.lastPosition(); block = block.next()) {
        text += 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            text += format.isImageFormat()
                        ? qint64(fragment.length())
                              * std::max<qint64>(kPictureWeight, TextWeight::of(format.stringProperty(F::ImageAltText)))
                        : TextWeight::of(fragment.text());
        }
    }
    return text;
}

// What laying `table` out costs at `depth` (1: not nested), its nested
// tables aside, `format` its bounded format.
qint64 ownWeight(const QTextTable &table, const QTextTableFormat &format, int depth)
{
    const Borders borders = bordersOf(table, format);
    const qint64 perCharacter = borders == Borders::None ? 1 : 3;
    const qint64 perCell = borders == Borders::None ? 10 : borders == Borders::Drawn ? 20 : 40;
    const qint64 weight = textOf(table) * perCharacter + qint64(table.rows()) * table.columns() * perCell;
    return weight << (2 * std::clamp(depth - 1, 0, P::kMaxTableDepth));
}

qint64 weightAt(const QTextTable &table, int depth)
{
    qint64 weight = ownWeight(table, table.format(), depth);
    const auto nested = [&](auto &self, const QTextFrame &frame) -> void {
        for (const QTextFrame *child : frame.childFrames()) {
            if (const auto *inner = qobject_cast<const QTextTable *>(child))
                weight += weightAt(*inner, depth + 1);
            else
                self(self, *child);
        }
    };
    nested(nested, table);
    return weight;
}

// Whether a picture's address names a scheme other than http or https
// (data:, file: ...): the view never loads those.
bool isUnloadable(const QString &name)
{
    const QString scheme = QUrl(name.trimmed()).scheme().toLower();
    return !scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https");
}

bool isBlank(const QTextBlock &block)
{
    const QString text = block.text();
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

bool isLineBreak(QChar c)
{
    return c == QChar::LineSeparator || c == u'\n';
}

bool isBreak(QChar c)
{
    return isLineBreak(c) || c == u' ' || c == u'\t' || c == u'\u3000';
}

// Where to end a block that has `weight` left (TextWeight), in `text`: after
// the last space or at the last line break in the room's last quarter, else
// at the room's end (never inside a surrogate pair).
qsizetype cutIn(const QString &text, qint64 weight)
{
    const qsizetype room = TextWeight::within(text, weight);
    if (room <= 0)
        return 0;
    const qsizetype nearest = std::max<qsizetype>(0, room - P::kLongestBlock / 4);
    for (qsizetype at = std::min(room, text.size() - 1); at >= nearest; --at) {
        if (isLineBreak(text.at(at)))
            return at;
        if (at < room && isBreak(text.at(at)))
            return at + 1;
    }
    if (room < text.size() && text.at(room - 1).isHighSurrogate() && text.at(room).isLowSurrogate())
        return room - 1;
    return room;
}

// ---- The copy --------------------------------------------------------------------

class Copier
{
public:
    Copier(const QTextDocument &from, QTextDocument &into, int stopAt, int width, P::Stop stop)
        : m_from(from), m_cursor(&into), m_stopAt(stopAt), m_width(std::max(1, width)),
          m_atBlockEnd(stop == P::Stop::AtBlockEnd), m_room(m_width), m_basePixels(basePixelsOf(into.defaultFont()))
    {
        // Text that asks for no font is in the page's own, one of the few.
        Font own;
        own.pixels = m_basePixels;
        m_fonts.push_back(own);
    }

    P::Copied run()
    {
        // One edit: a cursor outside one lays out the block it wrote in after
        // each insertion, which made a long line cost its length squared.
        QTextCursor edit = m_cursor;
        edit.beginEditBlock();
        const QTextFrame *root = m_from.rootFrame();
        copyItems(root->begin(), root->end());
        edit.endEditBlock();
        return m_out;
    }

private:
    static qreal basePixelsOf(const QFont &font)
    {
        return font.pixelSize() > 0 ? font.pixelSize() : std::max<qreal>(1, font.pointSizeF()) * kPixelsPerPoint;
    }

    // ---- The height weighed so far

    // A line begins, its tallest content `natural` high.
    void beginLine(qreal natural)
    {
        m_lineReach = 0;
        m_lineNatural = natural;
        m_lineHeight = lineHeightOf(m_block, natural);
        m_height += m_lineHeight;
    }

    // Something `advance` wide and `natural` high goes on the line, or
    // begins the next one when the line has no room left for it.
    void place(qreal advance, qreal natural)
    {
        if (m_lineReach > 0 && m_lineReach + advance > m_lineWidth) {
            beginLine(natural);
        } else if (natural > m_lineNatural) {
            const qreal height = lineHeightOf(m_block, natural);
            m_height += height - m_lineHeight;
            m_lineNatural = natural;
            m_lineHeight = height;
        }
        m_lineReach += advance;
    }

    // Whether the page grew past the tallest: then it ends here.
    bool tooTall()
    {
        m_tooTall = m_tooTall || m_height > P::kTallestPage;
        if (m_tooTall) {
            m_stopped = true;
            m_out.cut = true;
        }
        return m_tooTall;
    }

    // Weighs `text` of `format` as it goes on the block; how much of it the
    // page has room for (all of it, or up to the line that passed the
    // tallest).
    qsizetype weigh(const QString &text, const QTextCharFormat &format)
    {
        const qreal pixels = pixelsOf(format, m_basePixels);
        const qreal natural = kLineOfFont * pixels;
        const qreal advance = advanceOf(format, pixels);
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (isLineBreak(c))
                beginLine(natural);
            else if (!c.isLowSurrogate())
                place(c == u'\t' ? std::max(advance, kTabStop) : advance, natural);
            if (tooTall())
                return at;
        }
        return text.size();
    }

    // Inserts `text` as far as the page has room for it; whether it all went.
    bool insertWeighed(const QString &text, const QTextCharFormat &format)
    {
        const qsizetype room = weigh(text, format);
        if (room > 0)
            m_cursor.insertText(room < text.size() ? text.left(room) : text, format);
        return room == text.size();
    }

    void copyItems(QTextFrame::iterator it, const QTextFrame::iterator &end)
    {
        for (; it != end && !m_stopped; ++it) {
            QTextFrame *frame = it.currentFrame();
            const int at = frame ? frame->firstPosition() : it.currentBlock().position();
            if (at >= m_stopAt && !m_endingBlock) {
                m_stopped = true;
                m_out.cut = true;
                return;
            }
            if (auto *table = qobject_cast<QTextTable *>(frame))
                copyTable(table);
            else if (frame) // a frame of its own (a float, a bordered block): its content in line
                copyItems(frame->begin(), frame->end());
            else
                copyBlock(it.currentBlock());
            // Past the stop, a row's next cell shows its first block only.
            if (m_endingBlock)
                m_stopped = true;
        }
    }

    // Begins a block of these formats. The empty block the cursor may stand
    // in keeps its character format: a cell's first block's is the cell's
    // own, the block after a table's is the table's end.
    void startBlock(const QTextBlockFormat &block, const QTextCharFormat &chars)
    {
        if (m_fresh) {
            m_cursor.setBlockFormat(block);
            if (m_atStart)
                m_cursor.setBlockCharFormat(chars);
            m_fresh = m_atStart = false;
        } else {
            m_cursor.insertBlock(block, chars);
        }
        m_block = block;
        m_blockChars = chars;
        m_length = 0;
        m_listIndent = 0;
        m_height += block.topMargin() + block.bottomMargin();
        m_lineWidth = lineWidthOf(block, m_room, 0);
        beginLine(kLineOfFont * pixelsOf(chars, m_basePixels));
    }

    // Goes on in a new block of the same formats, read as one with the block
    // before: no margin between them, no first-line indent, a list item's
    // text where it was.
    void continueBlock()
    {
        if (m_block.bottomMargin() > 0) {
            QTextBlockFormat ended = m_block;
            ended.setBottomMargin(0);
            m_cursor.setBlockFormat(ended);
        }
        QTextBlockFormat next = m_block;
        if (next.hasProperty(F::BlockTopMargin))
            next.setTopMargin(0);
        next.clearProperty(F::TextIndent);
        if (m_listIndent > 0)
            next.setIndent(std::min(P::kMaxIndent, next.indent() + m_listIndent));
        startBlock(next, m_blockChars);
    }

    // Text into the block the cursor stands in, going on in new blocks past
    // the longest (by TextWeight).
    void put(QString text, const QTextCharFormat &format)
    {
        qint64 weight = TextWeight::of(text);
        while (m_length + weight > P::kLongestBlock) {
            const qsizetype cut = cutIn(text, P::kLongestBlock - m_length);
            if (cut > 0 && !insertWeighed(text.left(cut), format))
                return;
            // Past the stop, the block shown ends here: at a space or a line break.
            if (m_endingBlock) {
                m_stopped = true;
                return;
            }
            // A line break the block's end stands for goes.
            text.remove(0, cut < text.size() && isLineBreak(text.at(cut)) ? cut + 1 : cut);
            weight = TextWeight::of(text);
            continueBlock();
        }
        if (!text.isEmpty() && insertWeighed(text, format))
            m_length += weight;
    }

    void copyBlock(const QTextBlock &block)
    {
        // Flattened tables leave no empty lines.
        if ((m_flat > 0 && isBlank(block)) || tooTall())
            return;
        const QTextCharFormat chars = charFormat(block.charFormatIndex(), block.charFormat());
        if (m_join && m_lineOpen && m_length < kLongestJoinedLine) {
            put(QStringLiteral(" "), chars);
        } else {
            startBlock(blockFormat(block), chars);
            if (QTextList *list = block.textList())
                addToList(list);
        }
        m_join = false;
        m_lineOpen = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat source = fragment.charFormat();
            // Past the stop a block goes on to its end, or to where a long
            // one's shown block ends.
            if (m_atBlockEnd && !m_endingBlock && fragment.position() + fragment.length() > m_stopAt) {
                m_endingBlock = true;
                m_out.cut = true;
            }
            if (m_stopped)
                return;
            // A block as long as a page is cut in it.
            if (!m_endingBlock && fragment.position() + fragment.length() > m_stopAt) {
                m_stopped = true;
                m_out.cut = true;
                QString text = fragment.text().left(std::max(0, m_stopAt - fragment.position()));
                if (!text.isEmpty() && text.back().isHighSurrogate())
                    text.chop(1);
                if (!source.isImageFormat())
                    put(text, charFormat(fragment.charFormatIndex(), source));
                return;
            }
            if (!source.isImageFormat()) {
                put(fragment.text(), charFormat(fragment.charFormatIndex(), source));
                continue;
            }
            // One picture a character, identical ones sharing a fragment.
            for (int i = 0; i < fragment.length(); ++i)
                copyPicture(fragment.charFormatIndex(), source);
        }
    }

    void copyPicture(int index, const QTextCharFormat &source)
    {
        if (m_out.pictures < P::kMaxPictures && !isUnloadable(source.stringProperty(F::ImageName))) {
            if (m_length >= P::kLongestBlock) {
                if (m_endingBlock) {
                    m_stopped = true;
                    return;
                }
                continueBlock();
            }
            const QTextImageFormat format = pictureFormat(index, source);
            if (!weighPicture(format))
                return;
            ++m_out.pictures;
            m_cursor.insertImage(format);
            ++m_length;
            return;
        }
        m_out.bounded = true;
        const QString alt = source.stringProperty(F::ImageAltText);
        if (!alt.isEmpty())
            put(alt, charFormat(index, source));
    }

    // Weighs a picture of `format` as it goes on the line: as tall as the
    // bound lets it be, or as its alt text when that is taller (the view
    // shows it when the picture does not come); whether the page has room.
    bool weighPicture(const QTextImageFormat &format)
    {
        const qreal width = format.hasProperty(F::ImageWidth) ? std::min<qreal>(format.width(), m_room) : m_room;
        qreal height = format.hasProperty(F::ImageHeight) ? format.height() : P::kMaxHeight;
        const qsizetype alt = format.stringProperty(F::ImageAltText).size();
        if (alt > 0) {
            const qreal pixels = pixelsOf(format, m_basePixels);
            const qreal lines = std::ceil(qreal(alt) * advanceOf(format, pixels) / m_lineWidth);
            height = std::max(height, lines * kLineOfFont * pixels);
        }
        place(std::max<qreal>(1, width), height);
        return !tooTall();
    }

    void addToList(QTextList *source)
    {
        QTextList *list = m_lists.value(source);
        if (list)
            list->add(m_cursor.block());
        else
            m_lists.insert(source, list = m_cursor.createList(boundedList(source->format(), m_width)));
        m_listIndent = list->format().indent();
        m_lineWidth = lineWidthOf(m_block, m_room, m_listIndent);
    }

    // Cells of `source`, each once, by row then column: a cell spanning
    // columns is stepped over at once, so a span of thousands costs one.
    // Where the copy is to end at a block's end, a stop in a cell ends the
    // row: its next cells show their first block (none past the tallest
    // page). Returns the row the copy stopped in at a block's end or for
    // the height, or -1.
    template <typename Work> int eachCell(QTextTable *source, const Work &work)
    {
        const bool ending = m_endingBlock;
        int stopRow = -1;
        for (int row = 0; row < source->rows() && !m_stopped; ++row) {
            for (int column = 0; column < source->columns() && (!m_stopped || stopRow == row);) {
                const QTextTableCell cell = source->cellAt(row, column);
                const int cellColumn = cell.column();
                if (cell.row() == row && cellColumn == column) {
                    m_stopped = false;
                    m_endingBlock = ending || stopRow >= 0;
                    work(cell);
                    if (stopRow < 0 && m_stopped && (m_atBlockEnd || m_tooTall))
                        stopRow = row;
                    m_stopped = m_stopped || stopRow >= 0;
                }
                column = std::max(column + 1, cellColumn + cell.columnSpan());
            }
        }
        m_endingBlock = ending;
        return stopRow;
    }

    void copyTable(QTextTable *source)
    {
        const int rows = source->rows();
        const int columns = source->columns();
        const int depth = m_keptTables + 1;
        const qint64 cost = (qint64(rows) * columns) << (2 * std::min(depth - 1, P::kMaxTableDepth));
        if (depth == 1)
            m_tableWeight = 0;
        const bool kept = m_flat == 0 && depth <= P::kMaxTableDepth && m_spent + cost <= P::kTableCellBudget
                          && qreal(columns) * P::kNarrowestColumn <= m_room;
        const QTextTableFormat format
            = kept ? boundedTable(source->format(), rows, columns, m_room, m_width) : QTextTableFormat();
        // A table nested in a kept one is laid out again each time the cell
        // that holds it is: the whole it is in weighs its own and theirs.
        const qint64 weight = kept ? ownWeight(*source, format, depth) : 0;
        if (!kept || m_tableWeight + weight > P::kTableWeightBudget || tooTall()) {
            if (!m_stopped)
                flattenTable(source);
            return;
        }
        m_spent += cost;
        m_tableWeight += weight;
        m_height += kAroundTable;
        if (format.height().type() == QTextLength::FixedLength)
            m_height += format.height().rawValue();
        QTextTable *table = m_cursor.insertTable(rows, columns, format);
        eachCell(source, [&](const QTextTableCell &cell) {
            const int rowSpan = std::min(cell.rowSpan(), rows - cell.row());
            const int columnSpan = std::min(cell.columnSpan(), columns - cell.column());
            if (rowSpan > 1 || columnSpan > 1)
                table->mergeCells(cell.row(), cell.column(), rowSpan, columnSpan);
        });
        // What a cell's frame takes of its share of the table's width.
        const qreal around = format.cellSpacing() + 2 * (format.border() + format.cellPadding());
        const qreal room = m_room;
        ++m_keptTables;
        const int stopRow = eachCell(source, [&](const QTextTableCell &cell) {
            QTextTableCell into = table->cellAt(cell.row(), cell.column());
            const QTextTableCellFormat bounded = boundedCell(cell.format(), m_width);
            into.setFormat(bounded);
            m_room = room * into.columnSpan() / columns - around
                     - (bounded.leftPadding() + bounded.rightPadding() + bounded.leftBorder() + bounded.rightBorder());
            m_cursor = into.firstCursorPosition();
            m_fresh = true;
            m_join = m_lineOpen = false;
            m_height += kAroundCell;
            copyItems(cell.begin(), cell.end());
        });
        --m_keptTables;
        // Ended at a row's end: the rows after it would show empty.
        if (stopRow >= 0 && stopRow + 1 < rows)
            table->removeRows(stopRow + 1, rows - stopRow - 1);
        m_room = room;
        m_cursor.setPosition(table->lastPosition() + 1);
        m_fresh = true;
        m_join = m_lineOpen = false;
    }

    // The table's cells as lines: a row's cells one after another on a line,
    // what they hold on lines of its own.
    void flattenTable(QTextTable *source)
    {
        m_out.bounded = true;
        ++m_flat;
        int row = -1;
        eachCell(source, [&](const QTextTableCell &cell) {
            m_join = cell.row() == row;
            if (!m_join)
                m_lineOpen = false;
            row = cell.row();
            // The parser fills a row out to the table's widest with empty cells.
            if (cell.firstPosition() < cell.lastPosition())
                copyItems(cell.begin(), cell.end());
        });
        --m_flat;
        m_join = m_lineOpen = false;
    }

    QTextBlockFormat blockFormat(const QTextBlock &block)
    {
        auto it = m_blockFormats.constFind(block.blockFormatIndex());
        if (it == m_blockFormats.cend())
            it = m_blockFormats.insert(block.blockFormatIndex(), boundedBlock(block.blockFormat(), m_width));
        return it.value();
    }

    QTextCharFormat charFormat(int index, const QTextCharFormat &source)
    {
        auto it = m_charFormats.constFind(index);
        if (it == m_charFormats.cend()) {
            QTextCharFormat format = boundedChars(source, m_width);
            keepFontsFew(format);
            it = m_charFormats.insert(index, format);
        }
        return it.value();
    }

    QTextImageFormat pictureFormat(int index, const QTextCharFormat &source)
    {
        auto it = m_pictureFormats.constFind(index);
        if (it == m_pictureFormats.cend()) {
            QTextImageFormat format = boundedPicture(source, m_width);
            keepFontsFew(format);
            it = m_pictureFormats.insert(index, format);
        }
        return it.value();
    }

    // ---- Fonts

    // A font the copy's text is in: what tells Qt's font engines apart, and
    // the properties that gave its size.
    struct Font
    {
        QVariant families;
        qreal pixels = 0;
        int weight = QFont::Normal;
        bool italic = false;
        QVariant sizeAdjustment, pointSize, pixelSize;

        bool sameAs(const Font &other) const
        {
            return families == other.families && sizeAdjustment == other.sizeAdjustment
                   && pointSize == other.pointSize && pixelSize == other.pixelSize && weight == other.weight
                   && italic == other.italic;
        }
        qreal distanceTo(const Font &other) const
        {
            return (families == other.families ? 0 : 1000) + std::abs(pixels - other.pixels)
                   + std::abs(weight - other.weight) / 100.0 + (italic == other.italic ? 0 : 4);
        }
    };

    // Weights go to a hundred's step (the font database tells no finer
    // apart); a font past the page's kMostFonts becomes the nearest kept.
    void keepFontsFew(QTextCharFormat &format)
    {
        if (format.hasProperty(F::FontWeight))
            format.setProperty(F::FontWeight,
                               std::clamp((format.intProperty(F::FontWeight) + 50) / 100 * 100, 100, 900));
        Font font;
        font.families = format.property(F::FontFamilies);
        font.pixels = pixelsOf(format, m_basePixels);
        font.weight = format.hasProperty(F::FontWeight) ? format.intProperty(F::FontWeight) : int(QFont::Normal);
        font.italic = format.fontItalic();
        font.sizeAdjustment = format.property(F::FontSizeAdjustment);
        font.pointSize = format.property(F::FontPointSize);
        font.pixelSize = format.property(F::FontPixelSize);
        const auto same = std::find_if(m_fonts.cbegin(), m_fonts.cend(), [&](const Font &f) { return f.sameAs(font); });
        if (same != m_fonts.cend())
            return;
        if (int(m_fonts.size()) < P::kMostFonts) {
            m_fonts.push_back(font);
            return;
        }
        const Font &near = *std::min_element(m_fonts.cbegin(), m_fonts.cend(), [&](const Font &a, const Font &b) {
            return a.distanceTo(font) < b.distanceTo(font);
        });
        const auto put = [&format](int property, const QVariant &value) {
            if (value.isValid())
                format.setProperty(property, value);
            else
                format.clearProperty(property);
        };
        put(F::FontFamilies, near.families);
        put(F::FontSizeAdjustment, near.sizeAdjustment);
        put(F::FontPointSize, near.pointSize);
        put(F::FontPixelSize, near.pixelSize);
        format.setProperty(F::FontWeight, near.weight);
        format.setProperty(F::FontItalic, near.italic);
    }

    const QTextDocument &m_from;
    QTextCursor m_cursor;
    const int m_stopAt;
    const int m_width;
    // The copy ends at the end of the block, cell or row the stop falls in.
    const bool m_atBlockEnd;
    // Past the stop: the block being copied is the last.
    bool m_endingBlock = false;
    P::Copied m_out;
    bool m_stopped = false;
    // The cursor stands in an empty block nothing was put in yet (the
    // document's, a cell's or the one after a table).
    bool m_fresh = true;
    bool m_atStart = true;
    // The block being written: its formats, its length, and its list's indent.
    QTextBlockFormat m_block;
    QTextCharFormat m_blockChars;
    qint64 m_length = 0;
    int m_listIndent = 0;
    // In a flattened row: the next cell's first line goes on the row's line,
    // when that has begun.
    bool m_join = false;
    bool m_lineOpen = false;
    int m_keptTables = 0;
    int m_flat = 0;
    qint64 m_spent = 0;
    // The weight of the outermost kept table being copied, its nested ones'
    // included.
    qint64 m_tableWeight = 0;
    // The width a table begun here may take.
    qreal m_room;
    // The page's own font size, in pixels.
    const qreal m_basePixels;
    // The height the copy could take so far, weighed high, its last line's
    // included; how far along that line it reaches, the height of its
    // tallest content and the height the line takes; the width lines of the
    // block have.
    qreal m_height = 0;
    qreal m_lineReach = 0;
    qreal m_lineNatural = 0;
    qreal m_lineHeight = 0;
    qreal m_lineWidth = 1;
    // The page grew past the tallest: nothing more is copied.
    bool m_tooTall = false;
    QHash<int, QTextBlockFormat> m_blockFormats;
    QHash<int, QTextCharFormat> m_charFormats;
    QHash<int, QTextImageFormat> m_pictureFormats;
    std::vector<Font> m_fonts;
    QHash<const QTextList *, QTextList *> m_lists;
};

} // namespace

PageBound::Copied PageBound::copy(const QTextDocument &parsed, QTextDocument &into, int stopAt, int width, Stop stop)
{
    // A page shown is never edited: nothing to undo.
    into.setUndoRedoEnabled(false);
    return Copier(parsed, into, stopAt, width, stop).run();
}

qint64 PageBound::weightOf(const QTextTable &table)
{
    int depth = 1;
    for (const QTextFrame *frame = table.parentFrame(); frame; frame = frame->parentFrame())
        depth += qobject_cast<const QTextTable *>(frame) ? 1 : 0;
    return weightAt(table, depth);
}

bool PageBound::keeps(const QTextDocument &document, const QTextFormat &format, int width, QString *why)
{
    const auto fails = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    Kind kind;
    if (!kindOf(format, &kind))
        return fails(QStringLiteral("a format of type %1, object %2").arg(format.type()).arg(format.objectType()));
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const auto property = [&] { return QStringLiteral("property 0x%1").arg(it.key(), 0, 16); };
        if (it.key() == F::ObjectIndex) {
            if (!document.object(it.value().toInt()))
                return fails(property() + QStringLiteral(" names no object of the document"));
            continue;
        }
        if (it.key() == F::ObjectType) {
            if (it.value() != QVariant(kind.objectType))
                return fails(property() + QStringLiteral(" is %1").arg(it.value().toInt()));
            continue;
        }
        const Rule *rule = kind.ruleFor(it.key());
        if (!rule)
            return fails(property() + QStringLiteral(" is not one the bound knows"));
        const QVariant kept = keptValue(*rule, format, width);
        if (!kept.isValid() || kept.metaType() != it.value().metaType() || kept != it.value())
            return fails(property()
                         + QStringLiteral(" is %1, kept as %2")
                               .arg(it.value().toString(), kept.isValid() ? kept.toString() : QString()));
    }
    return true;
}

} // namespace ui
