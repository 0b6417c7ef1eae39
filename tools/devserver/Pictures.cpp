/*
 * Serves PNG pictures that are drawn from short JSON descriptions instead of being stored as image
 * files. Book::load checks the descriptions and files each under its request path; Book::png finds
 * one by that path, has draw paint it at the first request and keeps the bytes for later ones. A
 * single bad entry fails the whole load, so draw can rely on sizes within the checked range.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace Pictures {

namespace {

QByteArray draw(const QJsonObject &d)
{
    const int w = d.value("Width").toInt();
    const int h = d.value("Height").toInt();
    const QJsonArray colors = d.value("Colors").toArray();
    // Reading past the end of a QJsonArray gives an undefined value, so the defaults step in: no
    // colours give plain pink, and one colour gives a flat picture, as bottom repeats top.
    const QColor top(colors.at(0).toString(QStringLiteral("#ff8fab")));
    const QColor bottom(colors.at(1).toString(top.name()));
    const QString text = d.value("Text").toString();

    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(image.rect(), gradient);

    // Two soft rings, so pictures of one colour still look like pictures.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    const int r = std::min(w, h);
    p.drawEllipse(QPointF(w * 0.85, h * 0.15), r * 0.35, r * 0.35);
    p.drawEllipse(QPointF(w * 0.1, h * 0.9), r * 0.25, r * 0.25);

    if (!text.isEmpty()) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        qsizetype longest = 1;
        for (const QString &line : lines)
            longest = std::max(longest, line.size());
        QFont font;
        font.setBold(true);
        // The tighter of width and height decides. At 400 x 200 with two lines, the longest of 5
        // characters, it is min(320 / 5, 120 / 2) = 60 pixels. longest starts at 1, so a text of
        // bare line breaks does not divide by zero; the floor of 8 may let a long text run over
        // the edge.
        font.setPixelSize(std::max(8, int(std::min(w * 0.8 / longest, h * 0.6 / lines.size()))));
        p.setFont(font);
        p.setPen(QColor(d.value("TextColor").toString(QStringLiteral("#ffffff"))));
        p.drawText(image.rect(), Qt::AlignCenter, text);
    }
    p.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

std::shared_ptr<Book> Book::load(const QString &descriptionFile, QString *error)
{
    QFile file(descriptionFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("fixture missing: %1").arg(descriptionFile);
        return nullptr;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray()) {
        *error = QStringLiteral("pictures.json is not a JSON array");
        return nullptr;
    }
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]+$"));
    auto book = std::make_shared<Book>();
    for (const QJsonValue &item : doc.array()) {
        const QJsonObject d = item.toObject();
        const QString n = d.value("Name").toString();
        const int w = d.value("Width").toInt();
        const int h = d.value("Height").toInt();
        // Missing sizes read as 0 and fail here. The upper bound limits one image to 2048 * 2048 *
        // 4 bytes, 16 MiB, while it is drawn.
        if (!name.match(n).hasMatch() || w < 1 || h < 1 || w > 2048 || h > 2048) {
            *error = QStringLiteral(
                         "pictures.json: bad entry \"%1\" (Name of letters, digits and _; 1..2048 wide and high)")
                         .arg(n);
            return nullptr;
        }
        book->descriptions_.insert(QStringLiteral("/images/%1.png").arg(n), d);
    }
    return book;
}

QByteArray Book::png(const QString &path) const
{
    // Looked up before locking: load fills descriptions_ before handing the book out, and this
    // method changes drawn_ alone.
    const auto description = descriptions_.constFind(path);
    if (description == descriptions_.constEnd())
        return {};
    // One drawing at a time: a picture asked for twice at once is drawn once.
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = drawn_.constFind(path);
    if (found == drawn_.constEnd())
        found = drawn_.insert(path, draw(*description));
    return found.value();
}

} // namespace Pictures
