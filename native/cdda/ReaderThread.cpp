// The reader on a worker thread: the worker owns copies of the request and the settings, so the caller's
// records are never written once the thread has started, and the caller watches the progress event.
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "KorvaneACM.h"
#include "os/Event.h"

namespace korvane {

namespace {

std::atomic<std::int32_t> lastThreadedResult{CDDA_OK};

struct ReaderThread {
    CDDAReadRequest request{};
    EncoderSettings settings{};
    // The settings copy's texts point into these.
    std::string texts[7];
    quorvel::EventHandle progress = quorvel::kNoEvent;
    quorvel::EventHandle ended = quorvel::kNoEvent;
    std::thread worker;

    ~ReaderThread() {
        if (worker.joinable()) worker.join();
        quorvel::CloseEvent(progress);
        quorvel::CloseEvent(ended);
    }
};

void CopyTexts(ReaderThread& t) {
    const char** fields[] = {&t.settings.OutputFile, &t.settings.Title, &t.settings.Artist, &t.settings.Album,
                             &t.settings.Comment,    &t.settings.Year,  &t.settings.Genre};
    for (int i = 0; i < 7; ++i) {
        if (!*fields[i]) continue;
        t.texts[i] = *fields[i];
        *fields[i] = t.texts[i].c_str();
    }
}

void Work(ReaderThread* t) {
    const std::int32_t result =
        Korvane_ReadCDDASectors(&t->request, nullptr, t->settings.PlugInInit ? &t->settings : nullptr);
    lastThreadedResult.store(result);
    // Ended first, then a last progress signal: a caller woken by it finds the thread ended.
    quorvel::SetEvent(t->ended);
    quorvel::SetEvent(t->progress);
}

intptr_t Start(CDDAReadRequest* request, EncoderSettings* settings) {
    if (!request) {
        lastThreadedResult.store(CDDA_BAD_REQUEST);
        return 0;
    }
    std::unique_ptr<ReaderThread> t(new (std::nothrow) ReaderThread);
    if (!t) {
        lastThreadedResult.store(CDDA_NO_MEMORY);
        return 0;
    }
    t->progress = quorvel::CreateEvent();
    t->ended = quorvel::CreateEvent();
    if (t->progress == quorvel::kNoEvent || t->ended == quorvel::kNoEvent) {
        lastThreadedResult.store(CDDA_NO_MEMORY);
        return 0;
    }
    request->ProgressEvent = static_cast<KorvaneEvent>(t->progress);
    std::memcpy(&t->request, request, sizeof t->request);
    if (settings) {
        std::memcpy(&t->settings, settings, sizeof t->settings);
        CopyTexts(*t);
    }
    lastThreadedResult.store(CDDA_OK);
    try {
        t->worker = std::thread(Work, t.get());
    } catch (const std::system_error&) {
        // No worker: a failure of its own, not a read that succeeded.
        lastThreadedResult.store(CDDA_NO_MEMORY);
        request->ProgressEvent = 0;
        return 0;
    }
    return reinterpret_cast<intptr_t>(t.release());
}

}  // namespace

}  // namespace korvane

extern "C" KORVANE_API intptr_t Korvane_ReadCDDASectorsThread(CDDAReadRequest* request, void* /*ignored*/,
                                                              struct EncoderSettings* settings) {
    try {
        return korvane::Start(request, settings);
    } catch (...) {
        return 0;
    }
}

extern "C" KORVANE_API int32_t Korvane_WaitReaderThread(intptr_t thread, int32_t timeoutMs) {
    if (thread == 0) return KORVANE_TRUE;
    auto* t = reinterpret_cast<korvane::ReaderThread*>(thread);
    return quorvel::WaitEvent(t->ended, timeoutMs) ? KORVANE_TRUE : KORVANE_FALSE;
}

extern "C" KORVANE_API void Korvane_CloseReaderThread(intptr_t thread) {
    delete reinterpret_cast<korvane::ReaderThread*>(thread);
}

extern "C" KORVANE_API int32_t Korvane_ReadCDDASectorsGetErrorCode(void) { return korvane::lastThreadedResult.load(); }
