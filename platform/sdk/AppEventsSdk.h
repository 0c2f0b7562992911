#pragma once

namespace hh {

// The social network's app-events service the game announces app activations to.
class AppEventsSdk {
public:
    virtual ~AppEventsSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Starts initialising; the service may become ready only later.
    virtual void Init() = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace hh
