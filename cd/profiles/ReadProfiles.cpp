/*
 * Looks up a drive family's name in a fixed table and copies its read settings into a request. The
 * lookups share FindRow, so they agree on which names are known.
 */
#include "cd/profiles/ReadProfiles.h"

#include <array>
#include <string_view>

#include "KorvaneACM.h"

namespace quorvel {

namespace {

constexpr std::uint8_t kRead10 = 0x28;
constexpr std::uint8_t kReadNec = 0xD4;
constexpr std::uint8_t kReadVendorD8 = 0xD8;
constexpr std::uint8_t kReadCd = 0xBE;

struct ProfileRow {
    std::string_view name;
    ReadProfile profile;
    // A product that reads unswapped although its family swaps.
    std::string_view unswappedProduct = {};
};

// Field order is command, swap, set block length, density.
constexpr ReadProfile kRead10Swapped{kRead10, 1, 1, 0};

constexpr std::array kProfiles{
    ProfileRow{"TOSHIBA", {kRead10, 0, 1, 0x82}},
    ProfileRow{"DEC", {kRead10, 0, 1, 0x82}},
    ProfileRow{"NEC", {kReadNec, 0, 0, 0}},
    ProfileRow{"PHILIPS", kRead10Swapped},
    ProfileRow{"IMS", kRead10Swapped},
    ProfileRow{"KODAK", kRead10Swapped},
    ProfileRow{"HP", kRead10Swapped},
    ProfileRow{"PLASMON", kRead10Swapped},
    ProfileRow{"RICOH", kRead10Swapped},
    // The CDR100IP sends its samples in the host's order, unlike the rest of the family.
    ProfileRow{"GRUNDIG", kRead10Swapped, "CDR100IP"},
    // The CD-R writers of this family do likewise.
    ProfileRow{"MITSUMI", kRead10Swapped, "CD-R "},
    ProfileRow{"SONY", {kReadVendorD8, 0, 0, 0}},
    ProfileRow{"PLEXTOR", {kReadVendorD8, 0, 0, 0}},
    ProfileRow{"TEAC", {kReadVendorD8, 0, 0, 0}},
    ProfileRow{"YAMAHA", {kReadVendorD8, 0, 1, 0}},
    ProfileRow{"MATSHITA", {kReadVendorD8, 0, 1, 0}},
    ProfileRow{kProfileAtapi, {kReadCd, 0, 0, 0}},
};

const ProfileRow* FindRow(const QString& name) {
    // Blanks around the name are dropped but case counts: " SONY " finds its row, "Sony" finds
    // none.
    const QByteArray key = name.trimmed().toLatin1();
    for (const ProfileRow& row : kProfiles)
        if (std::string_view(key.constData(), static_cast<std::size_t>(key.size())) == row.name) return &row;
    return nullptr;
}

}  // namespace

bool IsKnownProfile(const QString& name) { return FindRow(name) != nullptr; }

ReadProfile ProfileFor(const QString& name, const QString& product) {
    const ProfileRow* row = FindRow(name);
    // The struct's defaults equal the "ATAPI" row; change one and the other must follow.
    if (!row) return ReadProfile{};
    ReadProfile p = row->profile;
    // The empty test is needed because every product starts with an empty text, which would clear
    // the swap for all rows. The blank ending "CD-R " matters: a MITSUMI product "CD-R X" reads
    // unswapped, "CD-ROM" stays swapped.
    if (!row->unswappedProduct.empty() &&
        product.startsWith(
            QLatin1String(row->unswappedProduct.data(), static_cast<qsizetype>(row->unswappedProduct.size()))))
        p.SwapBytes = 0;
    return p;
}

// All four fields are written even when the result is false.
bool ApplyReadProfile(const QString& name, CDDAReadRequest& request, const QString& product) {
    const ReadProfile p = ProfileFor(name, product);
    request.ReadCommand = p.ReadCommand;
    request.SwapBytes = p.SwapBytes;
    request.SetBlockLength = p.SetBlockLength;
    request.Density = p.Density;
    return IsKnownProfile(name);
}

}  // namespace quorvel
