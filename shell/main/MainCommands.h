#pragma once
// The commands behind the main window's menus that belong to no page: choosing the language, the options
// dialog, deleting the current file, and the Help menu.

#include <QString>

class QWidget;

namespace quorvel {

class frmMain;

// Where the Help menu and its links lead.
inline constexpr char kHelpIndexFile[] = "Help/index.html";
inline constexpr char kNewsSiteAddress[] = "https://news.quorvel.example/";

// Makes language `index` current, relabels every open window and tells the user about the translation.
void ChooseLanguage(frmMain& window, int index);
// The options dialog over the main window, which takes no input until the dialog closes.
void ShowOptionsCommand(frmMain& window);

// The file File > Delete acts on: the tag editor's file, or the one chosen in the pool page's file list; empty
// when there is none or it is gone.
QString FileToDelete(const frmMain& window);
// Sends that file to the desktop's trash. When the trash refuses it the user is told and the file stays.
void DeleteCurrentFile(frmMain& window);

void OpenHelpContents();
void OpenHomePage();
void OpenNewsSite();
// The support-mail window; one at a time.
void ShowTechSupport(frmMain& window);
void ShowAboutBox(frmMain& window);

// The options dialog's host is the main window while it exists.
void InstallMainOptionsHost(bool installed);

}  // namespace quorvel
