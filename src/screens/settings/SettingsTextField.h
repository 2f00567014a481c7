#pragma once

#include <QLineEdit>

// The settings screen's text fields: the text on a faint rounded fill with a thin outline.
class SettingsTextField : public QLineEdit {
    Q_OBJECT

public:
    SettingsTextField(const QFont& font, qreal padding, qreal radius, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();

    qreal m_padding;
    qreal m_radius;
};
