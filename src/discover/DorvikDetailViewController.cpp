/*
 * Loads one episode by its id and lays its page out by hand, carrying a running y from the logo
 * through the heading and the player box to the text. Nothing but the white background is set up
 * before the reply arrives. The episode's player markup is first rewritten so that embedded
 * players become plain links, and a clicked link is handed to the application instead of being
 * followed in the page. The text's web view reports its height after loading, and each usable
 * report resizes that view, the content view and the scroll range together.
 */
#include "discover/DorvikDetailViewController.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"

#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QRegularExpression>

namespace {

// addHeading measures with this size and headingLabel draws with it; if the two differed, the
// title would overlap the label or stand apart from it.
constexpr qreal kHeadingFont = 16;
constexpr qreal kBottomMargin = 10;

ui::Label *headingLabel(const QString &text, qreal x, qreal y, const QColor &color, ui::View *parent)
{
    const ui::Font font = ui::Font::systemFontOfSize(kHeadingFont);
    auto *label = new ui::Label(QRectF(x, y, font.widthOfText(text), 20));
    label->setFont(font);
    label->setTextColor(color);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

// The few character references an address in an attribute carries.
QString decodedAttribute(QString value)
{
    // Takes decimal and hexadecimal references alike: &#47; and &#x2F; both come out as a slash.
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-f]+|[0-9]+);"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString digits = m.captured(1);
        bool ok = false;
        // A number too large for 32 bits leaves ok false, which sends the reference down the
        // copy-as-written branch below.
        const char32_t code = digits.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16)
                                                                                       : digits.toUInt(&ok, 10);
        out += value.mid(last, m.capturedStart() - last);
        // A reference that names no character stays as written (and then fails as an address).
        out += ok && QChar::isPrint(code) ? QString::fromUcs4(&code, 1) : m.captured();
        last = m.capturedEnd();
    }
    out += value.mid(last);
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&apos;"), QLatin1String("'"));
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // Ampersands come last, so that &amp;lt; is decoded one step to &lt; and does not go on to
    // become a bare angle bracket.
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

// The values of the address attributes (src, data) in a tag's attribute text.
QStringList addressAttributes(const QString &attributes)
{
    // The name must stand at the start or after a space or slash, so data-src matches neither as
    // data nor as src. The three groups hold a double-quoted, a single-quoted and an unquoted
    // value.
    static const QRegularExpression attribute(
        QStringLiteral(R"re((?:^|[\s/])(?:src|data)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (auto it = attribute.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // One group takes part in each match. Testing its start instead of its text keeps an empty
        // value in the list; playerAddress later passes over it for having no host.
        for (int group = 1; group <= 3; ++group)
            if (m.capturedStart(group) >= 0)
                values << decodedAttribute(m.captured(group));
    }
    return values;
}

// A player's own address first, then those of the sources and embeds inside it.
QUrl playerAddress(const QString &attributes, const QString &body)
{
    static const QRegularExpression inner(
        QStringLiteral(R"re(<(?:source|embed)(?=[\s/>])((?:[^>"']|"[^"]*"|'[^']*')*)>)re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList candidates = addressAttributes(attributes);
    for (auto it = inner.globalMatch(body); it.hasNext();)
        candidates << addressAttributes(it.next().captured(1));
    // The first candidate with an allowed scheme and a host wins, so the order of the list
    // decides. A path relative to a page, such as /v/1.mp4, has no host and is skipped.
    for (QString candidate : std::as_const(candidates)) {
        candidate = candidate.trimmed();
        // A scheme-relative address has no page to take its scheme from.
        if (candidate.startsWith(QLatin1String("//")))
            candidate.prepend(QLatin1String("https:"));
        const QUrl url(candidate);
        if (ui::WebView::isAllowedScheme(url) && !url.host().isEmpty())
            return url;
    }
    // The empty address tells withPlayerLinks to leave the player out.
    return {};
}

} // namespace

// Goes through the matches from left to right, copies the text between them unchanged and puts a
// link, or nothing, where each player stood. Text after the last match is added at the end, so
// markup without a player comes back as it was.
QString DorvikDetailViewController::withPlayerLinks(const QString &markup)
{
    // The opening tag (quoted values may hold ">"), then, when the element
    // is closed, everything up to its end tag.
    static const QRegularExpression player(
        QStringLiteral(R"re(<(iframe|embed|video|object)(?=[\s/>])((?:[^>"']|"[^"]*"|'[^']*')*)>(?:(.*?)</\1\s*>)?)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype last = 0;
    for (auto it = player.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += markup.mid(last, m.capturedStart() - last);
        // Moved on before the address is checked: otherwise a dropped player's markup would be
        // copied into the output by the next turn or by the tail.
        last = m.capturedEnd();
        const QUrl url = playerAddress(m.captured(2), m.captured(3));
        if (url.isEmpty())
            continue;
        // Escaped after encoding, because an ampersand between two query values has to be written
        // as a reference inside the attribute.
        const QString href = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
        // Both places are filled in one pass. With two chained calls, a sequence such as %20 in
        // the encoded address could be taken for a place to fill.
        out += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(href, kPlayLinkText.toHtmlEscaped());
    }
    out += markup.mid(last);
    return out;
}

DorvikDetailViewController::DorvikDetailViewController(QObject *parent) : RootViewController(parent) { }

DorvikDetailViewController::~DorvikDetailViewController()
{
    // The web views hold this object as their delegate and may still exist when it goes. A view
    // that went first reads as null here.
    for (ui::WebView *web : {m_playerView.data(), m_textView.data()})
        if (web)
            web->setDelegate(nullptr);
}

void DorvikDetailViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // The id is read at this point, so setThisId has to be called before the view loads. The
    // episode is stored before the page is built because addHeading and createPageContent read
    // m_dorvik without checking it.
    request(&Dorvik::showDetailWithParameters, {{QStringLiteral("id"), m_thisId}}, [this](const Dorvik &episode) {
        m_dorvik = episode;
        createPageContent();
    });
}

// Centers label and title as one line and returns the y below them. On a width of 320, a label of
// 60 and a title of 100 start at 80 and 140. If both together are wider than the screen, the line
// starts at the left edge. The space added to the label is measured with it and forms the gap.
qreal DorvikDetailViewController::addHeading(qreal y)
{
    const qreal width = Function::getScreenWidth();
    const ui::Font font = ui::Font::systemFontOfSize(kHeadingFont);
    const QString label = m_dorvik->summary() + QLatin1Char(' ');
    const qreal widthA = font.widthOfText(label);
    const qreal widthB = font.widthOfText(m_dorvik->title());
    const qreal x0 = widthA + widthB <= width ? (width - widthA - widthB) / 2 : 0;
    headingLabel(label, x0, y, Function::getColorForTitle1(), m_contentView);
    headingLabel(m_dorvik->title(), x0 + widthA, y, Function::getColorForTitle2(), m_contentView);
    return y + 40;
}

void DorvikDetailViewController::createPageContent()
{
    // A page that is already built stays, so a repeated call does not stack a second set of views
    // on the first.
    if (m_scrollView || !view())
        return;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent page
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    m_scrollView = page.scrollView;
    m_contentView = page.content;

    auto *logo = new ui::ImageView(ui::Image::named(QStringLiteral("dorvik_logo1")));
    const QSizeF logoSize = logo->image().size();
    logo->setFrame(QRectF(QPointF((width - logoSize.width()) / 2, 20), logoSize));
    m_contentView->addSubview(logo);
    // The logo has 20 above and 20 below it: a logo 60 high puts the heading at 100, and
    // addHeading returns 140.
    qreal y = addHeading(20 + logoSize.height() + 20);

    FormViews::hairline(QRectF(0, y, width, ui::View::hairline()), Function::getColorForLine(), m_contentView);
    y += ui::View::hairline();
    // Without player markup the box takes no height, and the two hairlines follow each other
    // directly.
    if (!m_dorvik->url().isEmpty()) {
        auto *box = new ui::View(QRectF(0, y, width, kPlayerHeight));
        box->setBackgroundColor(Qt::white);
        m_playerView = new ui::WebView(QRectF(0, 0, width, kPlayerHeight));
        m_playerView->setDelegate(this);
        m_playerView->loadHTMLStringBaseURL(withPlayerLinks(m_dorvik->url()));
        box->addSubview(m_playerView);
        m_contentView->addSubview(box);
        y += kPlayerHeight;
    }
    FormViews::hairline(QRectF(0, y, width, ui::View::hairline()), Function::getColorForLine(), m_contentView);
    y += ui::View::hairline() + 10;
    // Everything above the text is settled here; sizeText adds the text's height to it and must
    // not run earlier.
    m_heightWithoutText = y;
    // The text's height is still 0, so the page gets a first size that also serves an episode
    // without text. With 400 above the text it is 410, and a text of 600 later makes it 1010.
    sizeText();
    if (!m_dorvik->content().isEmpty()) {
        // The height of 20 only holds the place until the first measured height arrives.
        m_textView = new ui::WebView(QRectF(0, y, width, 20));
        m_textView->setDelegate(this);
        m_textView->setScrollEnabled(false);
        // Told again whenever the text's height changes (its pictures come
        // in after the load ends).
        m_textView->onLoadFinished([this](qreal) { webViewDidFinishLoad(m_textView); });
        m_textView->loadHTMLStringBaseURL(m_dorvik->content());
        m_contentView->addSubview(m_textView);
    }
}

// Keeps the content view's frame and the scroll range equal, so that the page scrolls exactly to
// the bottom margin.
void DorvikDetailViewController::sizeText()
{
    const qreal width = Function::getScreenWidth();
    const qreal pageHeight = m_heightWithoutText + m_textHeight + kBottomMargin;
    m_contentView->setFrame(QRectF(0, 0, width, pageHeight));
    m_scrollView->setContentSize(QSizeF(width, pageHeight));
}

// Both web views have this object as delegate, but the player box keeps its fixed height, so only
// the text view's reports count.
void DorvikDetailViewController::webViewDidFinishLoad(ui::WebView *webView)
{
    // Not yet measured: told again once it is.
    if (webView != m_textView || !m_contentView || webView->contentHeight() <= 0)
        return;
    m_textHeight = webView->contentHeight();
    QRectF frame = webView->frame();
    frame.setHeight(m_textHeight);
    webView->setFrame(frame);
    sizeText();
}

bool DorvikDetailViewController::webViewShouldStartLoadWithRequestNavigationType(ui::WebView *, const QUrl &url,
                                                                                 ui::WebViewNavigationType type)
{
    if (type != ui::WebViewNavigationType::LinkClicked)
        return true;
    if (ui::WebView::isAllowedScheme(url))
        ui::Application::sharedApplication()->openURL(url);
    // A clicked link does not replace the page's content, whether it was opened outside or ignored
    // for its scheme.
    return false;
}
