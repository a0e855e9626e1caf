#pragma once
// The windows the batch jobs report through while the main window is up: the rip progress window for CD
// jobs, the compression window for WAV files, and the main window as the pool runner's host (greying itself,
// the power-off notice). Installed at the main window's load and removed when it goes.

#include <memory>

#include "cd/pool/PoolRunner.h"
#include "cd/rip/RipHooks.h"

class QWidget;

namespace quorvel {

class CDRIPForm;
class FormCompress;

// The compression window over the compression driver: made when a batch first needs it, gone at unload.
class WindowCompressRunner final : public CompressRunner {
public:
    WindowCompressRunner();
    ~WindowCompressRunner() override;
    bool RunCompressAudioItem(AudioPoolItem& item) override;
    bool Running() const override;
    void SetSoftLoad(bool load) override;
    void Unload() override;
    FormCompress* Window() const { return form_.get(); }

private:
    std::unique_ptr<FormCompress> form_;
};

class MainWindowPoolHost final : public PoolRunnerHost {
public:
    explicit MainWindowPoolHost(QWidget* mainWindow) : main_(mainWindow) {}
    void SetMainFormEnabled(bool enabled) override;
    bool PowerOffNoticeCancelled(const QString& title, const QString& text) override;

private:
    QWidget* main_;
};

class PoolJobWindows {
public:
    explicit PoolJobWindows(QWidget* mainWindow);
    ~PoolJobWindows();
    PoolJobWindows(const PoolJobWindows&) = delete;
    PoolJobWindows& operator=(const PoolJobWindows&) = delete;

    // Installs the three; the rip window again before each batch, since a rip from the CD page puts its own in
    // place for the time of that rip only.
    void Install();
    void Remove();

private:
    MainWindowPoolHost host_;
    WindowCompressRunner compress_;
    std::unique_ptr<CDRIPForm> rip_;
};

}  // namespace quorvel
