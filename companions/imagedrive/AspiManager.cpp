// The ASPI manager of the image drives. Every cue sheet named in QUORVEL_DISC_IMAGES (colon-separated) is one
// drive, all on host adapter 0: the first at target 0, the next at target 1, and so on, each at LUN 0. A sheet
// that cannot be used gives an empty drive and one line on standard error. With no sheet named the manager
// reports no adapters, so the suite turns to the real drives.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AspiAdapter.h"
#include "DiscImage.h"
#include "ImageDrive.h"

#define QUORVEL_IMAGEDRIVE_API __attribute__((visibility("default")))

extern "C" {
QUORVEL_IMAGEDRIVE_API uint32_t GetASPI32SupportInfo(void);
QUORVEL_IMAGEDRIVE_API uint32_t SendASPI32Command(void* request);
}

namespace quorvel {
namespace {

// Targets 0 to 14; the adapter itself is target 15.
constexpr int kMaxImageDrives = AspiAdapter::kMaxTargets - 1;

struct Manager {
    std::unique_ptr<AspiAdapter> adapter;
    int drives = 0;

    Manager() {
        const char* list = std::getenv("QUORVEL_DISC_IMAGES");
        if (!list || !*list) return;
        adapter = std::make_unique<AspiAdapter>(0);
        std::string names = list;
        std::size_t from = 0;
        while (from <= names.size()) {
            const std::size_t colon = std::min(names.find(':', from), names.size());
            const std::string path = names.substr(from, colon - from);
            from = colon + 1;
            if (path.empty()) continue;
            if (drives == kMaxImageDrives) {
                std::fprintf(stderr, "image drive: %s: left out, there are already %d drives\n", path.c_str(), drives);
                continue;
            }
            std::string error;
            std::shared_ptr<DiscImage> disc = DiscImage::Open(path, &error);
            if (!disc) std::fprintf(stderr, "image drive: %s\n", error.c_str());
            adapter->Attach(static_cast<std::uint8_t>(drives), 0, std::make_shared<ImageDrive>(std::move(disc)));
            ++drives;
        }
        if (drives == 0) adapter.reset();
    }
};

Manager& TheManager() {
    static Manager manager;
    return manager;
}

}  // namespace
}  // namespace quorvel

extern "C" uint32_t GetASPI32SupportInfo(void) {
    try {
        const auto& m = quorvel::TheManager();
        return m.adapter ? (static_cast<uint32_t>(SS_COMP) << 8) | 1u : static_cast<uint32_t>(SS_NO_ADAPTERS) << 8;
    } catch (...) {
        return static_cast<uint32_t>(SS_NO_ADAPTERS) << 8;
    }
}

extern "C" uint32_t SendASPI32Command(void* request) {
    try {
        auto& m = quorvel::TheManager();
        if (!request) return SS_INVALID_SRB;
        if (!m.adapter) {
            static_cast<SRB_Header*>(request)->SRB_Status = SS_INVALID_HA;
            return SS_INVALID_HA;
        }
        return m.adapter->Send(request);
    } catch (...) {
        return SS_ERR;
    }
}
