#pragma once

#include <QWidget>

class QHBoxLayout;
class TextLabel;

// The header row of a screen: bold title over a muted subtitle on the left, and the trailing
// content (usually buttons) at the right end, vertically centred.
class ScreenHeader : public QWidget {
    Q_OBJECT

public:
    explicit ScreenHeader(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QString title() const;
    QString subtitle() const;

    // Appends a widget to the trailing content, left to right; the header takes ownership.
    void addTrailing(QWidget* widget);
    QHBoxLayout* trailingLayout() const { return m_trailing; }

private:
    TextLabel* m_title;
    TextLabel* m_subtitle;
    QHBoxLayout* m_trailing;
};
