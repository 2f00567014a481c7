#pragma once

#include "theme/Card.h"

class AppStore;
class SegmentedChoice;
class SettingsAccentSwatch;
class TextLabel;

// The look of the application: light or dark theme, the account accent and the density.
class SettingsAppearanceCard : public Card {
    Q_OBJECT

public:
    explicit SettingsAppearanceCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    SegmentedChoice* themePicker() const { return m_theme; }
    SegmentedChoice* densityPicker() const { return m_density; }
    QList<SettingsAccentSwatch*> swatches() const { return m_swatches; }
    TextLabel* accentName() const { return m_accentName; }

private:
    AppStore& m_store;
    SegmentedChoice* m_theme;
    QList<SettingsAccentSwatch*> m_swatches;
    TextLabel* m_accentName;
    SegmentedChoice* m_density;
};
