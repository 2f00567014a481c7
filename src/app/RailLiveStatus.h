#pragma once

#include <QAbstractButton>
#include <QTimer>

class AppStore;

// The rail's word on the live connection when it needs the seller: amber while the marketplace
// cannot be reached ("Нет связи", the seconds to the next try), red once the marketplace has ended
// the session. Hidden otherwise. Its tooltip and accessible name carry the whole text; it opens
// the settings, where the connection is made.
class RailLiveStatus : public QAbstractButton {
    Q_OBJECT

public:
    explicit RailLiveStatus(AppStore& store, QWidget* parent = nullptr);

    // The two short lines shown, empty when hidden.
    QString headline() const { return m_headline; }
    QString detail() const { return m_detail; }

    QSize sizeHint() const override;

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 34;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();

    AppStore& m_store;
    QTimer m_tick;  // the seconds to the next try count down
    QString m_headline;
    QString m_detail;
    bool m_ended = false;
    bool m_keyboardFocus = false;
};
