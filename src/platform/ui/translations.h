// Qt's own texts (standard buttons, file dialogs, context menus) in the program's language.
//
//   InstallQtTranslations()   loads Qt's Spanish translations (qtbase, qtserialport) from Qt's
//                             translations folder (QLibraryInfo::TranslationsPath) into the running
//                             application; true when qtbase was found. Call once, after the
//                             QApplication exists. Debian ships the files in qt6-translations-l10n.
#pragma once

bool InstallQtTranslations();
