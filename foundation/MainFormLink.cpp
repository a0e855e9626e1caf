/*
 * Keeps the installed main window in one atomic pointer and does not own it.
 */
#include "foundation/MainFormLink.h"

#include <atomic>

namespace quorvel {

namespace {
std::atomic<MainFormLink*> mainForm{nullptr};
}

void SetMainForm(MainFormLink* form) { mainForm.store(form); }
MainFormLink* MainForm() { return mainForm.load(); }

}  // namespace quorvel
