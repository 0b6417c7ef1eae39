// The camera and the photo library behind one adapter: a screen asks whether
// a source is there and, when it is, gets one picture back at the width it
// sends it (or none when the user cancelled). On this desktop the library is
// a file chooser limited to pictures, laid over the phone window at its size
// and opening in the pictures folder (else home); the chosen file is decoded
// on the picture worker at that width, so a 50 megapixel photo is never whole
// in memory, and one that cannot be read says so. The camera is never
// available, as on a phone without one.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class PhotoPicker
{
public:
    enum class Source { Camera, PhotoLibrary };
    // The chosen picture, or nothing when the user cancelled.
    using PickBlock = std::function<void(const std::optional<QImage> &image)>;

    virtual ~PhotoPicker();

    virtual bool isSourceTypeAvailable(Source source) const = 0;
    // Shows the source over the presenter; calls back once, unless the
    // presenter is gone by then, with a picture no wider than `width` pixels
    // (never enlarged, its shape and upright kept).
    virtual void pick(Source source, QObject *presenter, int width, PickBlock block) = 0;

    // What she is told when the photo she chose cannot be read.
    static const QString kUnreadableMessage;

    // The installed picker (the desktop one unless another was installed).
    static PhotoPicker *shared();
    // Null puts the desktop picker back.
    static void setShared(std::shared_ptr<PhotoPicker> picker);
};

class DesktopPhotoPicker : public PhotoPicker
{
public:
    bool isSourceTypeAvailable(Source source) const override;
    void pick(Source source, QObject *presenter, int width, PickBlock block) override;

    // Bytes at most of a chosen file: every phone photo is far smaller, and
    // a larger file is not read into memory at all.
    static constexpr qint64 kMostFileBytes = 128 * 1024 * 1024;
    // The picture in `path` no wider than `width`; null when it cannot be
    // read. Heavy: runs on the picture worker.
    static QImage readPhoto(const QString &path, int width, const std::atomic<bool> &stopped);
};
