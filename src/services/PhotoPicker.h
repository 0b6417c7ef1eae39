// The camera and the photo library behind one adapter: a screen asks whether
// a source is there and, when it is, gets one picture back (or none when the
// user cancelled). On this desktop the library is a file chooser limited to
// pictures, laid over the phone window at its size and opening in the
// pictures folder (else home); the camera is never available, as on a phone
// without one.
#pragma once

#include <QImage>
#include <QObject>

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
    // presenter is gone by then.
    virtual void pick(Source source, QObject *presenter, PickBlock block) = 0;

    // The installed picker (the desktop one unless another was installed).
    static PhotoPicker *shared();
    // Null puts the desktop picker back.
    static void setShared(std::shared_ptr<PhotoPicker> picker);
};

class DesktopPhotoPicker : public PhotoPicker
{
public:
    bool isSourceTypeAvailable(Source source) const override;
    void pick(Source source, QObject *presenter, PickBlock block) override;
};
