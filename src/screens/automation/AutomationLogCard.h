#pragma once

#include "theme/Card.h"
#include "theme/ThemeColor.h"

#include <QList>

class AppStore;
class AutomationLogRow;

// The newest entries of the automation log, each with its kind's symbol and its age.
class AutomationLogCard : public Card {
    Q_OBJECT

public:
    explicit AutomationLogCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();
    QList<AutomationLogRow*> rows() const { return m_rows; }

    static QString iconFor(const QString& kind);
    static ThemeColor tintFor(const QString& kind);

    static constexpr int kMaxRows = 6;

private:
    AppStore& m_store;
    QList<AutomationLogRow*> m_rows;
};
