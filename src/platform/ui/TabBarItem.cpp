/*
 * Holds the values behind one tab and emits changed() from the setters below so that a listener
 * can refresh. The title and badge setters stay silent when the value is the same; the picture
 * setters and setEnabled() emit on each call.
 */
#include "TabBarItem.h"

#include "Image.h"

namespace ui {

struct TabBarItem::Images
{
    Image normal;
    Image selected;
};

TabBarItem::TabBarItem(const QString &title, QObject *parent)
    : QObject(parent), m_title(title), m_images(new Images) { }

TabBarItem::TabBarItem(const QString &title, const Image &image, const Image &selectedImage, QObject *parent)
    : QObject(parent), m_title(title), m_images(new Images{image, selectedImage})
{ }

// Defaulted here, where Images is complete: unique_ptr could not delete the type that the header
// only declares.
TabBarItem::~TabBarItem() = default;

void TabBarItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

Image TabBarItem::image() const
{
    return m_images->normal;
}

void TabBarItem::setImage(const Image &image)
{
    m_images->normal = image;
    emit changed();
}

Image TabBarItem::selectedImage() const
{
    return m_images->selected.isNull() ? m_images->normal : m_images->selected;
}

void TabBarItem::setSelectedImage(const Image &image)
{
    m_images->selected = image;
    emit changed();
}

void TabBarItem::setBadgeValue(const QString &value)
{
    if (m_badgeValue == value)
        return;
    m_badgeValue = value;
    emit changed();
}

void TabBarItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

} // namespace ui
