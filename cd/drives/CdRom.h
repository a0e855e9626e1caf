#pragma once
// The drive object of the selected drive: unit readiness, capabilities, read speed and CD-Text. Its commands
// wait on an event of its own and do not pass the drive layer's busy guard.

#include <QString>
#include <cstdint>
#include <vector>

#include "cd/cdtext/CdTextAlbum.h"
#include "cd/drives/AspiCommand.h"
#include "cd/parse/DriveAnswers.h"
#include "os/Event.h"

namespace quorvel {

class cCDROM {
public:
    cCDROM();
    ~cCDROM();
    cCDROM(const cCDROM&) = delete;
    cCDROM& operator=(const cCDROM&) = delete;

    std::int32_t SCSIControllerId = -1;
    std::int32_t SCSIUnitId = -1;
    std::int32_t SCSILUNId = -1;

    void SetUseItLike(const QString& profile) { useItLike_ = profile; }
    void SetHardwareVendor(const QString& text) { vendor_ = text.trimmed(); }
    void SetHardwareModel(const QString& text) { model_ = text.trimmed(); }
    void SetHardwareVersion(const QString& text) { version_ = text.trimmed(); }
    const QString& UseItLike() const { return useItLike_; }
    const QString& HardwareVendor() const { return vendor_; }
    const QString& HardwareModel() const { return model_; }
    const QString& HardwareVersion() const { return version_; }

    bool IsUnitReady();
    // MODE SENSE(10) for the capabilities page, else MODE SENSE(6); an empty record when neither answers.
    MMCCapabilities ReadCapabilities();
    std::int32_t GetCurrentXSpeed();
    // 0 asks for the fastest.
    bool SetReadSpeedTo(std::int32_t x);
    // Descending; empty when the drive offers no list.
    std::vector<std::int32_t> GetAvailableXSpeeds();
    // The disc's CD-Text for a disc of `tracks` tracks. False (and `album` untouched) when the drive has none.
    bool ReadCDTEXT(CdTextAlbum& album, int tracks);

    // The model code of the vendor page drives: "PX-32TS" gives "32TS".
    static QString PlextorModelCode(const QString& model);

private:
    ScsiAddress Address() const;
    CommandStatus Run(const Cdb& cdb, DataDirection direction, std::span<std::uint8_t> buffer);
    std::int32_t PlextorSpeed();
    bool SetPlextorSpeed(std::int32_t x);

    QString useItLike_;
    QString vendor_;
    QString model_;
    QString version_;
    bool readWithModeSense10_ = false;
    EventHandle event_ = kNoEvent;
};

}  // namespace quorvel
