#pragma once

class QCoreApplication;

// Qt's own texts (the context menu of a text field, standard dialogs, network error descriptions)
// in Russian, like the rest of the interface.
namespace QtTranslations {

// Loads Qt's Russian catalogue from the system's Qt translations folder; false when the package
// that ships it is missing (the texts then stay in English).
bool installRussian(QCoreApplication& app);

}  // namespace QtTranslations
