#pragma once

#include <QWidget>

// Stands in for a screen or sheet that is not built yet: its title and a quiet note.
class PlaceholderScreen : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderScreen(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};
