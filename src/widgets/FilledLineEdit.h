#pragma once

#include <QLineEdit>

// A one-line input on a rounded `fill` background with an optional 1-point outline, in the
// palette's colours; the look of the automation fields and of the editors' inputs.
class FilledLineEdit : public QLineEdit {
    Q_OBJECT

public:
    FilledLineEdit(const QFont& font, qreal padding, qreal radius, bool outlined, QWidget* parent = nullptr);

    // The 44-point field of an hour such as "10:00": centred text, any text accepted.
    static FilledLineEdit* hourField(const QString& placeholder, const QString& accessibleName, QWidget* parent);

    // Sets the text unless the user is typing in the field (a store echo never moves the cursor).
    void showText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();

    qreal m_radius;
    bool m_outlined;
};
