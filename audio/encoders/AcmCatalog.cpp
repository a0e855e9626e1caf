/*
 * Lists the audio codecs known to the compression manager and reads out the formats each one
 * offers. Driver ids and details come from the native library after ACMInitialize, and the getters
 * read them through a cached record of the driver asked about last. ACMEnumDriverFormats takes its
 * tag count from that record, then opens the driver through functions bound at run time from the
 * manager's own library and walks tags and their standard formats by index. The description text
 * is put together from the same getters.
 */
#include "audio/encoders/AcmCatalog.h"

#include <QStringList>

#include <array>
#include <cstring>

#include "AcmInterface.h"
#include "KorvaneACM.h"
#include "foundation/TextUtils.h"
#include "os/ByteReader.h"
#include "os/Module.h"

namespace quorvel {

namespace {

// The sum of the fields ParseWaveFormat reads: 2 + 2 + 4 + 4 + 2 + 2 + 2. A format's extra bytes
// start right behind them.
constexpr int kWaveFormatBytes = 18;

// Holds the details of one driver at a time. CacheValid is kept apart from CachedDriver because
// that starts at 0, and a first request for id 0 must not count as a hit.
struct CatalogState {
    bool Initialised = false;
    int DriverCount = 0;
    std::int32_t CachedDriver = 0;
    bool CacheValid = false;
    ACMDRIVERDETAILSA Details{};
};

CatalogState state;

// The manager's library, bound once for the run.
struct ManagerCalls {
    // True only when all four functions were found, so callers test this one flag before using any
    // of the pointers.
    bool Bound = false;
    acmDriverOpenProc DriverOpen = nullptr;
    acmDriverCloseProc DriverClose = nullptr;
    acmFormatTagDetailsAProc FormatTagDetails = nullptr;
    acmFormatDetailsAProc FormatDetails = nullptr;
};

// The static is filled on the first call. A library that could not be loaded is remembered too,
// and later calls get the same unbound record without another attempt.
const ManagerCalls& Manager() {
    static ManagerCalls calls = [] {
        ManagerCalls c;
        void* module = LoadModule("msacm32.dll");
        if (!module) return c;
        c.DriverOpen = reinterpret_cast<acmDriverOpenProc>(ModuleSymbol(module, "acmDriverOpen"));
        c.DriverClose = reinterpret_cast<acmDriverCloseProc>(ModuleSymbol(module, "acmDriverClose"));
        c.FormatTagDetails = reinterpret_cast<acmFormatTagDetailsAProc>(ModuleSymbol(module, "acmFormatTagDetailsA"));
        c.FormatDetails = reinterpret_cast<acmFormatDetailsAProc>(ModuleSymbol(module, "acmFormatDetailsA"));
        c.Bound = c.DriverOpen && c.DriverClose && c.FormatTagDetails && c.FormatDetails;
        return c;
    }();
    return calls;
}

// A run of getters for one driver costs a single query. The reference points at the shared record,
// which a call with another id overwrites, so take what you need before asking about the next
// driver.
const ACMDRIVERDETAILSA& Details(std::int32_t driverId) {
    if (!state.CacheValid || state.CachedDriver != driverId) {
        // Cleared first so no text or number of the previous driver remains where the library
        // writes nothing.
        std::memset(&state.Details, 0, sizeof state.Details);
        state.Details.cbStruct = sizeof state.Details;
        KorvaneACM_GetDriverInfo(driverId, &state.Details);
        state.CachedDriver = driverId;
        state.CacheValid = true;
    }
    return state.Details;
}

// A fixed text field: up to its first NUL; a field without one was never filled in and counts as empty.
template <std::size_t N>
QString FieldText(const char (&field)[N]) {
    // The search is bounded by the array's size, so an unterminated field is never read past its
    // end.
    const void* nul = std::memchr(field, 0, N);
    if (!nul) return {};
    return QString::fromUtf8(field, static_cast<const char*>(nul) - field);
}

}  // namespace

WaveFormatRecord ParseWaveFormat(const std::uint8_t* bytes, std::size_t size) {
    std::array<std::uint8_t, kWaveFormatBytes> area{};
    // Longer input is cut to the 18 bytes of the record; the reader below works on this full-size
    // copy whatever the input's length.
    std::memcpy(area.data(), bytes, std::min(size, area.size()));
    ByteReader r(area.data(), area.size());
    WaveFormatRecord f;
    f.FormatTag = r.U16LE();
    f.Channels = r.U16LE();
    f.SamplesPerSec = r.U32LE();
    f.AvgBytesPerSec = r.U32LE();
    f.BlockAlign = r.U16LE();
    f.BitsPerSample = r.U16LE();
    f.ExtraSize = r.U16LE();
    return f;
}

bool ACMInitialize() {
    state.Initialised = KorvaneACM_Init() != 0;
    state.DriverCount = state.Initialised ? KorvaneACM_GetDriversCounter() : 0;
    return state.Initialised;
}

int ACMGetDriversCount() {
    // Without a successful ACMInitialize the answer is 0 and the library is not asked.
    if (!state.Initialised) return state.DriverCount = 0;
    return KorvaneACM_GetDriversCounter();
}

std::int32_t ACMGetDriverHandle(int index) { return KorvaneACM_GetDriverHandle(index); }
QString ACMGetDriverName(std::int32_t id) { return FieldText(Details(id).szLongName); }
QString ACMGetDriverCopyright(std::int32_t id) { return FieldText(Details(id).szCopyright); }
QString ACMGetDriverLicensing(std::int32_t id) { return FieldText(Details(id).szLicensing); }
QString ACMGetDriverFeatures(std::int32_t id) { return FieldText(Details(id).szFeatures); }
std::uint32_t ACMGetDriverSupport(std::int32_t id) { return Details(id).fdwSupport; }
std::uint32_t ACMGetDriverVersion(std::int32_t id) { return Details(id).vdwDriver; }
std::uint32_t ACMGetDriverACMVersion(std::int32_t id) { return Details(id).vdwACM; }
int ACMGetDriverFormatTags(std::int32_t id) { return static_cast<int>(Details(id).cFormatTags); }
int ACMGetDriverFilterTags(std::int32_t id) { return static_cast<int>(Details(id).cFilterTags); }
std::uint32_t ACMGetDriverProductCode(std::int32_t id) {
    const ACMDRIVERDETAILSA& d = Details(id);
    // Manufacturer in the upper 16 bits, product in the lower: 2 and 5 give 0x00020005.
    return static_cast<std::uint32_t>(d.wMid) * 65536u + d.wPid;
}

QString ACMVersionText(std::uint32_t v) {
    // Top byte, next byte padded to two digits, then the low 16 bits: 0x04020003 gives "4.02.3".
    return QStringLiteral("%1.%2.%3").arg(v >> 24).arg((v >> 16) & 0xFF, 2, 10, QLatin1Char('0')).arg(v & 0xFFFF);
}

QString ACMGetDriverDescription(std::int32_t id) {
    static const struct {
        std::uint32_t Flag;
        const char* Text;
    } kSupport[] = {{ACMDRIVERDETAILS_SUPPORTF_CODEC, " Conversion between formats."},
                    {ACMDRIVERDETAILS_SUPPORTF_CONVERTER, " Conversion same format."},
                    {ACMDRIVERDETAILS_SUPPORTF_FILTER, " Filtering."},
                    {ACMDRIVERDETAILS_SUPPORTF_HARDWARE, " Hardware input, output or both."},
                    {ACMDRIVERDETAILS_SUPPORTF_ASYNC, " Asynchronous conversions."},
                    {ACMDRIVERDETAILS_SUPPORTF_DISABLED, " Driver is disabled."}};
    // Each text brings its own leading space, so a driver with no known flag leaves just
    // "Supports:".
    QString supports = QStringLiteral("Supports:");
    const std::uint32_t flags = ACMGetDriverSupport(id);
    for (const auto& s : kSupport)
        if (flags & s.Flag) supports += QLatin1String(s.Text);
    const QStringList lines = {
        QStringLiteral("Driver Name: ") + ACMGetDriverName(id),
        QStringLiteral("Driver Copyright: ") + ACMGetDriverCopyright(id),
        QStringLiteral("Driver Licensing: ") + ACMGetDriverLicensing(id),
        QStringLiteral("Driver Features: ") + ACMGetDriverFeatures(id),
        QStringLiteral("Formats Supported: ") + QString::number(ACMGetDriverFormatTags(id)),
        QStringLiteral("Filters Supported: ") + QString::number(ACMGetDriverFilterTags(id)),
        supports,
        QStringLiteral("Manufacturer & Product Code: ") + HexPad(ACMGetDriverProductCode(id), 8),
        QStringLiteral("Version: ") + ACMVersionText(ACMGetDriverVersion(id)),
        QStringLiteral("ACM version required: ") + ACMVersionText(ACMGetDriverACMVersion(id)),
    };
    QString out;
    for (const QString& line : lines) out += line + QStringLiteral("\r\n");
    return out;
}

bool ACMEnumDriverFormats(std::int32_t driverId, ACMFormatCatalog& catalog) {
    // Emptied before anything can fail, so a false answer never leaves another driver's formats
    // behind.
    catalog = ACMFormatCatalog{};
    const ManagerCalls& acm = Manager();
    if (!acm.Bound) return false;
    HACMDRIVER driver = 0;
    // The id passes through the unsigned type first, so one with its top bit set is not
    // sign-extended if the handle type is wider.
    if (acm.DriverOpen(&driver, static_cast<HACMDRIVERID>(static_cast<std::uint32_t>(driverId)), 0) != MMSYSERR_NOERROR)
        return false;
    const int tags = std::max(0, ACMGetDriverFormatTags(driverId));
    catalog.TagCount = tags;
    // Both lists get their full length now, which keeps tag i at the same place in each. A tag
    // skipped below stays as an entry with no name and no formats.
    catalog.Tags.resize(static_cast<std::size_t>(tags));
    catalog.Formats.resize(static_cast<std::size_t>(tags));
    for (int i = 0; i < tags; ++i) {
        ACMFORMATTAGDETAILSA tag{};
        tag.cbStruct = sizeof tag;
        tag.dwFormatTagIndex = static_cast<std::uint32_t>(i);
        const bool ok = acm.FormatTagDetails(driver, &tag, ACM_FORMATTAGDETAILSF_INDEX) == MMSYSERR_NOERROR;
        ACMTagEntry& entry = catalog.Tags[static_cast<std::size_t>(i)];
        if (!ok) continue;  // a tag whose details cannot be read is skipped
        entry.Name = FieldText(tag.szFormatTag);
        entry.FormatCount = 0;
        auto& formats = catalog.Formats[static_cast<std::size_t>(i)];
        for (std::uint32_t j = 0; j < tag.cStandardFormats; ++j) {
            // Fresh and zeroed for each format, so bytes of the one before cannot show up in this
            // one. The driver learns the room it has from cbwfx.
            std::array<std::uint8_t, kAcmFormatBufferBytes> area{};
            ACMFORMATDETAILSA details{};
            details.cbStruct = sizeof details;
            details.dwFormatTag = tag.dwFormatTag;
            details.dwFormatIndex = j;
            details.pwfx = area.data();
            details.cbwfx = static_cast<std::uint32_t>(area.size());
            // A refused format leaves no gap: if index 1 of 0, 1 and 2 fails, the list holds two
            // entries whose FormatIndex is 0 and 2. Use FormatIndex, not the position, when asking
            // the driver again.
            if (acm.FormatDetails(driver, &details, ACM_FORMATDETAILSF_INDEX) != MMSYSERR_NOERROR) continue;
            ACMFormatEntry format;
            format.FormatTag = static_cast<int>(tag.dwFormatTag);
            format.FormatIndex = static_cast<int>(j);
            format.WaveFormat = ParseWaveFormat(area.data(), area.size());
            format.ExtraSize = format.WaveFormat.ExtraSize;
            // ExtraSize keeps the number the driver declared, while the copy stops at the buffer's
            // end: 274 - 18 leaves 256 bytes, so a declared 300 yields 256.
            const int extra = std::min<int>(format.ExtraSize, kAcmFormatBufferBytes - kWaveFormatBytes);
            if (extra > 0)
                format.ExtraBytes = QByteArray(reinterpret_cast<const char*>(area.data()) + kWaveFormatBytes, extra);
            format.Name = FieldText(details.szFormat);
            formats.push_back(format);
        }
        // Counts what was stored, which can be less than cStandardFormats.
        entry.FormatCount = static_cast<int>(formats.size());
    }
    // The loops above only skip and never return, so every driver opened here reaches this close.
    acm.DriverClose(driver, 0);
    return true;
}

}  // namespace quorvel
