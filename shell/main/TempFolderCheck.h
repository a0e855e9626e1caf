#pragma once
// The check of the two output folders, at the main window's load and after the options dialog.

namespace quorvel {

// True when the rip folder and the compression folder both exist and take a file. A missing folder is offered
// for creation; one the user has just had created counts as good.
bool CheckTempFolder();

}  // namespace quorvel
