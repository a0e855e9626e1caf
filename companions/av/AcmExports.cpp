// msacm32.so: the compression manager's exports over the driver catalogue and the conversion streams.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "AcmCatalog.h"
#include "AcmInterface.h"
#include "AcmStream.h"
#include "AvExport.h"

namespace {

using quorvel::av::AcmDrivers;
using quorvel::av::AcmStream;
using quorvel::av::DriverEntry;
using quorvel::av::FindAcmDriver;
using quorvel::av::TagEntry;

// The first letter sits in the lowest byte (0x61 is "a"), so the four bytes read in order in
// little-endian memory.
constexpr std::uint32_t AudioCodecType = 0x63647561;  // "audc"

// Driver is the handle the caller passed to acmStreamOpen, not the driver that was chosen. It
// stays 0 for a stream opened without one, and such a stream never keeps a driver handle busy.
struct OpenStream {
    std::unique_ptr<AcmStream> Stream;
    HACMDRIVER Driver = 0;
};

// Open driver and stream handles. One lock for all: conversions are short and streams are not shared.
struct Handles {
    // Not recursive: a function that holds it must not call a caller's callback, which could come
    // back into the library and block for good.
    std::mutex Lock;
    // Handle to driver id. One driver can be opened several times, and each open gets an entry of
    // its own.
    std::map<HACMDRIVER, std::uint32_t> Drivers;
    std::map<HACMSTREAM, OpenStream> Streams;
    // Driver and stream handles draw from this one counter, so a number given to one kind is not
    // also given to the other. It starts above 0 because 0 means no handle. Read and raised only
    // under Lock.
    std::uintptr_t Next = 0x1000;
};

// Built on the first call; the language makes that safe when several threads arrive at once.
Handles& State() {
    static Handles handles;
    return handles;
}

// Needs a capacity of at least 1, as capacity - 1 would wrap at 0. Longer text is cut and still
// terminated: 40 bytes into a field of 32 leave 31 and a zero. Shorter text has the rest of the
// field zeroed, so no old bytes stay behind it.
void CopyText(char* destination, std::size_t capacity, const std::string& text) {
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(destination, text.data(), n);
    std::memset(destination + n, 0, capacity - n);
}

// Exceptions never leave the library: a failed allocation is NOMEM, anything else an error.
template <typename Body>
std::uint32_t Guarded(Body body) {
    // A lock taken inside the body is released while the exception unwinds, before a handler
    // returns. The bodies cast their codes to uint32_t because the error macros are plain ints and
    // a lambda with a deduced result needs one type in all its returns.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return MMSYSERR_NOMEM;
    } catch (...) {
        return MMSYSERR_ERROR;
    }
}

// The driver of an open handle; null when the handle is not open. Caller holds the lock.
const DriverEntry* DriverOf(HACMDRIVER handle) {
    // The result points into the catalogue, not into the handle map, so it stays valid after the
    // lock is released or the handle closed.
    const auto found = State().Drivers.find(handle);
    return found == State().Drivers.end() ? nullptr : FindAcmDriver(found->second);
}

// The result points into driver.Tags, which lets acmFormatTagDetailsA turn it back into an index.
// Tags are 16-bit, so a wanted value above 0xFFFF matches nothing.
const TagEntry* FindTag(const DriverEntry& driver, std::uint32_t tag) {
    for (const auto& t : driver.Tags)
        if (t.Tag == tag) return &t;
    return nullptr;
}

// The index must be below driver.Tags.size(); acmFormatTagDetailsA checks it first. cbStruct is
// left as the caller set it.
void FillTag(const DriverEntry& driver, std::uint32_t index, ACMFORMATTAGDETAILSA& details) {
    const TagEntry& tag = driver.Tags[index];
    details.dwFormatTagIndex = index;
    details.dwFormatTag = tag.Tag;
    // Lets the caller allocate one pwfx area that holds whichever format of this tag it asks for
    // next.
    details.cbFormatSize = tag.LargestFormatSize();
    details.fdwSupport = driver.Support;
    details.cStandardFormats = static_cast<std::uint32_t>(tag.Formats.size());
    CopyText(details.szFormatTag, sizeof details.szFormatTag, tag.Name);
}

// Fills the details of one format; false when its area does not fit the caller's.
bool FillFormat(const DriverEntry& driver, const TagEntry& tag, std::uint32_t index, ACMFORMATDETAILSA& details) {
    // The index is not checked here; both callers keep it below tag.Formats.size().
    const auto& entry = tag.Formats[index];
    // Storing comes first, so on failure the index, tag, support and name fields keep what the
    // caller put there.
    if (!details.pwfx || !entry.Format.Store(details.pwfx, details.cbwfx)) return false;
    details.dwFormatIndex = index;
    details.dwFormatTag = tag.Tag;
    details.fdwSupport = driver.Support;
    CopyText(details.szFormat, sizeof details.szFormat, entry.Name);
    return true;
}

}  // namespace

QUORVEL_AV_API uint32_t acmDriverEnum(ACMDRIVERENUMCB callback, uintptr_t instance, uint32_t flags) {
    if (!callback) return MMSYSERR_INVALPARAM;
    if (flags != 0) return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        // No lock is needed for the read-only catalogue, and the callback is free to call other
        // exports such as acmDriverOpen. A callback that returns 0 ends the walk early, which
        // still counts as success.
        for (const auto& driver : AcmDrivers())
            if (!callback(driver.Id, instance, driver.Support)) break;
        return MMSYSERR_NOERROR;
    });
}

QUORVEL_AV_API uint32_t acmDriverDetailsA(HACMDRIVERID driverId, ACMDRIVERDETAILSA* details, uint32_t flags) {
    if (!details || details->cbStruct < sizeof(ACMDRIVERDETAILSA)) return MMSYSERR_INVALPARAM;
    if (flags != 0) return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        const DriverEntry* driver = FindAcmDriver(static_cast<std::uint32_t>(driverId));
        // The lookup sees only the low 32 bits, so the full value is tested as well: 0x100000001
        // would otherwise pass for driver 1.
        if (!driver || driverId > UINT32_MAX) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        // Cleared only once the driver is known, so a bad id leaves the record alone. The fields
        // not set below (fccComp, cFilterTags, hicon) are reported as zero. Only this library's
        // record size is written, even if the caller announced a larger one.
        std::memset(details, 0, sizeof *details);
        details->cbStruct = sizeof *details;
        details->fccType = AudioCodecType;
        details->wMid = quorvel::av::AcmManufacturerId;
        details->wPid = driver->ProductId;
        details->vdwACM = quorvel::av::AcmVersion;
        details->vdwDriver = quorvel::av::DriverVersion();
        details->fdwSupport = driver->Support;
        details->cFormatTags = static_cast<std::uint32_t>(driver->Tags.size());
        details->cDrivers = 1;
        CopyText(details->szShortName, sizeof details->szShortName, driver->ShortName);
        CopyText(details->szLongName, sizeof details->szLongName, driver->LongName);
        CopyText(details->szCopyright, sizeof details->szCopyright, driver->Copyright);
        CopyText(details->szLicensing, sizeof details->szLicensing, driver->Licensing);
        CopyText(details->szFeatures, sizeof details->szFeatures, driver->Features);
        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
    });
}

QUORVEL_AV_API uint32_t acmDriverOpen(HACMDRIVER* driver, HACMDRIVERID driverId, uint32_t flags) {
    if (!driver) return MMSYSERR_INVALPARAM;
    *driver = 0;
    if (flags != 0) return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        // The id is checked before it is stored, so DriverOf can rely on each open handle leading
        // to a catalogue entry.
        if (driverId > UINT32_MAX || !FindAcmDriver(static_cast<std::uint32_t>(driverId)))
            return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        std::lock_guard lock(State().Lock);
        const HACMDRIVER handle = State().Next++;
        // The entry goes in before the caller's handle is set; if the map cannot allocate, the
        // caller still sees 0.
        State().Drivers[handle] = static_cast<std::uint32_t>(driverId);
        *driver = handle;
        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
    });
}

QUORVEL_AV_API uint32_t acmDriverClose(HACMDRIVER driver, uint32_t flags) {
    if (flags != 0) return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        std::lock_guard lock(State().Lock);
        if (!State().Drivers.count(driver)) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        // A stream remembers the handle it was opened with, so the handle must outlive it: close
        // the streams first, then the driver. Otherwise the stream would name a handle that is no
        // longer open.
        for (const auto& [handle, open] : State().Streams)
            if (open.Driver == driver) return static_cast<std::uint32_t>(ACMERR_BUSY);
        State().Drivers.erase(driver);
        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
    });
}

QUORVEL_AV_API uint32_t acmFormatTagDetailsA(HACMDRIVER driver, ACMFORMATTAGDETAILSA* details, uint32_t flags) {
    if (!details || details->cbStruct < sizeof(ACMFORMATTAGDETAILSA)) return MMSYSERR_INVALPARAM;
    return Guarded([&] {
        std::lock_guard lock(State().Lock);
        const DriverEntry* entry = DriverOf(driver);
        if (!entry) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        std::uint32_t index = 0;
        // The two ways of asking end in the same index, so the range check and the filling below
        // are shared.
        if (flags == ACM_FORMATTAGDETAILSF_INDEX) {
            index = details->dwFormatTagIndex;
        } else if (flags == ACM_FORMATTAGDETAILSF_FORMATTAG) {
            const TagEntry* tag = FindTag(*entry, details->dwFormatTag);
            if (!tag) return static_cast<std::uint32_t>(ACMERR_NOTPOSSIBLE);
            // The distance from the first element is the index: the second tag of a driver gives
            // 1.
            index = static_cast<std::uint32_t>(tag - entry->Tags.data());
        } else {
            return static_cast<std::uint32_t>(MMSYSERR_INVALFLAG);
        }
        // Can fail only for an index from the caller. Counting up until ACMERR_NOTPOSSIBLE
        // therefore lists a driver's tags.
        if (index >= entry->Tags.size()) return static_cast<std::uint32_t>(ACMERR_NOTPOSSIBLE);
        FillTag(*entry, index, *details);
        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
    });
}

QUORVEL_AV_API uint32_t acmFormatDetailsA(HACMDRIVER driver, ACMFORMATDETAILSA* details, uint32_t flags) {
    if (!details || details->cbStruct < sizeof(ACMFORMATDETAILSA)) return MMSYSERR_INVALPARAM;
    if (flags != ACM_FORMATDETAILSF_INDEX) return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        std::lock_guard lock(State().Lock);
        const DriverEntry* entry = DriverOf(driver);
        if (!entry) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        // The caller sets both dwFormatTag and dwFormatIndex; the index counts within that tag,
        // not over the whole driver.
        const TagEntry* tag = FindTag(*entry, details->dwFormatTag);
        if (!tag || details->dwFormatIndex >= tag->Formats.size())
            return static_cast<std::uint32_t>(ACMERR_NOTPOSSIBLE);
        // Here INVALPARAM means that pwfx is null or cbwfx too small for this format. The
        // cbFormatSize reported by acmFormatTagDetailsA is large enough for each format of the
        // tag.
        if (!FillFormat(*entry, *tag, details->dwFormatIndex, *details))
            return static_cast<std::uint32_t>(MMSYSERR_INVALPARAM);
        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
    });
}

QUORVEL_AV_API uint32_t acmFormatEnumA(HACMDRIVER driver, ACMFORMATDETAILSA* details, ACMFORMATENUMCBA callback,
                                       uintptr_t instance, uint32_t flags) {
    if (!details || !callback || details->cbStruct < sizeof(ACMFORMATDETAILSA)) return MMSYSERR_INVALPARAM;
    if (flags & ~ACM_FORMATENUMF_WFORMATTAG) return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        const DriverEntry* only = nullptr;
        if (driver != 0) {
            // Held only while the handle is resolved. The callbacks below run unlocked, so they
            // may open drivers or streams themselves.
            std::lock_guard lock(State().Lock);
            only = DriverOf(driver);
            if (!only) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        }
        // Copied before the loop because FillFormat overwrites dwFormatTag in the same record with
        // the tag of each format it reports.
        const std::uint32_t wanted = details->dwFormatTag;
        for (const auto& entry : AcmDrivers()) {
            if (only && only != &entry) continue;
            for (const auto& tag : entry.Tags) {
                if ((flags & ACM_FORMATENUMF_WFORMATTAG) && tag.Tag != wanted) continue;
                for (std::uint32_t i = 0; i < tag.Formats.size(); ++i) {
                    // An area too small for one format ends the whole enumeration with an error,
                    // possibly after callbacks for earlier formats. The area must hold the largest
                    // format that will be visited.
                    if (!FillFormat(entry, tag, i, *details)) return static_cast<std::uint32_t>(MMSYSERR_INVALPARAM);
                    if (!callback(entry.Id, details, instance, entry.Support))
                        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
                }
            }
        }
        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
    });
}

QUORVEL_AV_API uint32_t acmStreamOpen(HACMSTREAM* stream, HACMDRIVER driver, const uint8_t* source,
                                      const uint8_t* destination, const void* filter, uintptr_t callback,
                                      uintptr_t instance, uint32_t flags) {
    (void)instance;
    // A query only asks whether the conversion is possible: it creates no handle, and the stream
    // pointer may be null.
    const bool query = flags & ACM_STREAMOPENF_QUERY;
    if (stream) *stream = 0;
    if ((!stream && !query) || !source || !destination || filter) return MMSYSERR_INVALPARAM;
    // Conversions finish inside the call, so there is nothing to notify a callback about. This
    // test comes before the general flag test so that ASYNC gets NOTSUPPORTED rather than
    // INVALFLAG.
    if (callback != 0 || (flags & ACM_STREAMOPENF_ASYNC)) return MMSYSERR_NOTSUPPORTED;
    if (flags & ~(ACM_STREAMOPENF_QUERY | ACM_STREAMOPENF_NONREALTIME)) return MMSYSERR_INVALFLAG;
    const bool nonRealTime = flags & ACM_STREAMOPENF_NONREALTIME;
    return Guarded([&] {
        std::lock_guard lock(State().Lock);
        const DriverEntry* only = nullptr;
        if (driver != 0 && !(only = DriverOf(driver))) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        // Stands if no driver is tried. When several are tried and none fits, the caller gets the
        // answer of the last one.
        std::uint32_t result = ACMERR_NOTPOSSIBLE;
        // Without a driver handle the first driver that can convert is taken.
        for (const auto& entry : AcmDrivers()) {
            if (only && only != &entry) continue;
            std::unique_ptr<AcmStream> made;
            // A null target tells OpenAcmStream to check without handing back a stream.
            result = quorvel::av::OpenAcmStream(entry, source, destination, nonRealTime, query ? nullptr : &made);
            if (result != MMSYSERR_NOERROR) continue;
            if (!query) {
                const HACMSTREAM handle = State().Next++;
                // Stores the caller's handle, even if 0, since acmDriverClose compares against
                // exactly that.
                State().Streams[handle] = OpenStream{std::move(made), driver};
                *stream = handle;
            }
            break;
        }
        return result;
    });
}

QUORVEL_AV_API uint32_t acmStreamSize(HACMSTREAM stream, uint32_t input, uint32_t* output, uint32_t flags) {
    if (!output) return MMSYSERR_INVALPARAM;
    *output = 0;
    // DESTINATION is a known flag whose direction is not offered, so it gets a different error
    // from an unknown flag.
    if (flags != ACM_STREAMSIZEF_SOURCE)
        return flags == ACM_STREAMSIZEF_DESTINATION ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALFLAG;
    return Guarded([&] {
        std::lock_guard lock(State().Lock);
        const auto found = State().Streams.find(stream);
        if (found == State().Streams.end()) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        *output = found->second.Stream->MaxOutput(input);
        return static_cast<std::uint32_t>(MMSYSERR_NOERROR);
    });
}

QUORVEL_AV_API uint32_t acmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags) {
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
    if (flags != 0) return MMSYSERR_INVALFLAG;
    std::lock_guard lock(State().Lock);
    if (!State().Streams.count(stream)) return MMSYSERR_INVALHANDLE;
    // A null buffer is accepted when its length is 0, for example to finish a stream with END and
    // no more source.
    if ((!header->pbSrc && header->cbSrcLength) || (!header->pbDst && header->cbDstLength)) return MMSYSERR_INVALPARAM;
    // Assigned, not added, so a DONE left from earlier use of the header goes away.
    header->fdwStatus = ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

QUORVEL_AV_API uint32_t acmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags) {
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
    if (flags & ~(ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END))
        return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        // Held for the whole conversion, so another thread cannot close the stream while it is in
        // use.
        std::lock_guard lock(State().Lock);
        const auto found = State().Streams.find(stream);
        if (found == State().Streams.end()) return static_cast<std::uint32_t>(MMSYSERR_INVALHANDLE);
        if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED))
            return static_cast<std::uint32_t>(ACMERR_UNPREPARED);
        // Status and counts are reset before the work, so results of an earlier conversion cannot
        // be taken for this one's.
        header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_DONE;
        header->cbSrcLengthUsed = 0;
        header->cbDstLengthUsed = 0;
        // The header's own count fields are passed by reference. Success does not mean that all
        // source was taken: the caller must look at cbSrcLengthUsed and offer the rest again. Of
        // the flags, only END reaches the stream.
        const std::uint32_t result = found->second.Stream->Convert(header->pbSrc, header->cbSrcLength, header->pbDst,
                                                                   header->cbDstLength, flags & ACM_STREAMCONVERTF_END,
                                                                   header->cbSrcLengthUsed, header->cbDstLengthUsed);
        // Set for an error result too, since the call is over either way. Only an exception leaves
        // it clear.
        header->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
        return result;
    });
}

QUORVEL_AV_API uint32_t acmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags) {
    if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
    if (flags != 0) return MMSYSERR_INVALFLAG;
    std::lock_guard lock(State().Lock);
    if (!State().Streams.count(stream)) return MMSYSERR_INVALHANDLE;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    // DONE and the two counts stay, so the caller can still read them after unpreparing.
    header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

QUORVEL_AV_API uint32_t acmStreamClose(HACMSTREAM stream, uint32_t flags) {
    if (flags != 0) return MMSYSERR_INVALFLAG;
    return Guarded([&] {
        std::lock_guard lock(State().Lock);
        // Erasing destroys the stream together with any output not yet fetched. The erased count,
        // 1 or 0, tells whether the handle was open, so closing twice gives INVALHANDLE.
        return static_cast<std::uint32_t>(State().Streams.erase(stream) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE);
    });
}
