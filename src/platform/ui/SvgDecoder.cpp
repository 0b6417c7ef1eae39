#include "SvgDecoder.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// Elements the renderer would read from outside (a file, a data address
// decoded past every picture bound) or that are no drawing at all.
bool isDropped(QStringView name)
{
    return name == u"image" || name == u"script" || name == u"foreignObject";
}

struct Element
{
    QString id;
    // The element a <use> draws, by its id.
    QString uses;
    std::vector<int> children;
};

// What one element draws, <use> expanded: elements and nesting below it.
struct Drawn
{
    qint64 elements = 0;
    int depth = 0;
};

// Expands the elements through their <use>s, each once (its result kept),
// giving up past the bounds or on a loop. Its own calls go no deeper than
// kMostDepth.
class Expansion
{
public:
    explicit Expansion(const std::vector<Element> &elements) : m_elements(elements), m_state(elements.size(), 0)
    {
        m_drawn.resize(elements.size());
        for (size_t i = 0; i < elements.size(); ++i)
            if (!elements[i].id.isEmpty() && !m_ids.contains(elements[i].id))
                m_ids.insert(elements[i].id, int(i));
    }

    bool withinBounds() { return m_elements.empty() || visit(0, 0); }

private:
    bool visit(int index, int depth)
    {
        if (depth > SvgDecoder::kMostDepth)
            return false;
        const size_t i = size_t(index);
        if (m_state[i] == kDone)
            return depth + m_drawn[i].depth <= SvgDecoder::kMostDepth;
        if (m_state[i] == kOpen)
            return false; // a loop
        m_state[i] = kOpen;
        Drawn drawn{1, 0};
        const auto add = [&](int child) {
            if (!visit(child, depth + 1))
                return false;
            drawn.elements += m_drawn[size_t(child)].elements;
            drawn.depth = std::max(drawn.depth, m_drawn[size_t(child)].depth + 1);
            return drawn.elements <= SvgDecoder::kMostElements;
        };
        for (const int child : m_elements[i].children)
            if (!add(child))
                return false;
        if (!m_elements[i].uses.isEmpty()) {
            const int target = m_ids.value(m_elements[i].uses, -1);
            if (target >= 0 && !add(target))
                return false;
        }
        m_drawn[i] = drawn;
        m_state[i] = kDone;
        return true;
    }

    static constexpr char kOpen = 1;
    static constexpr char kDone = 2;
    const std::vector<Element> &m_elements;
    std::vector<char> m_state;
    std::vector<Drawn> m_drawn;
    QHash<QString, int> m_ids;
};

QString useTarget(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &attribute : attributes)
        if (attribute.name() == u"href" && attribute.value().startsWith(u'#'))
            return attribute.value().mid(1).toString();
    return QString();
}

enum class Read { Kept, Refused, Stopped };

// One read of the markup: counts and records its elements and writes what
// the renderer is given (no DTD, no processing instructions, no comments,
// no dropped elements). Any fault of the XML refuses it.
Read sanitize(const QByteArray &data, const std::atomic<bool> &stopped, QByteArray *out)
{
    QXmlStreamReader reader(data);
    QXmlStreamWriter writer(out);
    std::vector<Element> elements;
    std::vector<int> open;
    int dropping = 0;
    while (!reader.atEnd()) {
        if (stopped)
            return Read::Stopped;
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty() || !reader.notationDeclarations().isEmpty())
                return Read::Refused;
            break;
        case QXmlStreamReader::EntityReference:
            return Read::Refused;
        case QXmlStreamReader::StartElement:
            if (dropping > 0 || isDropped(reader.name())) {
                ++dropping;
                break;
            }
            if (elements.size() >= size_t(SvgDecoder::kMostElements) || open.size() >= size_t(SvgDecoder::kMostDepth))
                return Read::Refused;
            elements.emplace_back();
            elements.back().id = reader.attributes().value(QLatin1String("id")).toString();
            if (reader.name() == u"use")
                elements.back().uses = useTarget(reader.attributes());
            if (!open.empty())
                elements[size_t(open.back())].children.push_back(int(elements.size() - 1));
            open.push_back(int(elements.size() - 1));
            writer.writeCurrentToken(reader);
            break;
        case QXmlStreamReader::EndElement:
            if (dropping > 0) {
                --dropping;
                break;
            }
            open.pop_back();
            writer.writeCurrentToken(reader);
            break;
        case QXmlStreamReader::Characters:
            if (dropping == 0)
                writer.writeCurrentToken(reader);
            break;
        default:
            break;
        }
    }
    if (reader.hasError() || elements.empty())
        return Read::Refused;
    return Expansion(elements).withinBounds() ? Read::Kept : Read::Refused;
}

// Its own size (or its view box's), no wider than `room`, no taller than
// the bound, its shape kept; empty when it tells none.
QSize drawnSize(const QSizeF &own, int room)
{
    if (!(own.width() > 0 && own.height() > 0) || !std::isfinite(own.width()) || !std::isfinite(own.height()))
        return QSize();
    const double scale = std::min({1.0, room / own.width(), SvgDecoder::kMostHeight / own.height()});
    const auto side = [scale](double n) { return std::max(1, int(std::lround(n * scale))); };
    return QSize(side(own.width()), side(own.height()));
}

} // namespace

bool SvgDecoder::isSvg(const QByteArray &data)
{
    QByteArrayView head = QByteArrayView(data).first(std::min<qsizetype>(data.size(), 4096));
    if (head.startsWith("\xef\xbb\xbf"))
        head = head.sliced(3);
    head = head.trimmed();
    return head.startsWith('<') && head.contains("<svg");
}

PictureDecoder::Result SvgDecoder::decode(const QByteArray &data, int room, const std::atomic<bool> &stopped)
{
    PictureDecoder::Result result;
    if (data.size() > kMostBytes)
        return result;
    QByteArray markup;
    const Read read = sanitize(data, stopped, &markup);
    if (read != Read::Kept) {
        if (read == Read::Stopped)
            result.outcome = PictureDecoder::Outcome::Stopped;
        return result;
    }
    QSvgRenderer renderer;
    // Drawn once: no animation timer in a worker.
    renderer.setFramesPerSecond(0);
    if (!renderer.load(markup) || !renderer.isValid())
        return result;
    const QSizeF own = renderer.defaultSize().isEmpty() ? renderer.viewBoxF().size() : QSizeF(renderer.defaultSize());
    const QSize size = drawnSize(own, std::max(1, room));
    if (size.isEmpty() || stopped) {
        result.outcome = stopped ? PictureDecoder::Outcome::Stopped : PictureDecoder::Outcome::Unreadable;
        return result;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return result;
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(), size));
    }
    result.image = std::move(image);
    result.shownSize = size;
    result.outcome = PictureDecoder::Outcome::Decoded;
    return result;
}

} // namespace ui
