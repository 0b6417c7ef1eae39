/*
 * Turns lists of values into a painted line chart and lets touches pick single points. Setters
 * store their value and call changed(), which drops both the computed plot rectangle and the
 * painted image; the next paint or position query works the layout out again through
 * ensureLayout(). Painting has two layers: the chart goes into a cached image, and the selection
 * is drawn over it straight onto the widget, so selecting a point leaves the cache alone. Painting
 * and hit testing share xAt() and yAt(), which keeps the touched spot and the drawn spot the same.
 * Those two read the plot rectangle directly, so ensureLayout() must have run before them.
 */
#include "LineGraphView.h"

#include "Screen.h"

#include <QDate>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

// Room at the top for a caption or legend (the chart screens lay theirs over
// the graph's top 35 points) and for a selected top point's label.
constexpr qreal kTopInset = 40;
constexpr qreal kRightInset = 14;
// Used above and below the x labels, and also as the least space between two neighbouring labels
// when they are thinned out.
constexpr qreal kXLabelGap = 6;
// The first and last positions sit this far inside the plot, so their marks
// and labels are never cut by its edges.
constexpr qreal kInnerPad = 10;
constexpr qreal kMarkRadius = 3.5;
constexpr qreal kSelectedMarkRadius = 6;
// Marks are left out where points lie closer than this (a year of days).
constexpr qreal kMinMarkSpacing = 9;
constexpr qreal kBubblePad = 8;
constexpr qreal kBubbleGap = 10;
constexpr qreal kLegendFontSize = 12;
constexpr qreal kLegendSample = 16;
const QColor kLegendBox(0xee, 0xee, 0xee);
const QColor kLegendText(0x33, 0x33, 0x33);
const QColor kNoDataText(0x99, 0x99, 0x99);

// Counts the multiples of `step` from bottom to top, both ends included. For 59 to 68 in steps of
// 2 that is 34 - 30 + 1 = 5: 60, 62, 64, 66 and 68.
qreal tickCount(qreal bottom, qreal top, qreal step)
{
    // Division can land just beside a whole number: 0.3 / 0.1 comes out slightly below 3, and
    // without the slack floor() would lose the top label.
    const qreal slack = 1e-6;
    return std::floor(top / step + slack) - std::ceil(bottom / step - slack) + 1;
}

// Of the steps 1, 2 and 5 times a power of ten, the one giving the number of
// labels nearest to `count` (the denser one on a tie).
qreal niceStep(qreal bottom, qreal top, int count)
{
    // Needs top above bottom and a count of at least 1, or the logarithm has no usable result;
    // yAxisTicks() checks both first. For 0 to 10 and a count of 5 the ideal step is 2, so the
    // magnitude is 1.
    const qreal magnitude = std::pow(10.0, std::floor(std::log10((top - bottom) / count)));
    qreal best = 0;
    qreal bestMiss = 0;
    // Candidates run upwards from a tenth of the magnitude to fifty times it. For 0 to 10 and a
    // count of 5, step 1 gives 11 labels, step 2 gives 6 and step 5 gives 3, so 2 wins with a miss
    // of 1.
    for (qreal scale : {0.1, 1.0, 10.0}) {
        for (qreal factor : {1.0, 2.0, 5.0}) {
            const qreal step = magnitude * scale * factor;
            const qreal miss = std::abs(tickCount(bottom, top, step) - count);
            // The strict comparison is what keeps the smaller step on a tie, since smaller steps
            // are tried first. A best of 0 means nothing has been tried yet.
            if (best == 0 || miss < bestMiss) {
                best = step;
                bestMiss = miss;
            }
        }
    }
    return best;
}

// Round values read without decimals ("1499", not "1499.0") beside "1499.5".
QString formatTick(qreal value, int decimals, const QString &suffix)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    QString number = QString::fromLatin1(text);
    // Zeros are stripped only behind a decimal point, so "10" stays "10" while "62.0" becomes
    // "62".
    if (number.contains('.')) {
        while (number.endsWith('0'))
            number.chop(1);
        if (number.endsWith('.'))
            number.chop(1);
    }
    return number + suffix;
}

// The number of slots along the x axis is set by the longest list, labels included. With 7 labels
// and a series of 5 values, the values take the first 5 of 7 slots rather than stretching over the
// whole width.
int positionCount(const QList<LineGraphSeries> &series, const QStringList &labels)
{
    qsizetype count = labels.size();
    for (const LineGraphSeries &one : series)
        count = std::max(count, one.values.size());
    return int(count);
}

} // namespace

// Defined out of line, which gives the class's virtual table a single home in this source file.
LineGraphViewDelegate::~LineGraphViewDelegate() = default;

LineGraphView::LineGraphView(QWidget *parent) : View(parent)
{
    // Dragging across the chart moves the selection; a scroll view around
    // it does not take the drag over.
    setProperty("ui_claimsDrags", true);
}

LineGraphView::LineGraphView(const QRectF &frame, QWidget *parent) : LineGraphView(parent)
{
    setFrame(frame);
}

LineGraphView::~LineGraphView() = default;

LineGraphRange LineGraphView::yRangeForSeries(const QList<QList<qreal>> &series, bool floorAtZero)
{
    bool any = false;
    float low = 0;
    float high = 0;
    for (const QList<qreal> &values : series) {
        for (qreal value : values) {
            if (!std::isfinite(value))
                continue;
            // Narrowed before comparing, so two values that differ only beyond single precision
            // count as equal below and get the range of 1 on each side.
            const float v = float(value);
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    // Also the case with no finite value at all: low and high are both still 0, giving -1 to 1.
    // Without this branch the range would have no height.
    if (low == high)
        return {low - 1.0f, high + 1.0f};
    // Values from 60 to 67 have a margin of 1, giving 59 to 68.
    const float margin = (high - low) / 7.0f;
    float bottom = low - margin;
    if (floorAtZero && bottom < 0)
        bottom = 0;
    return {bottom, high + margin};
}

QList<LineGraphTick> LineGraphView::yAxisTicks(LineGraphRange range, const QString &suffix, int count)
{
    const qreal span = qreal(range.top) - qreal(range.bottom);
    // Written as a negated comparison so that a NaN span is refused too. An empty, inverted or
    // infinite range gets no labels.
    if (!(span > 0) || !std::isfinite(span) || count < 1)
        return {};
    const qreal step = niceStep(range.bottom, range.top, count);
    // A step of 0.5 has a logarithm of about -0.3, whose floor of -1 means one decimal; steps of 1
    // and more need none. The tiny addition keeps an exact power such as 0.1 from slipping to the
    // next lower whole number.
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    const qreal slack = step * 1e-6;
    QList<LineGraphTick> ticks;
    // Each value is a whole multiple of the step, not a running sum, so rounding errors don't
    // build up along the axis. The slack lets in a label that sits right on either end.
    for (qreal k = std::ceil((range.bottom - slack) / step); k * step <= range.top + slack; ++k) {
        // Rounding up a small negative number gives negative zero, which would be printed as "-0".
        const qreal value = std::abs(k) < 0.5 ? 0 : k * step;
        ticks.append({value, formatTick(value, decimals, suffix)});
    }
    return ticks;
}

QString LineGraphView::xAxisLabelForDate(const QDate &date)
{
    return QString::asprintf("%02d.%02d", date.month(), date.day());
}

void LineGraphView::setXAxisLabelColor(const QColor &color)
{
    m_xLabelColor = color;
    changed();
}

void LineGraphView::setXAxisLabelFont(const Font &font)
{
    m_xLabelFont = font;
    changed();
}

void LineGraphView::setYAxisLabelColor(const QColor &color)
{
    m_yLabelColor = color;
    changed();
}

void LineGraphView::setYAxisLabelFont(const Font &font)
{
    m_yLabelFont = font;
    changed();
}

void LineGraphView::setYAxisLabelMargin(qreal margin)
{
    m_yLabelMargin = margin;
    changed();
}

void LineGraphView::setGridLineColor(const QColor &color)
{
    m_gridColor = color;
    changed();
}

// An inverted or empty range is accepted: it gets no y labels, and yAt() places every value at
// half height.
void LineGraphView::setYRange(LineGraphRange range)
{
    Q_ASSERT(std::isfinite(range.bottom) && std::isfinite(range.top));
    m_range = range;
    changed();
}

void LineGraphView::setYAxisSuffix(const QString &suffix)
{
    m_suffix = suffix;
    changed();
}

void LineGraphView::setXAxisLabels(const QStringList &labels)
{
    m_xLabels = labels;
    changed();
}

// Appending leaves the indices of earlier series unchanged, so an existing selection still points
// at the same value. A series longer than the others moves all points closer together.
void LineGraphView::addSeries(const LineGraphSeries &series)
{
    m_series.append(series);
    changed();
}

void LineGraphView::removeAllSeries()
{
    // The selection has to go together with the series, because paintSelection() indexes the list
    // with it unchecked.
    m_series.clear();
    m_selected.reset();
    changed();
}

// A series that was added without values does not count. While this is false the whole plot, grid
// and x labels included, gives way to the no-data content, and presses are ignored.
bool LineGraphView::hasData() const
{
    return std::any_of(m_series.begin(), m_series.end(), [](const LineGraphSeries &s) { return !s.values.isEmpty(); });
}

void LineGraphView::setCaption(const QString &caption)
{
    m_caption = caption;
    changed();
}

void LineGraphView::setCaptionFont(const Font &font)
{
    m_captionFont = font;
    changed();
}

void LineGraphView::setCaptionColor(const QColor &color)
{
    m_captionColor = color;
    changed();
}

void LineGraphView::setShowsLegend(bool shows)
{
    m_showsLegend = shows;
    changed();
}

void LineGraphView::setNoDataText(const QString &text)
{
    m_noDataText = text;
    changed();
}

void LineGraphView::setNoDataImage(const Image &image)
{
    m_noDataImage = image;
    changed();
}

void LineGraphView::selectPoint(int series, int index)
{
    const bool valid = series >= 0 && series < m_series.size() && index >= 0 && index < m_series[series].values.size();
    // A bad index stops a debug build here; in a release build the call does nothing and the old
    // selection stays.
    Q_ASSERT(valid);
    if (!valid)
        return;
    m_selected = qMakePair(series, index);
    // Only a repaint is requested, not changed(): the selection is no part of the cached image.
    update();
}

void LineGraphView::deselect()
{
    m_selected.reset();
    update();
}

QRectF LineGraphView::plotRect() const
{
    ensureLayout();
    return m_plot;
}

QPointF LineGraphView::pointPosition(int series, int index) const
{
    ensureLayout();
    const bool valid = series >= 0 && series < m_series.size() && index >= 0 && index < m_series[series].values.size();
    // An index outside the data takes the bottom of the range as its value, so the list is never
    // read out of bounds.
    return QPointF(xAt(index), yAt(valid ? m_series[series].values[index] : m_range.bottom));
}

// Slots are spread evenly between the two inner pads. With a plot 320 wide and 5 positions, 300
// remain and index 2 lies 150 from the left pad. A single position is centred, which also avoids
// dividing by zero.
qreal LineGraphView::xAt(int index) const
{
    const int count = positionCount(m_series, m_xLabels);
    const qreal left = m_plot.left() + kInnerPad;
    const qreal width = std::max<qreal>(m_plot.width() - 2 * kInnerPad, 0);
    return count > 1 ? left + width * index / (count - 1) : left + width / 2;
}

qreal LineGraphView::yAt(qreal value) const
{
    const qreal span = qreal(m_range.top) - qreal(m_range.bottom);
    const qreal t = span > 0 ? (value - m_range.bottom) / span : 0.5;
    return m_plot.bottom() - m_plot.height() * t;
}

std::optional<QPair<int, int>> LineGraphView::pointNear(const QPointF &position, qreal radius) const
{
    std::optional<QPair<int, int>> best;
    // Distances are compared squared, which gives the same order without square roots.
    qreal bestDistance = radius * radius;
    // The series drawn on top is searched first and keeps a tie.
    for (int s = int(m_series.size()) - 1; s >= 0; --s) {
        for (int i = 0; i < m_series[s].values.size(); ++i) {
            const QPointF d = pointPosition(s, i) - position;
            const qreal distance = d.x() * d.x() + d.y() * d.y();
            // The first hit may lie exactly on the radius; after that only a strictly closer point
            // replaces it. Within one series a tie therefore stays with the lower index.
            if (distance < bestDistance || (!best && distance <= bestDistance)) {
                bestDistance = distance;
                best = qMakePair(s, i);
            }
        }
    }
    return best;
}

Image LineGraphView::snapshot()
{
    const qreal scale = Screen::mainScreen()->scale();
    const QSizeF size = bounds().size();
    // A view of 300 by 200 points at scale 2 needs 600 by 400 pixels. The pixel ratio set next
    // lets the painting code go on working in points while filling them all.
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // Goes through paintEvent(), so a current selection and its bubble appear in the picture as
    // well.
    render(&image);
    image.setDevicePixelRatio(1);
    return Image(image, scale);
}

void LineGraphView::changed()
{
    m_layoutValid = false;
    // An empty image no longer matches the size paintEvent() expects, and that mismatch triggers
    // the repainting of the chart.
    m_cache = QImage();
    update();
}

void LineGraphView::ensureLayout() const
{
    if (m_layoutValid)
        return;
    // The labels come first because the widest one decides where the plot begins. With a margin of
    // 6 and a widest label of 20, the plot starts at 32; in a view 320 wide it is then 320 - 32 -
    // 14 = 274 wide.
    m_ticks = yAxisTicks(m_range, m_suffix);
    qreal labelWidth = 0;
    for (const LineGraphTick &tick : m_ticks)
        labelWidth = std::max(labelWidth, m_yLabelFont.widthOfText(tick.text));
    const qreal left = m_yLabelMargin * 2 + std::ceil(labelWidth);
    const qreal bottom = m_xLabelFont.lineHeight() + kXLabelGap * 2;
    m_plot = QRectF(left, kTopInset, bounds().width() - left - kRightInset, bounds().height() - kTopInset - bottom);
    // In a view too small for its insets the size would turn negative; at 0 the position
    // arithmetic still holds.
    if (m_plot.width() < 0)
        m_plot.setWidth(0);
    if (m_plot.height() < 0)
        m_plot.setHeight(0);
    m_layoutValid = true;
}

void LineGraphView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The plot rectangle depends on the bounds, so a new size invalidates it. The selection is
    // held as indices and survives.
    changed();
}

void LineGraphView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    // The chart is painted once into an image at the target's pixel density;
    // a moving selection only repaints its overlay.
    const qreal dpr = std::max<qreal>(1, std::abs(painter.deviceTransform().m11()));
    const QSize pixels = (bounds().size() * dpr).toSize();
    // Catches a dropped cache, a new size and a target of another density, such as a snapshot or a
    // window moved to another screen.
    if (m_cache.size() != pixels || m_cache.devicePixelRatio() != dpr) {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(dpr);
        m_cache.fill(Qt::transparent);
        // This painter lives only inside the block, so it has finished with the image before the
        // image is drawn below.
        QPainter cache(&m_cache);
        paintChart(cache);
    }
    painter.drawImage(QPointF(0, 0), m_cache);
    paintSelection(painter);
}

void LineGraphView::paintChart(QPainter &painter) const
{
    ensureLayout();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!hasData()) {
        paintNoData(painter);
        return;
    }
    paintGrid(painter);
    paintXLabels(painter);
    // Every fill goes under every line, and every line under every mark, so
    // a series lying lower is never veiled by another's fill.
    QList<QPolygonF> lines;
    for (int s = 0; s < m_series.size(); ++s)
        lines.append(seriesLine(s));
    for (int s = 0; s < m_series.size(); ++s)
        paintFill(painter, m_series[s], lines[s]);
    for (int s = 0; s < m_series.size(); ++s)
        paintLine(painter, m_series[s], lines[s]);
    for (int s = 0; s < m_series.size(); ++s)
        paintMarks(painter, m_series[s], lines[s]);
    paintCaptionAndLegend(painter);
}

void LineGraphView::paintGrid(QPainter &painter) const
{
    painter.setFont(m_yLabelFont.qfont());
    const qreal textHeight = m_yLabelFont.lineHeight();
    for (const LineGraphTick &tick : m_ticks) {
        const qreal y = yAt(tick.value);
        painter.setPen(QPen(m_gridColor, 1));
        painter.drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
        painter.setPen(m_yLabelColor);
        // The box is exactly as wide as the widest label and ends one margin short of the plot.
        const QRectF box(m_yLabelMargin, y - textHeight / 2, m_plot.left() - 2 * m_yLabelMargin, textHeight);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, tick.text);
    }
    // The axis itself, a shade darker than the grid.
    painter.setPen(QPen(m_gridColor.darker(115), 1));
    painter.drawLine(m_plot.bottomLeft(), m_plot.bottomRight());
}

void LineGraphView::paintXLabels(QPainter &painter) const
{
    const int count = int(m_xLabels.size());
    if (count == 0)
        return;
    qreal widest = 0;
    for (const QString &label : m_xLabels)
        widest = std::max(widest, m_xLabelFont.widthOfText(label));
    const int total = positionCount(m_series, m_xLabels);
    const qreal spacing = total > 1 ? (m_plot.width() - 2 * kInnerPad) / (total - 1) : m_plot.width();
    // With 30 positions in a plot 310 wide, the spacing is 290 / 29 = 10; labels 24 wide plus the
    // gap need 30, so every third is drawn. Without any spacing the stride equals the count and
    // only the first label appears.
    const int stride = spacing > 0 ? std::max(1, int(std::ceil((widest + kXLabelGap) / spacing))) : count;
    painter.setFont(m_xLabelFont.qfont());
    const qreal top = m_plot.bottom() + kXLabelGap;
    const qreal height = m_xLabelFont.lineHeight();
    for (int i = 0; i < count; i += stride) {
        const qreal x = xAt(i);
        painter.setPen(QPen(m_gridColor, 1));
        // Vertical grid lines stand only at drawn labels, so they thin out together with them.
        painter.drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
        painter.setPen(m_xLabelColor);
        painter.drawText(QRectF(x - widest, top, widest * 2, height), Qt::AlignHCenter | Qt::AlignTop, m_xLabels[i]);
    }
}

QPolygonF LineGraphView::seriesLine(int index) const
{
    const QList<qreal> &values = m_series[index].values;
    QPolygonF line;
    line.reserve(values.size() + 2);
    for (int i = 0; i < values.size(); ++i)
        line.append(QPointF(xAt(i), yAt(values[i])));
    return line;
}

// Takes the line by value, because the two bottom corners that close the area must not end up in
// the line stroked later.
void LineGraphView::paintFill(QPainter &painter, const LineGraphSeries &series, QPolygonF line) const
{
    if (line.size() < 2 || series.fillColor.alpha() == 0)
        return;
    line.append(QPointF(line.last().x(), m_plot.bottom()));
    line.append(QPointF(line.first().x(), m_plot.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(series.fillColor);
    painter.drawPolygon(line);
}

void LineGraphView::paintLine(QPainter &painter, const LineGraphSeries &series, const QPolygonF &line) const
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(series.lineColor, series.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
}

void LineGraphView::paintMarks(QPainter &painter, const LineGraphSeries &series, const QPolygonF &line) const
{
    // Slots are evenly spaced, so the first two points speak for all. A lone point passes the test
    // on purpose: a polyline of one point draws nothing, and the mark is all that shows it. Over
    // 290 points of width, 31 positions (9.7 apart) get marks and 35 (8.5 apart) don't.
    const qreal spacing = line.size() > 1 ? line[1].x() - line[0].x() : kMinMarkSpacing;
    if (spacing < kMinMarkSpacing)
        return;
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(series.pointColor);
    for (const QPointF &point : line)
        painter.drawEllipse(point, kMarkRadius, kMarkRadius);
}

void LineGraphView::paintCaptionAndLegend(QPainter &painter) const
{
    if (!m_caption.isEmpty()) {
        painter.setFont(m_captionFont.qfont());
        painter.setPen(m_captionColor);
        painter.drawText(QRectF(0, 8, bounds().width(), m_captionFont.lineHeight()), Qt::AlignCenter, m_caption);
    }
    if (!m_showsLegend)
        return;
    const Font font = Font::systemFontOfSize(kLegendFontSize);
    qreal width = 0;
    for (const LineGraphSeries &series : m_series)
        if (!series.title.isEmpty())
            width += font.widthOfText(series.title) + kLegendSample + 20;
    if (width == 0)
        return;
    // The right edge lines up with the plot's, and the box ends at 30, above the plot's top at 40.
    const QRectF box(bounds().width() - kRightInset - width - 8, 6, width + 8, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLegendBox);
    painter.drawRoundedRect(box, 5, 5);
    painter.setFont(font.qfont());
    qreal x = box.left() + 10;
    for (const LineGraphSeries &series : m_series) {
        if (series.title.isEmpty())
            continue;
        const qreal textWidth = font.widthOfText(series.title);
        painter.setPen(kLegendText);
        painter.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter, series.title);
        x += textWidth + 4;
        painter.setPen(QPen(series.lineColor, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x, box.center().y()), QPointF(x + kLegendSample, box.center().y()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(series.pointColor);
        painter.drawEllipse(QPointF(x + kLegendSample / 2, box.center().y()), 4, 4);
        x += kLegendSample + 16;
    }
}

void LineGraphView::paintNoData(QPainter &painter) const
{
    const QSizeF image = m_noDataImage.isNull() ? QSizeF() : m_noDataImage.size();
    const Font font = Font::systemFontOfSize(14);
    const qreal textHeight = m_noDataText.isEmpty() ? 0 : font.lineHeight();
    // The gap only counts when there is both an image and a text. In a view 200 high, an image of
    // 80 and a text of 20 start at (200 - 80 - 15 - 20) / 2 = 42.5.
    const qreal gap = image.isEmpty() || textHeight == 0 ? 0 : 15;
    qreal y = (bounds().height() - image.height() - gap - textHeight) / 2;
    if (!image.isEmpty()) {
        m_noDataImage.drawInRect(painter, QRectF(QPointF((bounds().width() - image.width()) / 2, y), image));
        y += image.height() + gap;
    }
    if (textHeight == 0)
        return;
    painter.setFont(font.qfont());
    painter.setPen(kNoDataText);
    painter.drawText(QRectF(0, y, bounds().width(), textHeight), Qt::AlignCenter, m_noDataText);
}

void LineGraphView::paintSelection(QPainter &painter) const
{
    if (!m_selected || !hasData())
        return;
    const auto [s, i] = *m_selected;
    const LineGraphSeries &series = m_series[s];
    const QPointF point = pointPosition(s, i);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor guide = series.lineColor;
    guide.setAlphaF(0.45f);
    painter.setPen(QPen(guide, 1, Qt::DashLine));
    painter.drawLine(QPointF(point.x(), m_plot.top()), QPointF(point.x(), m_plot.bottom()));
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(series.pointColor);
    painter.drawEllipse(point, kSelectedMarkRadius, kSelectedMarkRadius);
    // value() returns an empty string past the end of the list, so a point without a label gets
    // the guide line and the large mark but no bubble.
    const QString text = series.pointLabels.value(i);
    if (text.isEmpty())
        return;
    const Font &font = series.pointLabelFont;
    const QSizeF size(font.widthOfText(text) + 2 * kBubblePad, font.lineHeight() + kBubblePad);
    qreal top = point.y() - kBubbleGap - size.height();
    // Too little room above puts the bubble below the point. At y = 30 a bubble 24 high would
    // start at -4, so it starts at 40 instead.
    if (top < 2)
        top = point.y() + kBubbleGap;
    const qreal left
        = std::clamp(point.x() - size.width() / 2, 2.0, std::max(2.0, bounds().width() - size.width() - 2));
    const QRectF bubble(QPointF(left, top), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(series.lineColor);
    painter.drawRoundedRect(bubble, 5, 5);
    // The tip sits on the edge facing the point and is placed by the point's own x, so it still
    // points there when the bubble was pushed sideways.
    const qreal tipY = top < point.y() ? bubble.bottom() : bubble.top();
    const qreal tipDir = top < point.y() ? 5 : -5;
    painter.drawPolygon(
        QPolygonF{QPointF(point.x() - 5, tipY), QPointF(point.x() + 5, tipY), QPointF(point.x(), tipY + tipDir)});
    painter.setFont(font.qfont());
    painter.setPen(Qt::white);
    painter.drawText(bubble, Qt::AlignCenter, text);
}

// Shared by presses (`tap` true) and drags. A drag over empty space keeps the selection; a tap
// there clears it, and tells the delegate only if something was selected.
void LineGraphView::pick(const QPointF &position, bool tap)
{
    const auto hit = pointNear(position);
    if (!hit) {
        if (!tap || !m_selected)
            return;
        deselect();
        if (auto *d = delegate())
            d->lineGraphViewDidDeselect(this);
        return;
    }
    // A drag sends many moves over the same point, and they are reported once. Tapping the
    // selected point again is reported again.
    if (hit == m_selected && !tap)
        return;
    // Stored before the delegate is called, so selectedPoint() already returns the new point
    // there.
    m_selected = hit;
    update();
    if (auto *d = delegate())
        d->lineGraphViewDidSelectPointAtIndex(this, hit->first, hit->second);
}

void LineGraphView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !hasData()) {
        // Ignoring the event lets Qt pass it on to the parent widget.
        event->ignore();
        return;
    }
    // Moves count only after a press accepted here, until a button is released.
    m_tracking = true;
    pick(event->position(), true);
}

void LineGraphView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracking)
        pick(event->position(), false);
}

void LineGraphView::mouseReleaseEvent(QMouseEvent *)
{
    m_tracking = false;
}

} // namespace ui
