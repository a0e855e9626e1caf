#pragma once
// Choosing the language: at start-up from the stored index, from the main window's language menu, and on the
// first run from the user's locale.

namespace quorvel {

// Makes the language of that index current. A file language is read while a notification box says so.
void SelectLanguage(int index);

// The first run's choice: the language that matches the user's locale, made current, told to the user, and
// stored as "Settings" / "Language". Gives the index.
int ChooseFirstRunLanguage();

}  // namespace quorvel
