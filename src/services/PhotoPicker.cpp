#include "PhotoPicker.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/PictureWorker.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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

// Where her photos are: the pictures folder, else her home.
QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

// Inside the phone window the chooser has no frame to carry its title: a
// bar across its top names it, as the phone's library does.
void addTitleBar(QFileDialog *dialog)
{
    constexpr int kBarHeight = 44;
    auto *title = new QLabel(dialog->windowTitle(), dialog);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ui::Font::boldSystemFontOfSize(17).qfont());
    title->setGeometry(0, 0, dialog->width(), kBarHeight);
    if (QLayout *layout = dialog->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setTop(margins.top() + kBarHeight);
        layout->setContentsMargins(margins);
    }
}

// The chooser as a sheet over the whole phone window, as the phone's photo
// library comes up: no desktop window of its own beside the phone's, and no
// wider than the phone.
QFileDialog *libraryDialog(QWidget *window)
{
    auto *dialog = new QFileDialog(window, QStringLiteral("照片"), startFolder(), pictureFilter());
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::List);
    // The places list beside the files leaves no room for them on a phone.
    if (auto *places = dialog->findChild<QWidget *>(QStringLiteral("sidebar")))
        places->hide();
    dialog->setMinimumSize(0, 0);
    if (auto *phone = qobject_cast<ui::Window *>(window)) {
        dialog->setWindowFlags(Qt::Widget);
        // A child is see-through unless it paints its own ground.
        dialog->setAutoFillBackground(true);
        dialog->setGeometry(phone->rect());
        addTitleBar(dialog);
        phone->addOverlay(dialog);
    } else if (window) {
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setGeometry(QRect(window->geometry().topLeft(), window->size()));
    }
    return dialog;
}

// Decodes the chosen file off the screen's thread, then answers: the picture,
// or, when it cannot be read, a word to her and "nothing picked".
void answerWithFile(const QString &path, int width, QObject *presenter, PhotoPicker::PickBlock block)
{
    auto photo = std::make_shared<QImage>();
    ui::PictureWorker::run(
        presenter,
        [photo, path, width](const std::atomic<bool> &stopped) {
            *photo = DesktopPhotoPicker::readPhoto(path, width, stopped);
        },
        [photo, block = std::move(block)] {
            if (photo->isNull()) {
                auto *alert = new ui::AlertView(QStringLiteral("提示"), PhotoPicker::kUnreadableMessage, nullptr,
                                                QStringLiteral("确定"), {});
                alert->show();
                block(std::nullopt);
                return;
            }
            block(*photo);
        });
}

} // namespace

const QString PhotoPicker::kUnreadableMessage = QStringLiteral("图片无法读取，请换一张。");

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

QImage DesktopPhotoPicker::readPhoto(const QString &path, int width, const std::atomic<bool> &stopped)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostFileBytes)
        return QImage();
    const QByteArray bytes = file.read(kMostFileBytes);
    ui::PictureDecoder::Fit fit;
    fit.cover = QSize(std::max(1, width), 0);
    return ui::PictureDecoder::decode(bytes, fit, stopped).image;
}

void DesktopPhotoPicker::pick(Source source, QObject *presenter, int width, PickBlock block)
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
    // Next turn of the loop: the sheet that asked has gone before the chooser shows.
    QTimer::singleShot(0, presenter, [guard, width, block = std::move(block)] {
        QWidget *window = ui::Window::keyWindow();
        if (!window)
            window = QApplication::activeWindow();
        QFileDialog *dialog = libraryDialog(window);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, guard, width, block](int result) {
            dialog->hide();
            dialog->deleteLater();
            const QStringList chosen = dialog->selectedFiles();
            if (!guard)
                return;
            if (result != QDialog::Accepted || chosen.isEmpty()) {
                block(std::nullopt);
                return;
            }
            answerWithFile(chosen.first(), width, guard.data(), block);
        });
        dialog->open();
    });
}
