#pragma once
// The main window's menu bar beyond the frame's own View switches: File, Edit, the View menu's options and
// language items, CD and Help, with their shortcuts, icons, enabling rules and commands.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace quorvel {

class frmMain;

class MainMenus : public QObject {
    Q_OBJECT
public:
    explicit MainMenus(frmMain* window);
    ~MainMenus() override;

    // One item per selectable language at the end of the View menu, the current one checked.
    void BuildLanguageMenu();
    // Each item whose name has an image in the program's image list shows it.
    void SetupMenuIcons();
    // Checks the language item of that index (0-based) and unchecks the others.
    void CheckLanguage(int index);

    QAction* Item(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    const std::vector<QAction*>& LanguageItems() const { return languages_; }

    // Enabling rules, run as a menu opens and as the focus moves, so that shortcuts follow them too.
    void RefreshFileMenu();
    void RefreshEditMenu();
    // The CD menu and the Edit menu's CD items: on the CD page only, the disc's commands with a disc.
    void RefreshCdMenu();
    // The page shown now decides the items tied to the CD page.
    void PageShown(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* Add(QMenu* menu, const char* name, int textId);
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildViewItems();
    void BuildHelpMenu();
    void BuildCdMenu();
    void RefreshEditItems(QWidget* focus);
    // The control the Edit items act on: the focused one, or while the menu bar has the keyboard, the one
    // that had the focus before it.
    QWidget* EditTarget() const;
    // Gives the text box back the selection it lost when the menu bar took the keyboard.
    void RestoreKeptSelection() const;

    frmMain* window_;
    std::vector<QAction*> languages_;
    bool cdPageShown_ = false;
    QPointer<QWidget> editTarget_;
    QPointer<QObject> aboutPanel_;  // the status panel that opens the about box
    struct KeptSelection {
        QPointer<QLineEdit> box;
        int start = 0;
        int length = 0;
    } keptSelection_;
    struct EditItems {
        QPointer<QAction> cut, copy, paste, selectAll, invert;
    } edit_;
};

}  // namespace quorvel
