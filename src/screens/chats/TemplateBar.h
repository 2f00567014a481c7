#pragma once

#include "model/AppState.h"

#include <QWidget>

class AppStore;
class QHBoxLayout;
class QScrollArea;
class StyledButton;

// The reply templates above the composer: one chip per template in hotkey order (the same order
// the numbered shortcuts use), then the button that opens the editor for a new template. The row
// scrolls sideways when it is longer than the pane.
class TemplateBar : public QWidget {
    Q_OBJECT

public:
    explicit TemplateBar(AppStore& store, QWidget* parent = nullptr);

    QList<StyledButton*> chips() const { return m_chips; }
    StyledButton* addButton() const { return m_add; }

    // The templates ordered by hotkey as text, equal hotkeys keeping their stored order.
    static QList<Template> ordered(const QList<Template>& templates);
    // The key label of a chip: the Alt key (the platform's Option) and the hotkey as it is.
    static QString keyLabel(const Template& templ);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    AppStore& m_store;
    QScrollArea* m_scroll;
    QHBoxLayout* m_row;
    QList<StyledButton*> m_chips;
    StyledButton* m_add;
};
