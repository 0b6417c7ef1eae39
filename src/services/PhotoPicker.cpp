#include "PhotoPicker.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

std::shared_ptr<PhotoPicker> &installed()
{
    static std::shared_ptr<PhotoPicker> picker;
    return picker;
}

QString pictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

PhotoPicker::~PhotoPicker() = default;

PhotoPicker *PhotoPicker::shared()
{
    if (!installed())
        installed() = std::make_shared<DesktopPhotoPicker>();
    return installed().get();
}

void PhotoPicker::setShared(std::shared_ptr<PhotoPicker> picker)
{
    installed() = std::move(picker);
}

bool DesktopPhotoPicker::isSourceTypeAvailable(Source source) const
{
    return source == Source::PhotoLibrary;
}

void DesktopPhotoPicker::pick(Source source, QObject *presenter, PickBlock block)
{
    if (!block)
        return;
    QPointer<QObject> guard(presenter);
    // No camera here: the caller hears "nothing picked", as after a cancel,
    // rather than waiting for an answer that never comes.
    if (source != Source::PhotoLibrary) {
        QTimer::singleShot(0, presenter, [guard, block = std::move(block)] {
            if (guard)
                block(std::nullopt);
        });
        return;
    }
    // Next turn of the loop: the sheet that asked has gone before the dialog blocks.
    QTimer::singleShot(0, presenter, [guard, block = std::move(block)] {
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("照片"),
                                                          QString(), pictureFilter());
        if (!guard)
            return;
        QImage image;
        if (!path.isEmpty())
            image.load(path);
        block(image.isNull() ? std::nullopt : std::optional<QImage>(image));
    });
}
