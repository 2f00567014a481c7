#pragma once

#include "theme/Card.h"

class AppStore;
class StyledButton;
class TextLabel;

// The state as a whole: back to the demo data, a backup copy and reading one back, and where the
// file lies.
class SettingsDataCard : public Card {
    Q_OBJECT

public:
    explicit SettingsDataCard(AppStore& store, QWidget* parent = nullptr);

    StyledButton* resetButton() const { return m_reset; }
    StyledButton* exportButton() const { return m_export; }
    StyledButton* importButton() const { return m_import; }
    StyledButton* folderButton() const { return m_folder; }
    TextLabel* pathLabel() const { return m_path; }

private:
    void importBackup();

    AppStore& m_store;
    StyledButton* m_reset;
    StyledButton* m_export;
    StyledButton* m_import;
    StyledButton* m_folder;
    TextLabel* m_path;
};
