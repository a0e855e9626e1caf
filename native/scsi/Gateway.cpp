// The one way the main program's SCSI commands reach a drive: binds a transport (the ASPI manager, else the
// pass-through) and runs each command on library-owned copies of the caller's request block and buffer.
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "KorvaneACM.h"
#include "os/Event.h"
#include "os/Module.h"
#include "scsi/Gateway.h"
#include "scsi/GatewayCommand.h"
#include "scsi/Transport.h"

namespace korvane {

namespace {

constexpr const char* kManagerName = "wnaspi32.dll";
constexpr const char* kManagerSend = "SendASPI32Command";
// A transport that never completes would keep every abandoned command alive. Past this many the gateway
// refuses new commands instead of growing without bound.
constexpr std::size_t kMaxAbandoned = 8;

struct Binding {
    std::mutex mutex;
    SendASPI32CommandProc testing = nullptr;
    std::string managerName = kManagerName;
    void* manager = nullptr;
    SendASPI32CommandProc managerSend = nullptr;
    bool emulationTried = false;
};

struct Commands {
    // Recursive: a caller's posting routine, called from the completion, may already fetch its result.
    std::recursive_mutex mutex;
    std::unique_ptr<GatewayCommand> current;
    std::vector<std::unique_ptr<GatewayCommand>> abandoned;
};

// Never destroyed: a transport thread may still complete a command while the process exits.
Binding& TheBinding() {
    static auto* binding = new Binding;
    return *binding;
}
Commands& TheCommands() {
    static auto* commands = new Commands;
    return *commands;
}

std::uint32_t LoadU32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}
void StorePointer(std::uint8_t* at, const void* pointer) { std::memcpy(at, &pointer, sizeof pointer); }

bool CompletesLater(std::uint8_t command) { return command == SC_EXEC_SCSI_CMD || command == SC_RESET_DEV; }

SendASPI32CommandProc Bind() {
    Binding& b = TheBinding();
    std::lock_guard lock(b.mutex);
    if (b.testing) return b.testing;
    // The pass-through is in use only once it found drives, and the drive layer starts it only when the
    // manager has no adapters: from then on it carries the commands, also when a command sent before it started
    // had already loaded the manager.
    if (IsUsingNTSCSI()) return &NTSCSISendASPI32Command;
    if (b.manager) return b.managerSend;  // a manager without the export stays unusable for good
    if (void* module = quorvel::LoadModule(b.managerName)) {
        b.manager = module;
        b.managerSend = reinterpret_cast<SendASPI32CommandProc>(quorvel::ModuleSymbol(module, kManagerSend));
        return b.managerSend;
    }
    if (!b.emulationTried) {
        b.emulationTried = true;
        if (NTSCSIInit() > 0) return &NTSCSISendASPI32Command;
    }
    return nullptr;
}

// Finds a held command by its block; null once it was released. Called with the lock held.
GatewayCommand* Find(Commands& c, const void* block) {
    if (c.current && c.current->block == block) return c.current.get();
    for (auto& command : c.abandoned)
        if (command->block == block) return command.get();
    return nullptr;
}

void ReleaseAbandoned(Commands& c, const GatewayCommand* command) {
    for (auto it = c.abandoned.begin(); it != c.abandoned.end(); ++it)
        if (it->get() == command) {
            c.abandoned.erase(it);
            return;
        }
}

void MarkCompleted(Commands& c, GatewayCommand* command) {
    command->completed = true;
    if (command->abandoned) ReleaseAbandoned(c, command);
}

// The posting routine every transport gets from the gateway. It records the completion and then tells the
// caller the way the caller asked; an abandoned command's completion is swallowed, because the caller's flag
// or event by now belongs to its next command.
void GatewayCompletion(void* block) {
    Commands& c = TheCommands();
    std::lock_guard lock(c.mutex);
    GatewayCommand* command = Find(c, block);
    if (!command || command->completed) return;
    if (command->abandoned) {
        MarkCompleted(c, command);
        return;
    }
    command->completed = true;
    if ((command->callerFlags & SRB_POSTING) && command->callerPost)
        reinterpret_cast<ASPIPostProc>(command->callerPost)(block);
    else if (command->callerFlags & SRB_EVENT_NOTIFY)
        quorvel::SetEvent(reinterpret_cast<quorvel::EventHandle>(command->callerPost));
}

std::unique_ptr<GatewayCommand> CopyCommand(std::uint8_t* caller, const void* data, void* post) {
    const std::uint32_t length = LoadU32(caller + offsetof(SRB_ExecSCSICmd, SRB_BufLen));
    auto command = std::unique_ptr<GatewayCommand>(new (std::nothrow) GatewayCommand);
    if (!command) return nullptr;
    // A command without data still gets a copy: its completion is fetched the same way.
    command->data.reset(new (std::nothrow) std::uint8_t[length == 0 ? 1 : length]);
    if (!command->data) return nullptr;
    command->dataLength = length;
    if (length > 0) {
        if (data)
            std::memcpy(command->data.get(), data, length);
        else
            std::memset(command->data.get(), 0, length);
    }
    const std::uint8_t code = caller[0];
    StorePointer(caller + PostProcOffset(code), post);
    StorePointer(caller + offsetof(SRB_ExecSCSICmd, SRB_BufPointer), command->data.get());
    std::memcpy(command->block, caller, SRB_AREA_SIZE);
    command->callerFlags = caller[offsetof(SRB_Header, SRB_Flags)];
    command->callerPost = post;
    if (CompletesLater(code)) {
        command->block[offsetof(SRB_Header, SRB_Flags)] =
            static_cast<std::uint8_t>((command->callerFlags & ~(SRB_POSTING | SRB_EVENT_NOTIFY)) | SRB_POSTING);
        StorePointer(command->block + PostProcOffset(code), reinterpret_cast<void*>(&GatewayCompletion));
    }
    return command;
}

std::uint32_t Send(void* request, void* data, void* post) {
    if (!request) return SS_ERR;
    const SendASPI32CommandProc send = Bind();
    if (!send) return SS_ERR;
    auto* caller = static_cast<std::uint8_t*>(request);
    Commands& c = TheCommands();
    GatewayCommand* raw = nullptr;
    {
        std::lock_guard lock(c.mutex);
        if (c.current && !c.current->completed && c.abandoned.size() >= kMaxAbandoned) return SS_ERR;
        auto command = CopyCommand(caller, data, post);
        if (!command) return SS_ERR;
        if (c.current && !c.current->completed) {
            // Still with the transport: it keeps its own block and buffer until its completion comes.
            c.current->abandoned = true;
            c.abandoned.push_back(std::move(c.current));
        }
        raw = command.get();
        c.current = std::move(command);
    }
    const std::uint32_t status = send(raw->block);
    if (status != SS_PENDING || !CompletesLater(raw->block[0])) {
        // Finished at once: nothing will be posted for it.
        std::lock_guard lock(c.mutex);
        if (GatewayCommand* command = Find(c, raw->block); command == raw) MarkCompleted(c, command);
    }
    return status;
}

void GetBuffer(void* request, void* data) {
    if (!request) return;
    auto* caller = static_cast<std::uint8_t*>(request);
    Commands& c = TheCommands();
    std::lock_guard lock(c.mutex);
    if (!c.current) return;
    std::unique_ptr<GatewayCommand> command = std::move(c.current);
    if (!command->completed) {
        // The caller gave up waiting. The transport may still write the block and buffer, so both stay with
        // the command until its completion; the caller sees a command that did not finish.
        command->abandoned = true;
        c.abandoned.push_back(std::move(command));
        caller[offsetof(SRB_Header, SRB_Status)] = SS_PENDING;
        return;
    }
    const std::uint32_t wanted = LoadU32(caller + offsetof(SRB_ExecSCSICmd, SRB_BufLen));
    const std::uint32_t count = wanted < command->dataLength ? wanted : command->dataLength;
    if (data && count > 0) std::memcpy(data, command->data.get(), count);
    // The caller gets its own flags and posting routine back, not the gateway's. Only blocks that complete
    // later carry the gateway's: in an adapter inquiry those bytes hold the adapter's names by now.
    const std::uint8_t code = command->block[0];
    if (CompletesLater(code)) {
        command->block[offsetof(SRB_Header, SRB_Flags)] = command->callerFlags;
        StorePointer(command->block + PostProcOffset(code), command->callerPost);
    }
    std::memcpy(caller, command->block, SRB_AREA_SIZE);
}

}  // namespace

SendASPI32CommandProc BoundTransport() {
    try {
        return Bind();
    } catch (...) {
        return nullptr;
    }
}

void SetTransportForTesting(SendASPI32CommandProc send) {
    Binding& b = TheBinding();
    std::lock_guard lock(b.mutex);
    b.testing = send;
}

void SetManagerNameForTesting(const std::string& name) {
    Binding& b = TheBinding();
    std::lock_guard lock(b.mutex);
    b.managerName = name;
}

void ResetGatewayForTesting() {
    {
        Binding& b = TheBinding();
        std::lock_guard lock(b.mutex);
        b.testing = nullptr;
        quorvel::UnloadModule(b.manager);
        b.manager = nullptr;
        b.managerSend = nullptr;
        b.emulationTried = false;
        b.managerName = kManagerName;
    }
    Commands& c = TheCommands();
    std::lock_guard lock(c.mutex);
    c.current.reset();
    c.abandoned.clear();
}

}  // namespace korvane

extern "C" {

KORVANE_API uint32_t Korvane_SendASPI32Command(void* request, void* data, void* post) {
    try {
        return korvane::Send(request, data, post);
    } catch (...) {
        return SS_ERR;
    }
}

KORVANE_API void Korvane_GetBuffer(void* request, void* data) {
    try {
        korvane::GetBuffer(request, data);
    } catch (...) {
    }
}

KORVANE_API void Korvane_MAPBufferType(void* destination, const void* source, int32_t count) {
    if (destination && source && count > 0) std::memcpy(destination, source, static_cast<std::size_t>(count));
}
}
