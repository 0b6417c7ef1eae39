// A line chart painted with QPainter: one or more series over positions 1 to
// n spread evenly across the width, a y range with suffixed labels and grid
// lines, "MM.dd"-style x labels, an optional caption and legend, points that
// show their label when tapped, a no-data text, and a snapshot for sharing.
#pragma once

#include "DelegatePointer.h"
#include "Font.h"
#include "Image.h"
#include "View.h"

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QStringList>

#include <optional>

class QDate;

namespace ui {

class LineGraphView;

class LineGraphViewDelegate
{
public:
    virtual ~LineGraphViewDelegate();
    // A tap (or a drag) landed on point `index` (from 0) of series `series`
    // (in the order the series were added).
    virtual void lineGraphViewDidSelectPointAtIndex(LineGraphView *, int /*series*/, int /*index*/) { }
    // A tap away from every point cleared the selection.
    virtual void lineGraphViewDidDeselect(LineGraphView *) { }
};

// One plotted series: values[i] is drawn at position i + 1.
struct LineGraphSeries
{
    QList<qreal> values;
    // Shown over point i when it is selected; a missing entry shows none.
    QStringList pointLabels;
    // Named in the legend; series without a title are left out of it.
    QString title;
    QColor lineColor = QColor(255, 82, 123);
    // Painted between the line and the bottom of the plot; transparent for none.
    QColor fillColor = Qt::transparent;
    QColor pointColor = QColor(255, 82, 123);
    qreal lineWidth = 2;
    Font pointLabelFont = Font::systemFontOfSize(14);
};

// The bottom and top of a y range.
struct LineGraphRange
{
    float bottom = 0;
    float top = 0;
    bool operator==(const LineGraphRange &o) const { return bottom == o.bottom && top == o.top; }
};

// A y-axis label: the value it stands at and its text.
struct LineGraphTick
{
    qreal value = 0;
    QString text;
    bool operator==(const LineGraphTick &o) const { return value == o.value && text == o.text; }
};

class LineGraphView : public View
{
    Q_OBJECT
public:
    explicit LineGraphView(QWidget *parent = nullptr);
    explicit LineGraphView(const QRectF &frame, QWidget *parent = nullptr);
    ~LineGraphView() override;

    // The range enclosing every value of every series, zeros included, widened
    // by a seventh of its span on each side (by 1 when all values are equal or
    // there is a single one). With `floorAtZero` a widened bottom below 0 is
    // raised to 0 (never the ±1 case). Single-precision, as the chart plots.
    static LineGraphRange yRangeForSeries(const QList<QList<qreal>> &series, bool floorAtZero = false);
    // Labels at round steps (1, 2 or 5 times a power of ten) inside the range,
    // about `count` of them, each written with the suffix ("62kg", "1499.5大卡").
    static QList<LineGraphTick> yAxisTicks(LineGraphRange range, const QString &suffix, int count = 5);
    // A day as an x label: "03.02" for 2 March.
    static QString xAxisLabelForDate(const QDate &date);

    LineGraphViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LineGraphViewDelegate *delegate) { m_delegate.set(delegate); }

    // Theme.
    QColor xAxisLabelColor() const { return m_xLabelColor; }
    void setXAxisLabelColor(const QColor &color);
    Font xAxisLabelFont() const { return m_xLabelFont; }
    void setXAxisLabelFont(const Font &font);
    QColor yAxisLabelColor() const { return m_yLabelColor; }
    void setYAxisLabelColor(const QColor &color);
    Font yAxisLabelFont() const { return m_yLabelFont; }
    void setYAxisLabelFont(const Font &font);
    // Space on each side of the y labels, in points.
    qreal yAxisLabelMargin() const { return m_yLabelMargin; }
    void setYAxisLabelMargin(qreal margin);
    QColor gridLineColor() const { return m_gridColor; }
    void setGridLineColor(const QColor &color);

    // Values are drawn linearly between bottom and top.
    LineGraphRange yRange() const { return m_range; }
    void setYRange(LineGraphRange range);
    QString yAxisSuffix() const { return m_suffix; }
    void setYAxisSuffix(const QString &suffix);
    // The label of position i + 1 at index i; crowded labels are thinned out
    // evenly when drawn.
    QStringList xAxisLabels() const { return m_xLabels; }
    void setXAxisLabels(const QStringList &labels);

    // Series are drawn in the order added, the last on top.
    void addSeries(const LineGraphSeries &series);
    void removeAllSeries();
    const QList<LineGraphSeries> &series() const { return m_series; }
    bool hasData() const;

    // A centred heading over the plot.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setCaptionFont(const Font &font);
    void setCaptionColor(const QColor &color);
    // A box at the top right naming the titled series with their colours.
    bool showsLegend() const { return m_showsLegend; }
    void setShowsLegend(bool shows);

    // Shown instead of the plot when no series holds a point.
    QString noDataText() const { return m_noDataText; }
    void setNoDataText(const QString &text);
    void setNoDataImage(const Image &image);

    // The selected point (series, index), if any; setting it reports nothing.
    std::optional<QPair<int, int>> selectedPoint() const { return m_selected; }
    void selectPoint(int series, int index);
    void deselect();

    // Where point `index` of series `series` is drawn, in the view's points.
    QPointF pointPosition(int series, int index) const;
    // The point nearest to `position` within `radius` points (ties go to the
    // series drawn on top); none when nothing is that close.
    std::optional<QPair<int, int>> pointNear(const QPointF &position, qreal radius = 22) const;
    // The rectangle the values are plotted in.
    QRectF plotRect() const;

    // What the view shows, at the screen's scale, its size in points.
    Image snapshot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changed();
    void ensureLayout() const;
    void paintChart(QPainter &painter) const;
    void paintGrid(QPainter &painter) const;
    void paintXLabels(QPainter &painter) const;
    QPolygonF seriesLine(int index) const;
    void paintFill(QPainter &painter, const LineGraphSeries &series, QPolygonF line) const;
    void paintLine(QPainter &painter, const LineGraphSeries &series, const QPolygonF &line) const;
    void paintMarks(QPainter &painter, const LineGraphSeries &series, const QPolygonF &line) const;
    void paintCaptionAndLegend(QPainter &painter) const;
    void paintNoData(QPainter &painter) const;
    void paintSelection(QPainter &painter) const;
    void pick(const QPointF &position, bool tap);
    qreal xAt(int index) const;
    qreal yAt(qreal value) const;

    DelegatePointer<LineGraphViewDelegate> m_delegate;
    QColor m_xLabelColor = QColor(0x66, 0x66, 0x66);
    Font m_xLabelFont = Font::systemFontOfSize(8);
    QColor m_yLabelColor = QColor(0x66, 0x66, 0x66);
    Font m_yLabelFont = Font::systemFontOfSize(8);
    qreal m_yLabelMargin = 6;
    QColor m_gridColor = QColor(0xee, 0xee, 0xee);
    LineGraphRange m_range{0, 1};
    QString m_suffix;
    QStringList m_xLabels;
    QList<LineGraphSeries> m_series;
    QString m_caption;
    Font m_captionFont = Font::systemFontOfSize(14);
    QColor m_captionColor = QColor(0x33, 0x33, 0x33);
    bool m_showsLegend = false;
    QString m_noDataText;
    Image m_noDataImage;
    std::optional<QPair<int, int>> m_selected;
    bool m_tracking = false;

    // Layout and the painted chart without the selection, rebuilt after a change.
    mutable bool m_layoutValid = false;
    mutable QRectF m_plot;
    mutable QList<LineGraphTick> m_ticks;
    mutable QImage m_cache;
};

} // namespace ui
