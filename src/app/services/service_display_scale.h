#pragma once

#include <QList>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Maps the screens' reference layout (1024x768 or 768x768, whichever aspect is nearer the window's)
// onto the real window: every size, gap and font size is multiplied by one of the factors.
class ServiceDisplayScale {
public:
    using Listener = std::function<void()>;
    using ListenerHandle = std::uint64_t;

    // Recomputes the factors from the window's logical size and pixel ratio, then calls the listeners.
    // An absent size (the view is no longer mounted) is logged and changes nothing.
    void init(std::optional<QSizeF> windowSize, double devicePixelRatio = 1.0);

    double scaleW(double n) const { return n * widthFactor_; }
    double scaleH(double n) const { return n * heightFactor_; }
    double scaleF(double n) const { return n * fontFactor_; }

    // True while the 1024x768 reference is in use (also before the first init).
    bool isWideScreen() const { return defaultSize_.width() != defaultSize_.height(); }

    double widthFactor() const { return widthFactor_; }
    double heightFactor() const { return heightFactor_; }
    double fontFactor() const { return fontFactor_; }
    // The chosen reference times the pixel ratio.
    QSizeF defaultSize() const { return defaultSize_; }
    const QList<QSizeF>& referenceSizes() const { return referenceSizes_; }

    // Called after every successful init, in the order added. Listeners only request a rebuild; they
    // must not add or remove listeners while being called.
    ListenerHandle addListener(Listener listener);
    void removeListener(ListenerHandle handle);
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    QSizeF getDefaultSize(QSizeF physicalSize, double devicePixelRatio) const;
    void notifyListeners();

    QList<QSizeF> referenceSizes_ = {QSizeF(1024, 768), QSizeF(768, 768)};
    QSizeF defaultSize_ = QSizeF(1024, 768);
    double widthFactor_ = 1;
    double heightFactor_ = 1;
    double fontFactor_ = 1;
    std::vector<std::pair<ListenerHandle, Listener>> listeners_;
    ListenerHandle nextHandle_ = 1;
};
