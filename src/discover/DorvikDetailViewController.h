// An episode page of the video show: the show's logo, the episode's label
// and title, the player box with the episode's player markup, and the
// episode's text, which sizes the page once it has loaded. Links of the
// player box open their http or https address in the desktop browser; an
// embedded player, which the web view cannot play, is offered as such a link.
#pragma once

#include "discover/Dorvik.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/WebView.h"

#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <optional>

namespace ui {
class ScrollView;
class View;
} // namespace ui

class DorvikDetailViewController : public RootViewController,
                                   public ui::WebViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kPlayerHeight = 216;
    static inline const QString kPlayLinkText = QStringLiteral("点击播放视频");

    // The markup with each embedded player (iframe, embed, video, object)
    // replaced by a link to its http or https address; a player with any
    // other address, or none, is dropped.
    static QString withPlayerLinks(const QString &markup);

    explicit DorvikDetailViewController(QObject *parent = nullptr);
    ~DorvikDetailViewController() override;

    int thisId() const { return m_thisId; }
    void setThisId(int id) { m_thisId = id; }
    const std::optional<Dorvik> &dorvik() const { return m_dorvik; }

    void viewDidLoad() override;

    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::View *contentView() const { return m_contentView; }
    ui::WebView *playerView() const { return m_playerView; }
    ui::WebView *textView() const { return m_textView; }

    // The text's load finished: the page takes its height (once: a later
    // report replaces it, never adds to it).
    void webViewDidFinishLoad(ui::WebView *webView) override;
    // Links open outside, and only http and https ones.
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView *webView, const QUrl &url,
                                                         ui::WebViewNavigationType type) override;

private:
    void createPageContent();
    qreal addHeading(qreal y);
    void sizeText();

    int m_thisId = 0;
    std::optional<Dorvik> m_dorvik;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::View> m_contentView;
    QPointer<ui::WebView> m_playerView;
    QPointer<ui::WebView> m_textView;
    qreal m_heightWithoutText = 0;
    qreal m_textHeight = 0;
};
