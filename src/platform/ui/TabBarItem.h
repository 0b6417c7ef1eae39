// A tab's entry in the tab bar: title, picture, selected picture and badge
// value (an empty value shows no badge).
#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace ui {

class Image;

class TabBarItem : public QObject
{
    Q_OBJECT
public:
    explicit TabBarItem(const QString &title = {}, QObject *parent = nullptr);
    TabBarItem(const QString &title, const Image &image, const Image &selectedImage, QObject *parent = nullptr);
    ~TabBarItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Image image() const;
    void setImage(const Image &image);
    // The picture while selected; the normal one when none is set.
    Image selectedImage() const;
    void setSelectedImage(const Image &image);
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString &value);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void changed();

private:
    struct Images;
    QString m_title;
    std::unique_ptr<Images> m_images;
    QString m_badgeValue;
    int m_tag = 0;
    bool m_enabled = true;
};

} // namespace ui
