#pragma once

#include "theme/Card.h"

// What the program is, its version, and that it is not the marketplace's own.
class SettingsAboutCard : public Card {
    Q_OBJECT

public:
    explicit SettingsAboutCard(QWidget* parent = nullptr);

    static const QString kDescription;
    static const QString kNotice;
};
